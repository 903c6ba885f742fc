/*
 * Builds the header's month and year texts and works out their order and position, and supplies
 * the English ordinal endings for the statistics. The functions use only their arguments, so the
 * caller measures the texts between making and placing them.
 */
#include "view/month_header_text.h"

#include "model/calendar_dates.h"
#include "view/calendar_names.h"

namespace {

// Positions in string 161.
constexpr int CHARS_YEAR_SIGN = 10;
constexpr int CHARS_ERA_PREFIX = 11;
constexpr int CHARS_MONTH_SIGN = 14;

void Put(std::u16string& out, std::u16string_view chars, int position) {
  if (position >= 0 && static_cast<std::size_t>(position) < chars.size()) out.push_back(chars[position]);
}

// Digits are taken from the right and put in front; the loop runs at least once, so 0 gives "0".
std::u16string Decimal(int value) {
  std::u16string digits;
  unsigned v = static_cast<unsigned>(value);
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v != 0);
  return digits;
}

}  // namespace

MonthHeaderTexts MakeMonthHeaderTexts(int year, int month, int codePage, bool gregorianYears,
                                      std::u16string_view chars) {
  MonthHeaderTexts t;
  if (codePage == CODE_PAGE_WESTERN) {
    t.year = Decimal(year);
    t.month = CalendarNameFrom(month - 1, codePage, chars);
    return t;
  }
  int n = EraYearOf(year);
  // Years before the era's first (1904..1911) have no era number; they keep
  // the Gregorian form rather than index the digits with a negative number.
  if (gregorianYears || n < 1) {
    // May 2024 gives "2024 " and " 5 ", each followed by its sign.
    t.year = Decimal(year) + u" ";
    Put(t.year, chars, CHARS_YEAR_SIGN);
    t.month = u" " + Decimal(month) + u" ";
    Put(t.month, chars, CHARS_MONTH_SIGN);
    return t;
  }
  Put(t.year, chars, CHARS_ERA_PREFIX);
  Put(t.year, chars, CHARS_ERA_PREFIX + 1);
  // Positions 0 to 9 hold the digits themselves. Year 2024 is era year 113: digit 1 here, then 1
  // and 3 from the remaining 13. The calendar ends in 2031, era year 120, so the hundreds digit
  // can only be 1. Below 10 a leading zero is written.
  if (n >= 100) {
    Put(t.year, chars, 1);
    n %= 100;
  }
  Put(t.year, chars, n / 10);
  Put(t.year, chars, n % 10);
  Put(t.year, chars, CHARS_YEAR_SIGN);
  t.month = CalendarNameFrom(month - 1, codePage, chars);
  return t;
}

HeaderOrder HeaderOrderFor(int codePage, int dateOrder) {
  if (codePage != CODE_PAGE_WESTERN) return HeaderOrder::YearThenMonthJoined;
  return dateOrder == 2 ? HeaderOrder::YearThenMonth : HeaderOrder::MonthThenYear;
}

HeaderPlacement PlaceHeaderTexts(int bandLeft, int bandRight, int monthWidth, int yearWidth, int gap,
                                 HeaderOrder order) {
  const int total = monthWidth + yearWidth + gap;
  // For a band from 0 to 200, month 60, year 40 and gap 10, the total is 110 and x0 is 45; with
  // the month first, the year starts at 115.
  const int x0 = bandLeft + (bandRight - total - bandLeft) / 2;
  switch (order) {
    case HeaderOrder::MonthThenYear: return {x0, x0 + monthWidth + gap};
    case HeaderOrder::YearThenMonth: return {x0 + yearWidth + gap, x0};
    case HeaderOrder::YearThenMonthJoined: break;
  }
  return {x0 + yearWidth, x0};
}

const WCHAR* OrdinalSuffix(int n, int codePage) {
  if (codePage != CODE_PAGE_WESTERN) return u"";
  if (n < 1 || n > 53) return u"th";
  // Must precede the switch, which would give 11 the ending of 1; 21 does take "st".
  if (n >= 11 && n <= 13) return u"th";
  switch (n % 10) {
    case 1: return u"st";
    case 2: return u"nd";
    case 3: return u"rd";
    default: return u"th";
  }
}
