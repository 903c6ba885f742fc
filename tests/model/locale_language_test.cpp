// Date text in the regional conventions, the locale's numeric fields, the
// choice of language library and the texts read from it.
#include <gtest/gtest.h>

#include <string>

#include "model/locale_prefs.h"
#include "model/ui_language.h"

namespace {

LocalePrefs Prefs(unsigned order, bool dayZero, bool monthZero, const char16_t* separator) {
  LocalePrefs p;
  p.dateOrder = order;
  p.dayLeadingZero = dayZero ? 1 : 0;
  p.monthLeadingZero = monthZero ? 1 : 0;
  std::u16string s(separator);
  s.copy(p.dateSeparator, 19);
  return p;
}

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

TEST(LocalePrefsTest, FirstDayOfWeekCountsFromSunday) {
  struct Case {
    int locale;
    unsigned grid;
  } cases[] = {{6, 0}, {0, 1}, {5, 6}, {1, 2}, {22, 0}, {15, 0}, {14, 15}};
  for (const Case& c : cases) EXPECT_EQ(FirstDayOfWeekFromLocale(c.locale), c.grid) << c.locale;
}

TEST(LocalePrefsTest, TheNumericFieldsShareOneWord) {
  EXPECT_EQ(sizeof(LocalePrefs), 4 + 20 * sizeof(WCHAR));
}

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

TEST(LanguageChoiceTest, LibraryLiesBesideTheProgram) {
  EXPECT_EQ(LibraryPathBeside(u"\\Program Files\\Pelda\\Pelda.exe", u"CHT.dll"), u"\\Program Files\\Pelda\\CHT.dll");
  EXPECT_EQ(LibraryPathBeside(u"\\Pelda.exe", u"ENU.dll"), u"\\ENU.dll");
  EXPECT_EQ(LibraryPathBeside(u"Pelda.exe", u"ENU.dll"), u"ENU.dll");
}

TEST(LanguageStringTest, AMissingStringReadsAsItsNumber) {
  const UiLanguage language{nullptr};   // no library: every string is missing
  WCHAR text[520] = {};
  EXPECT_EQ(language.LoadText(145, text, 520), 4);
  EXPECT_EQ(std::u16string(text), u"#145");
  // The number is cut to the caller's capacity and still terminated.
  WCHAR small[3] = {u'x', u'x', u'x'};
  language.LoadText(145, small, 3);
  EXPECT_EQ(std::u16string(small), u"#1");
  EXPECT_EQ(language.LoadText(145, nullptr, 10), 0);
}

}  // namespace
