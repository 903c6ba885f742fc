// The month and weekday names of the view in every code page, cut from the
// language library's string of Chinese characters.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "model/ui_language.h"
#include "view/calendar_names.h"

namespace {

// Feeds CalendarNameFrom an index, a code page and a 48-character string, and compares the name
// that comes back. The Chinese expectations depend on the order of that string: digits at 0 to 9,
// months from 13, weekday signs from 39 with Sunday first, and 星期 at 46. Inserting or removing a
// character shifts the names behind it.
const std::u16string kChars =
    u"〇一二三四五六七八九年公元一月二月三月四月五月六月七月八月九月十月十一月十二月日一二三四五六星期";

// Index 0 to 11 is a month, 24 to 30 runs Monday to Sunday, and 31 to 37 is the sign alone, from
// Sunday. Index 24 joins 46, 47 and 40 into 星期一; index 30 goes back to 39 for 日.
TEST(CalendarNameTest, EnglishTableAndStringLayout) {
  struct Case {
    int index, codePage;
    std::u16string expected;
  } cases[] = {
      {0, CODE_PAGE_WESTERN, u"January"},       {11, CODE_PAGE_WESTERN, u"December"},
      {24, CODE_PAGE_WESTERN, u"Monday"},       {29, CODE_PAGE_WESTERN, u"Saturday"},
      {30, CODE_PAGE_WESTERN, u"Sunday"},       {12, CODE_PAGE_WESTERN, u""},
      {31, CODE_PAGE_WESTERN, u""},             {-1, CODE_PAGE_WESTERN, u""},
      {0, CODE_PAGE_SIMPLIFIED_CHINESE, u"一月"}, {9, CODE_PAGE_SIMPLIFIED_CHINESE, u"十月"},
      {10, CODE_PAGE_SIMPLIFIED_CHINESE, u"十一月"}, {11, CODE_PAGE_SIMPLIFIED_CHINESE, u"十二月"},
      {24, CODE_PAGE_SIMPLIFIED_CHINESE, u"星期一"}, {29, CODE_PAGE_SIMPLIFIED_CHINESE, u"星期六"},
      {30, CODE_PAGE_SIMPLIFIED_CHINESE, u"星期日"}, {31, CODE_PAGE_SIMPLIFIED_CHINESE, u"日"},
      {37, CODE_PAGE_SIMPLIFIED_CHINESE, u"六"},    {12, CODE_PAGE_SIMPLIFIED_CHINESE, u""},
      {38, CODE_PAGE_TRADITIONAL_CHINESE, u""},    {23, CODE_PAGE_TRADITIONAL_CHINESE, u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CalendarNameFrom(c.index, c.codePage, kChars), c.expected) << c.index << " cp " << c.codePage;
}

TEST(CalendarNameTest, MissingOrShortStringGivesOnlyTheCharactersThatExist) {
  const std::u16string_view shortChars = std::u16string_view(kChars).substr(0, 34);   // ends inside November
  // November takes 33 to 35 and the cut keeps 0 to 33, so 十 remains.
  EXPECT_EQ(CalendarNameFrom(10, CODE_PAGE_TRADITIONAL_CHINESE, shortChars), u"十");
  EXPECT_EQ(CalendarNameFrom(11, CODE_PAGE_TRADITIONAL_CHINESE, shortChars), u"");
  // The sign at 39 is cut off along with 星期.
  EXPECT_EQ(CalendarNameFrom(30, CODE_PAGE_TRADITIONAL_CHINESE, shortChars), u"");
  EXPECT_EQ(CalendarNameFrom(0, CODE_PAGE_TRADITIONAL_CHINESE, u""), u"");
  // Positions 46 and 47 missing: the weekday name is its sign alone.
  EXPECT_EQ(CalendarNameFrom(24, CODE_PAGE_SIMPLIFIED_CHINESE, std::u16string_view(kChars).substr(0, 46)), u"一");
}

}  // namespace
