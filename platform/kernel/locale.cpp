// Locale information: the device's regional date settings, answered as text
// the way the platform answers them.
//
// Defaults per user-interface language (each can be overridden by a device
// setting):
//   0x0409 English (US)             IDATE 0 (M/D/Y), "/", no leading zeros, weeks from Sunday
//   0x0804 Chinese (PRC)            IDATE 2 (Y/M/D), "-", no leading zeros, weeks from Monday
//                                   (the national calendar convention)
//   0x0404 Chinese (Taiwan)         IDATE 2 (Y/M/D), "/", no leading zeros, weeks from Sunday
//   any other language              as English (US)
// LOCALE_IFIRSTDAYOFWEEK counts 0 = Monday .. 6 = Sunday.
#include <string>

#include "platform/api/kernel.h"
#include "platform/kernel/device_settings.h"

namespace kernel {
namespace {

struct RegionalSettings {
  int dateOrder = 0;
  std::u16string dateSeparator = u"/";
  int firstDayOfWeek = 6;
  bool dayLeadingZero = false;
  bool monthLeadingZero = false;
};

RegionalSettings DefaultsFor(LANGID language) {
  if (language == LANG_CHINESE_SIMPLIFIED_PRC) return RegionalSettings{2, u"-", 0, false, false};
  if (language == LANG_CHINESE_TRADITIONAL_TW) return RegionalSettings{2, u"/", 6, false, false};
  return RegionalSettings{0, u"/", 6, false, false};
}

RegionalSettings DeviceRegionalSettings() {
  const device::Settings& s = device::CurrentSettings();
  RegionalSettings r = DefaultsFor(s.uiLanguage);
  if (s.dateOrder) r.dateOrder = *s.dateOrder;
  if (s.dateSeparator) r.dateSeparator = *s.dateSeparator;
  if (s.firstDayOfWeek) r.firstDayOfWeek = *s.firstDayOfWeek;
  if (s.dayLeadingZero) r.dayLeadingZero = *s.dayLeadingZero;
  if (s.monthLeadingZero) r.monthLeadingZero = *s.monthLeadingZero;
  return r;
}

// The short date picture ("M/d/yyyy"): the separator is quoted when it holds
// picture letters or quotes.
std::u16string ShortDatePicture(const RegionalSettings& r) {
  std::u16string separator;
  bool needsQuotes = r.dateSeparator.find_first_of(u"dMyg'") != std::u16string::npos;
  if (needsQuotes) separator.push_back(u'\'');
  for (char16_t c : r.dateSeparator) {
    separator.push_back(c);
    if (needsQuotes && c == u'\'') separator.push_back(u'\'');
  }
  if (needsQuotes) separator.push_back(u'\'');
  const std::u16string_view day = r.dayLeadingZero ? u"dd" : u"d";
  const std::u16string_view month = r.monthLeadingZero ? u"MM" : u"M";
  const std::u16string_view year = u"yyyy";
  const std::u16string_view orders[3][3] = {{month, day, year}, {day, month, year}, {year, month, day}};
  const std::u16string_view* parts = orders[r.dateOrder >= 0 && r.dateOrder <= 2 ? r.dateOrder : 0];
  std::u16string picture;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) picture += separator;
    picture += parts[i];
  }
  return picture;
}

std::u16string NumberText(int value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

bool LocaleText(LCID locale, LCTYPE type, std::u16string& text) {
  LCID userLocale = GetUserDefaultLCID();
  bool device = locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT || locale == 0 ||
                LANGIDFROMLCID(locale) == LANGIDFROMLCID(userLocale);
  RegionalSettings r = device ? DeviceRegionalSettings() : DefaultsFor(LANGIDFROMLCID(locale));
  switch (type) {
    case LOCALE_IDATE: text = NumberText(r.dateOrder); return true;
    case LOCALE_SDATE: text = r.dateSeparator; return true;
    case LOCALE_IDAYLZERO: text = NumberText(r.dayLeadingZero ? 1 : 0); return true;
    case LOCALE_IMONLZERO: text = NumberText(r.monthLeadingZero ? 1 : 0); return true;
    case LOCALE_IFIRSTDAYOFWEEK: text = NumberText(r.firstDayOfWeek); return true;
    case LOCALE_SSHORTDATE: text = ShortDatePicture(r); return true;
    default: return false;
  }
}

}  // namespace
}  // namespace kernel

LANGID GetUserDefaultUILanguage() { return device::CurrentSettings().uiLanguage; }
LANGID GetSystemDefaultUILanguage() { return device::CurrentSettings().uiLanguage; }
LCID GetUserDefaultLCID() { return MAKELCID(device::CurrentSettings().uiLanguage, 0); }
LCID GetSystemDefaultLCID() { return GetUserDefaultLCID(); }

int GetLocaleInfo(LCID locale, LCTYPE type, LPWSTR data, int cchData) {
  std::u16string text;
  if (cchData < 0 || (cchData > 0 && data == nullptr) || !kernel::LocaleText(locale, type, text)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int needed = static_cast<int>(text.size()) + 1;
  if (cchData == 0) return needed;
  if (cchData < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  text.copy(data, text.size());
  data[text.size()] = 0;
  return needed;
}
