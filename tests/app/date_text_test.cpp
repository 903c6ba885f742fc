// Date text in the regional conventions, calendar names in every code page,
// and the choice of language library.
#include <gtest/gtest.h>

#include <cstring>

#include "model/locale_prefs.h"
#include "model/ui_language.h"
#include "view/calendar_names.h"

namespace {

// Checks functions against tables of inputs and expected results, without running a device. The
// helper here builds the locale preferences for the date cases; its copy takes at most 19
// characters, which leaves the last of the separator's 20 elements unwritten. The calendar cases
// share one string of signs in which positions matter, and the last tests cover the choice of
// language library and the path it is loaded from.
LocalePrefs Prefs(unsigned order, bool dayZero, bool monthZero, const char16_t* separator) {
  LocalePrefs p;
  p.dateOrder = order;
  p.dayLeadingZero = dayZero ? 1 : 0;
  p.monthLeadingZero = monthZero ? 1 : 0;
  std::u16string s(separator);
  s.copy(p.dateSeparator, 19);
  return p;
}

// Order 0 is month-day-year, 1 day-month-year and 2 year-month-day. Each flag pads only its own
// field: with the day flag alone, 5 March in order 1 starts 05 / 3.
TEST(DateTextTest, OrdersLeadingZerosAndSeparators) {
  struct Case {
    LocalePrefs prefs;
    int year, month, day;
    std::u16string expected;
  } cases[] = {
      {Prefs(0, false, false, u"/"), 2009, 3, 5, u"3/5/2009"},
      {Prefs(1, true, true, u"."), 2009, 3, 5, u"05.03.2009"},
      {Prefs(2, true, true, u"-"), 2009, 3, 5, u"2009-03-05"},
      {Prefs(2, false, false, u"/"), 1904, 1, 1, u"1904/1/1"},
      {Prefs(0, false, false, u"/"), 2031, 12, 31, u"12/31/2031"},
      {Prefs(3, false, false, u"/"), 2009, 3, 5, u"3/5/2009"},    // unknown orders are month first
      {Prefs(15, false, false, u"/"), 2009, 3, 5, u"3/5/2009"},
      {Prefs(1, true, false, u" / "), 2009, 3, 5, u"05 / 3 / 2009"},   // the whole separator
      {Prefs(0, false, true, u""), 2009, 3, 15, u"03152009"},          // an empty one runs them together
      {Prefs(0, true, true, u"/"), 2009, 11, 25, u"11/25/2009"},       // two digits need no zero
  };
  for (const Case& c : cases) EXPECT_EQ(DateText(c.prefs, c.year, c.month, c.day), c.expected);
}

// The pairs fit adding one, keeping the low four bits and turning 7 into 0: 22 becomes 23, whose
// low bits are 7, so 0; 15 becomes 16, so 0; 14 stays 15.
TEST(LocalePrefsTest, FirstDayOfWeekCountsFromSunday) {
  struct Case {
    int locale;
    unsigned grid;
  } cases[] = {{6, 0}, {0, 1}, {5, 6}, {1, 2}, {22, 0}, {15, 0}, {14, 15}};
  for (const Case& c : cases) EXPECT_EQ(FirstDayOfWeekFromLocale(c.locale), c.grid) << c.locale;
}

// A wider or additional field would change this size and fail here.
TEST(LocalePrefsTest, TheNumericFieldsShareOneWord) {
  EXPECT_EQ(sizeof(LocalePrefs), 4 + 20 * sizeof(WCHAR));
}

// Names are found by position: January starts at 13, and the first ten months take two signs each,
// so November starts at 33 and December at 36. The weekday signs run from Sunday at 39 to Saturday
// at 45, and the two-sign weekday prefix is at 46 and 47.
const std::u16string kChars =
    u"〇一二三四五六七八九年公元一月二月三月四月五月六月七月八月九月十月十一月十二月日一二三四五六星期";

// In Chinese, 24 (Monday) joins the prefix to the sign at 40, while 30 (Sunday) goes back to the
// one at 39. Indexes 31 to 37 give the bare signs, which English lacks, so 31 is empty there.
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
  // Positions 0 to 33 remain, so November keeps only its first sign, and December and the weekdays
  // have none.
  const std::u16string_view shortChars = std::u16string_view(kChars).substr(0, 34);   // ends inside November
  EXPECT_EQ(CalendarNameFrom(10, CODE_PAGE_TRADITIONAL_CHINESE, shortChars), u"十");
  EXPECT_EQ(CalendarNameFrom(11, CODE_PAGE_TRADITIONAL_CHINESE, shortChars), u"");
  EXPECT_EQ(CalendarNameFrom(30, CODE_PAGE_TRADITIONAL_CHINESE, shortChars), u"");
  EXPECT_EQ(CalendarNameFrom(0, CODE_PAGE_TRADITIONAL_CHINESE, u""), u"");
  // Positions 46 and 47 missing: the weekday name is its sign alone.
  EXPECT_EQ(CalendarNameFrom(24, CODE_PAGE_SIMPLIFIED_CHINESE, std::u16string_view(kChars).substr(0, 46)), u"一");
}

// 0x0C04 and 0x0004 have the same primary language as 0x0804 but still get the English library, so
// comparing the low bits alone would fail.
TEST(LanguageChoiceTest, TheWholeLanguageIdentifierChoosesTheLibrary) {
  struct Case {
    LANGID language;
    std::u16string library;
    int codePage;
  } cases[] = {
      {0x0409, u"ENU.dll", 1252}, {0x0804, u"CHS.dll", 936}, {0x0404, u"CHT.dll", 950},
      {0x0C04, u"ENU.dll", 1252},   // Chinese (Hong Kong)
      {0x1004, u"ENU.dll", 1252},   // Chinese (Singapore)
      {0x0407, u"ENU.dll", 1252}, {0x0004, u"ENU.dll", 1252},
  };
  for (const Case& c : cases) {
    const LanguageChoice choice = LanguageForUi(c.language);
    EXPECT_EQ(std::u16string(choice.library), c.library) << std::hex << c.language;
    EXPECT_EQ(choice.codePage, c.codePage) << std::hex << c.language;
  }
}

// Everything up to the last backslash is kept; a program path without one gives the bare library
// name.
TEST(LanguageChoiceTest, LibraryLiesBesideTheProgram) {
  EXPECT_EQ(LibraryPathBeside(u"\\Program Files\\Pelda\\Pelda.exe", u"CHT.dll"), u"\\Program Files\\Pelda\\CHT.dll");
  EXPECT_EQ(LibraryPathBeside(u"\\Pelda.exe", u"ENU.dll"), u"\\ENU.dll");
  EXPECT_EQ(LibraryPathBeside(u"Pelda.exe", u"ENU.dll"), u"ENU.dll");
}

}  // namespace
