// The month and year texts of the month header and where they go in the band.
#pragma once

#include <string>
#include <string_view>

#include "platform/api/wintypes.h"

struct MonthHeaderTexts {
  std::u16string year;
  std::u16string month;
};

// The texts for year (1904..2031) and month (1..12). On code page 1252 the
// year in digits and the English month name; on the Chinese code pages the
// characters of string 161 (`chars`): with Gregorian years "2009 年" and
// " 3 月", with era years the era prefix, the era year in Chinese digits,
// the year sign, and the month's name.
MonthHeaderTexts MakeMonthHeaderTexts(int year, int month, int codePage, bool gregorianYears,
                                      std::u16string_view chars);

enum class HeaderOrder {
  MonthThenYear,     // code page 1252, date orders other than 2
  YearThenMonth,     // code page 1252, date order 2 (year first)
  YearThenMonthJoined,   // Chinese code pages: no gap drawn, though it counts in the centring
};
HeaderOrder HeaderOrderFor(int codePage, int dateOrder);

struct HeaderPlacement {
  int monthLeft;
  int yearLeft;
};
// Centres the pair in the band: the gap counts in the total width whatever
// the order, as the header has always centred it.
HeaderPlacement PlaceHeaderTexts(int bandLeft, int bandRight, int monthWidth, int yearWidth, int gap,
                                 HeaderOrder order);

// The English ordinal suffix of a printed cycle day ("st", "nd", "rd", "th");
// empty on the other code pages.
const WCHAR* OrdinalSuffix(int n, int codePage);
