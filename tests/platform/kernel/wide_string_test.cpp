// _wtoi and the lstr helpers.
#include <gtest/gtest.h>

#include <climits>

#include "platform/api/kernel.h"

namespace {

// Leading white space and one sign are accepted, then digits up to the first other character; no
// digits gives 0, as in " - 3", where a space follows the sign. Values out of range stop at the
// limit: 2147483648 becomes INT_MAX.
TEST(WideString, WtoiTakesLeadingDigitsOnly) {
  struct Case {
    const char16_t* text;
    int value;
  };
  const Case cases[] = {
      {u"0", 0},          {u"6", 6},          {u"  42", 42},       {u"\t\n-17", -17},
      {u"+5", 5},         {u"12abc", 12},     {u"abc", 0},         {u"", 0},
      {u"-", 0},          {u" - 3", 0},       {u"007", 7},         {u"2147483647", INT_MAX},
      {u"2147483648", INT_MAX},                {u"-2147483648", INT_MIN},
      {u"-99999999999999999999", INT_MIN},    {u"99999999999999999999", INT_MAX},
      {u"\u0661", 0},     // only ASCII digits count
  };
  for (const Case& c : cases) EXPECT_EQ(_wtoi(c.text), c.value) << "case " << (&c - cases);
  EXPECT_EQ(_wtoi(nullptr), 0);
}

TEST(WideString, LengthCopyAndCompare) {
  EXPECT_EQ(lstrlen(u"Pelda"), 5);
  EXPECT_EQ(lstrlen(nullptr), 0);
  WCHAR out[4] = {u'#', u'#', u'#', u'#'};
  // The count includes the terminator: 4 leaves room for three characters, and 1 for the
  // terminator alone.
  lstrcpyn(out, u"abcdef", 4);
  EXPECT_EQ(std::u16string(out), u"abc");
  lstrcpyn(out, u"x", 4);
  EXPECT_EQ(std::u16string(out), u"x");
  lstrcpyn(out, u"abc", 1);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(lstrcmp(u"abc", u"abc"), 0);
  EXPECT_LT(lstrcmp(u"ABC", u"abc"), 0);
  EXPECT_GT(lstrcmp(u"abcd", u"abc"), 0);
  EXPECT_EQ(lstrcmpi(u"MCDates.DAT", u"mcdates.dat"), 0);
  EXPECT_EQ(lstrcmpi(u"\u00C9t\u00E9", u"\u00E9T\u00C9"), 0);
  // Without case folding, 'a' (0x61) would sort after 'B' (0x42).
  EXPECT_LT(lstrcmpi(u"a", u"B"), 0);
}

}  // namespace
