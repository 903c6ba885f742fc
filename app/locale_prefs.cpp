/*
 * Reads the user's date settings once into g_localePrefs, from which FormatDateText then writes
 * its dates. ReadLocalePrefs must therefore run before dates are formatted, and a later change of
 * the settings shows only after it runs again.
 */
#include "app/locale_prefs.h"

#include "platform/api/kernel.h"

LocalePrefs g_localePrefs;

namespace {

constexpr int LOCALE_TEXT_CAPACITY = 260;

int ReadLocaleNumber(LCTYPE type) {
  WCHAR text[LOCALE_TEXT_CAPACITY] = {};
  // A setting that can't be read counts as 0, which for the date order means month first and for
  // the zero flags no padding.
  if (GetLocaleInfo(LOCALE_USER_DEFAULT, type, text, LOCALE_TEXT_CAPACITY) == 0) return 0;
  return _wtoi(text);
}

}  // namespace

void ReadLocalePrefs() {
  g_localePrefs = LocalePrefs{};
  g_localePrefs.dateOrder = static_cast<unsigned>(ReadLocaleNumber(LOCALE_IDATE)) & 0xF;
  g_localePrefs.dayLeadingZero = static_cast<unsigned>(ReadLocaleNumber(LOCALE_IDAYLZERO)) & 0x3;
  g_localePrefs.monthLeadingZero = static_cast<unsigned>(ReadLocaleNumber(LOCALE_IMONLZERO)) & 0x3;
  if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDATE, g_localePrefs.dateSeparator, 20) == 0)
    g_localePrefs.dateSeparator[0] = 0;
  g_localePrefs.dateSeparator[19] = 0;
  g_localePrefs.firstDayOfWeek = FirstDayOfWeekFromLocale(ReadLocaleNumber(LOCALE_IFIRSTDAYOFWEEK));
}

void FormatDateText(DayNumber day, WCHAR* text, std::size_t capacity) {
  if (text == nullptr || capacity == 0) return;
  PackedDate p = 0;
  PackedDateFromDayNumber(day, p);
  const std::u16string s = DateText(g_localePrefs, PackedYear(p), PackedMonth(p), PackedDay(p));
  // One place is kept for the terminator: ten characters into a capacity of 8 leave seven.
  const std::size_t n = s.size() < capacity ? s.size() : capacity - 1;
  s.copy(text, n);
  text[n] = 0;
}
