// The header's month and year texts in every code page and date order, and
// their placement in the band.
#include <gtest/gtest.h>

#include "model/ui_language.h"
#include "view/month_header_text.h"

namespace {

// Follows the month header from its two texts to their pixel positions, and checks the ordinal
// suffixes as well. Code page and date order select a HeaderOrder, which in turn decides the
// placement. The joined order leaves no gap between year and month, so the space that opens " 3 月"
// is what separates them. The era name 民國 comes from positions 11 and 12 of this string.
const std::u16string kChars =
    u"〇一二三四五六七八九年民國一月二月三月四月五月六月七月八月九月十月十一月十二月日一二三四五六星期";

// With gregorian false, the traditional code page counts years from 1911: 2009 gives 98, written
// 九八, 2011 gives 100 as 一〇〇, and 1915 gives 4, padded to 〇四.
TEST(MonthHeaderTextTest, TextsForEachCodePageAndYearForm) {
  struct Case {
    int year, month, codePage;
    bool gregorian;
    std::u16string yearText, monthText;
  } cases[] = {
      {2009, 3, CODE_PAGE_WESTERN, true, u"2009", u"March"},
      {2009, 3, CODE_PAGE_WESTERN, false, u"2009", u"March"},   // the era form is only for 950
      {1904, 12, CODE_PAGE_WESTERN, true, u"1904", u"December"},
      {2009, 3, CODE_PAGE_SIMPLIFIED_CHINESE, true, u"2009 年", u" 3 月"},
      {2031, 12, CODE_PAGE_SIMPLIFIED_CHINESE, true, u"2031 年", u" 12 月"},
      {2009, 3, CODE_PAGE_TRADITIONAL_CHINESE, false, u"民國九八年", u"三月"},
      {2011, 11, CODE_PAGE_TRADITIONAL_CHINESE, false, u"民國一〇〇年", u"十一月"},
      {2031, 1, CODE_PAGE_TRADITIONAL_CHINESE, false, u"民國一二〇年", u"一月"},
      {1915, 10, CODE_PAGE_TRADITIONAL_CHINESE, false, u"民國〇四年", u"十月"},
      {2009, 3, CODE_PAGE_TRADITIONAL_CHINESE, true, u"2009 年", u" 3 月"},
      // Before the era's first year there is no era number to write.
      {1911, 5, CODE_PAGE_TRADITIONAL_CHINESE, false, u"1911 年", u" 5 月"},
      {1904, 1, CODE_PAGE_TRADITIONAL_CHINESE, false, u"1904 年", u" 1 月"},
  };
  for (const Case& c : cases) {
    const MonthHeaderTexts t = MakeMonthHeaderTexts(c.year, c.month, c.codePage, c.gregorian, kChars);
    EXPECT_EQ(t.year, c.yearText) << c.year << "-" << c.month << " cp " << c.codePage;
    EXPECT_EQ(t.month, c.monthText) << c.year << "-" << c.month << " cp " << c.codePage;
  }
}

TEST(MonthHeaderTextTest, ShortCalendarCharactersNeverReadPastTheString) {
  // Only what exists is taken: "民國" is there, the digits of 98 and the year sign are not.
  const MonthHeaderTexts t = MakeMonthHeaderTexts(2009, 3, CODE_PAGE_TRADITIONAL_CHINESE, false, u"〇一二");
  // 民國九八年 needs positions 8 to 12 and 三月 needs 17 and 18, past the three characters given.
  EXPECT_EQ(t.year, u"");
  EXPECT_EQ(t.month, u"");
  const MonthHeaderTexts g = MakeMonthHeaderTexts(2009, 3, CODE_PAGE_SIMPLIFIED_CHINESE, true, u"");
  // The number and its spaces don't depend on the string; just 年 and 月 drop out when it is empty.
  EXPECT_EQ(g.year, u"2009 ");
  EXPECT_EQ(g.month, u" 3 ");
}

TEST(MonthHeaderTextTest, OrderAndPlacementInTheBand) {
  EXPECT_EQ(HeaderOrderFor(CODE_PAGE_WESTERN, 0), HeaderOrder::MonthThenYear);
  EXPECT_EQ(HeaderOrderFor(CODE_PAGE_WESTERN, 1), HeaderOrder::MonthThenYear);
  // Date order 2 puts the western year first; the Chinese rows give the joined order for 0 and 2
  // alike.
  EXPECT_EQ(HeaderOrderFor(CODE_PAGE_WESTERN, 2), HeaderOrder::YearThenMonth);
  EXPECT_EQ(HeaderOrderFor(CODE_PAGE_SIMPLIFIED_CHINESE, 0), HeaderOrder::YearThenMonthJoined);
  EXPECT_EQ(HeaderOrderFor(CODE_PAGE_TRADITIONAL_CHINESE, 2), HeaderOrder::YearThenMonthJoined);

  // Band 28..211, month 40 wide, year 30 wide, gap 4: total 74, x0 = 28 + 109 / 2 = 82.
  struct Case {
    HeaderOrder order;
    int monthLeft, yearLeft;
  } cases[] = {
      {HeaderOrder::MonthThenYear, 82, 126},
      {HeaderOrder::YearThenMonth, 116, 82},
      {HeaderOrder::YearThenMonthJoined, 112, 82},   // no gap drawn, though it was counted
  };
  // The first text starts at 82. The second follows at 82 + 40 + 4 = 126, at 82 + 30 + 4 = 116, or
  // joined at 82 + 30 = 112.
  for (const Case& c : cases) {
    const HeaderPlacement p = PlaceHeaderTexts(28, 211, 40, 30, 4, c.order);
    EXPECT_EQ(p.monthLeft, c.monthLeft);
    EXPECT_EQ(p.yearLeft, c.yearLeft);
  }
}

// The last digit counts just within 1 to 53, and not for 11 to 13: 51 takes st, while 61 and 101
// take th.
TEST(OrdinalSuffixTest, EnglishSuffixesUpToFiftyThree) {
  struct Case {
    int n;
    const char16_t* suffix;
  } cases[] = {{1, u"st"},  {2, u"nd"},  {3, u"rd"},  {4, u"th"},  {11, u"th"}, {12, u"th"}, {13, u"th"},
               {21, u"st"}, {22, u"nd"}, {23, u"rd"}, {31, u"st"}, {42, u"nd"}, {53, u"rd"}, {51, u"st"},
               {0, u"th"},  {-1, u"th"}, {54, u"th"}, {61, u"th"}, {101, u"th"}};
  for (const Case& c : cases) EXPECT_EQ(std::u16string(OrdinalSuffix(c.n, CODE_PAGE_WESTERN)), c.suffix) << c.n;
  EXPECT_EQ(std::u16string(OrdinalSuffix(1, CODE_PAGE_SIMPLIFIED_CHINESE)), u"");
  EXPECT_EQ(std::u16string(OrdinalSuffix(2, CODE_PAGE_TRADITIONAL_CHINESE)), u"");
}

}  // namespace
