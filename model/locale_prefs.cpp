/*
 * Reads the user's regional settings into one record, which FormatDateText later uses to write a
 * day number as bounded text.
 */
#include "model/locale_prefs.h"

#include "platform/api/kernel.h"

namespace {

constexpr int LOCALE_TEXT_CAPACITY = 260;

int ReadLocaleNumber(LCTYPE type) {
  WCHAR text[LOCALE_TEXT_CAPACITY] = {};
  if (GetLocaleInfo(LOCALE_USER_DEFAULT, type, text, LOCALE_TEXT_CAPACITY) == 0) return 0;
  return _wtoi(text);
}

}  // namespace

LocalePrefs ReadLocalePrefs() {
  LocalePrefs prefs;
  // The mask fits the four-bit field: 17 would become 1.
  prefs.dateOrder = static_cast<unsigned>(ReadLocaleNumber(LOCALE_IDATE)) & 0xF;
  prefs.dayLeadingZero = static_cast<unsigned>(ReadLocaleNumber(LOCALE_IDAYLZERO)) & 0x3;
  prefs.monthLeadingZero = static_cast<unsigned>(ReadLocaleNumber(LOCALE_IMONLZERO)) & 0x3;
  if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDATE, prefs.dateSeparator, 20) == 0)
    prefs.dateSeparator[0] = 0;
  prefs.dateSeparator[19] = 0;
  // Monday, 0 in the locale, is stored as 1; Sunday, 6, as 0.
  prefs.firstDayOfWeek = FirstDayOfWeekFromLocale(ReadLocaleNumber(LOCALE_IFIRSTDAYOFWEEK));
  return prefs;
}

void FormatDateText(const LocalePrefs& prefs, DayNumber day, WCHAR* text, std::size_t capacity) {
  if (text == nullptr || capacity == 0) return;
  PackedDate p = 0;
  PackedDateFromDayNumber(day, p);
  const std::u16string s = DateText(prefs, PackedYear(p), PackedMonth(p), PackedDay(p));
  // One place stays free for the terminator: with capacity 5, a ten-character text is cut to four.
  const std::size_t n = s.size() < capacity ? s.size() : capacity - 1;
  s.copy(text, n);
  text[n] = 0;
}
