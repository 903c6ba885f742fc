/*
 * Looks names up by index, from constant tables for English or by copying characters out of string
 * 161 for the other code pages. Both lookups answer an unused index with empty text instead of
 * failing.
 */
#include "view/calendar_names.h"

namespace {

constexpr const WCHAR* ENGLISH_MONTHS[12] = {u"January", u"February", u"March",     u"April",
                                              u"May",     u"June",     u"July",      u"August",
                                              u"September", u"October", u"November", u"December"};
// Index 24 is Monday; 30 is Sunday.
constexpr const WCHAR* ENGLISH_WEEKDAYS[7] = {u"Monday", u"Tuesday", u"Wednesday", u"Thursday",
                                               u"Friday", u"Saturday", u"Sunday"};

// Positions in string 161.
constexpr int CHARS_MONTHS = 13;
constexpr int CHARS_NOVEMBER = 33;
constexpr int CHARS_DECEMBER = 36;
constexpr int CHARS_SUNDAY_SIGN = 39;
constexpr int CHARS_WEEKDAY_PREFIX = 46;

// Checks each position by itself, so a string that ends inside a name still yields the characters
// before the cut.
void Take(std::u16string& out, std::u16string_view chars, int position, int count) {
  for (int i = position; i < position + count; ++i)
    if (i >= 0 && static_cast<std::size_t>(i) < chars.size()) out.push_back(chars[i]);
}

}  // namespace

const WCHAR* EnglishCalendarName(int index) {
  if (index >= 0 && index < 12) return ENGLISH_MONTHS[index];
  if (index >= 24 && index <= 30) return ENGLISH_WEEKDAYS[index - 24];
  return u"";
}

std::u16string CalendarNameFrom(int index, int codePage, std::u16string_view chars) {
  if (codePage == CODE_PAGE_WESTERN) return EnglishCalendarName(index);
  std::u16string name;
  if (index >= 0 && index < 10) {
    // Ten months of two characters each: January takes 13 and 14, October 31 and 32, just before
    // November's three.
    Take(name, chars, CHARS_MONTHS + 2 * index, 2);
  } else if (index == 10) {
    Take(name, chars, CHARS_NOVEMBER, 3);
  } else if (index == 11) {
    Take(name, chars, CHARS_DECEMBER, 3);
  } else if (index >= 24 && index <= 30) {
    Take(name, chars, CHARS_WEEKDAY_PREFIX, 2);
    // Monday (24) takes 40 and Saturday (29) takes 45; Sunday's sign comes before Monday's, at 39.
    Take(name, chars, index == 30 ? CHARS_SUNDAY_SIGN : index + 16, 1);
  } else if (index >= 31 && index <= 37) {
    // Sunday (31) takes 39, Saturday (37) takes 45.
    Take(name, chars, index + 8, 1);
  }
  return name;
}

