/*
 * Formats year, month and day separately, then joins them in the order the preferences select.
 */
#include "model/locale_prefs.h"

namespace {

std::u16string Number(int value, bool leadingZero, int minDigits = 1) {
  std::u16string digits;
  unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
  // Runs at least once, so 0 gives "0" rather than empty text.
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v != 0);
  if (leadingZero && digits.size() < 2) digits.insert(digits.begin(), u'0');
  while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), u'0');
  return digits;
}

}  // namespace

std::u16string DateText(const LocalePrefs& prefs, int year, int month, int day) {
  const std::u16string d = Number(day, prefs.dayLeadingZero != 0);
  const std::u16string m = Number(month, prefs.monthLeadingZero != 0);
  const std::u16string y = Number(year, false, 4);
  const std::u16string sep(prefs.dateSeparator);
  // Orders other than 1 and 2, including values 3 to 15 the field can hold, come out month first.
  switch (prefs.dateOrder) {
    case 1: return d + sep + m + sep + y;
    case 2: return y + sep + m + sep + d;
    default: return m + sep + d + sep + y;
  }
}
