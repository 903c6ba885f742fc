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
  RegionalSettings r;
  if (language == LANG_CHINESE_SIMPLIFIED_PRC) {
    r.dateOrder = 2;
    r.dateSeparator = u"-";
    r.firstDayOfWeek = 0;
  } else if (language == LANG_CHINESE_TRADITIONAL_TW) {
    r.dateOrder = 2;
  }
  return r;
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
  std::u16string separator = r.dateSeparator;
  bool needsQuotes = separator.find_first_of(u"dMyg'") != std::u16string::npos;
  if (needsQuotes) {
    std::u16string quoted = u"'";
    for (char16_t c : separator) {
      quoted += c;
      if (c == u'\'') quoted += u'\'';
    }
    separator = quoted + u"'";
  }
  std::u16string day = r.dayLeadingZero ? u"dd" : u"d";
  std::u16string month = r.monthLeadingZero ? u"MM" : u"M";
  std::u16string year = u"yyyy";
  switch (r.dateOrder) {
    case 1: return day + separator + month + separator + year;
    case 2: return year + separator + month + separator + day;
    default: return month + separator + day + separator + year;
  }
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
