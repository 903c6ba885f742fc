// The wide formatter: conversions, flags, widths, and the bound.
#include <gtest/gtest.h>

#include <string>

#include "platform/api/kernel.h"

namespace {

// The tests run printf-style formats through the wide formatter and compare the text, the returned
// length and the cut at a given capacity. Format is the common path: it passes its variable
// arguments on to FormatBounded, checks that the returned count equals the length of the
// terminated text, and hands the text back. The public calls StringCchPrintf and wsprintf are
// tested directly, since they report or limit a cut in their own ways.
std::u16string Format(size_t capacity, LPCWSTR format, ...) {
  std::u16string buffer(capacity + 4, u'#');
  va_list args;
  va_start(args, format);
  int n = FormatBounded(buffer.data(), capacity, format, args);
  va_end(args);
  EXPECT_EQ(buffer[capacity + 1], u'#');   // nothing beyond the capacity
  std::u16string out(buffer.c_str());
  EXPECT_EQ(static_cast<size_t>(n), out.size());
  return out;
}

TEST(Formatter, ConversionsFlagsAndWidths) {
  struct Case {
    std::u16string got;
    std::u16string expected;
  };
  // Flags interact: zero padding goes after the sign, so %05d of -42 is -0042; left alignment
  // overrides it, so %-05d of 42 is padded with blanks; and a precision overrides it too, so
  // %06.3d of 5 is three blanks and 005.
  const Case cases[] = {
      {Format(64, u"%d|%i|%u", -42, 7, 4000000000u), u"-42|7|4000000000"},
      {Format(64, u"%x|%X|%#x|%08X", 0xbeef, 0xbeef, 255, 0xABC), u"beef|BEEF|0xff|00000ABC"},
      {Format(64, u"[%5d][%-5d][%05d][%-05d]", 42, 42, -42, 42), u"[   42][42   ][-0042][42   ]"},
      {Format(64, u"[%.3d][%6.3d][%06.3d]", 5, 5, 5), u"[005][   005][   005]"},
      {Format(64, u"%s and %s", u"Dana", u"\u5468\u4e00"), u"Dana and \u5468\u4e00"},
      {Format(64, u"[%8s][%-8s][%.2s]", u"abc", u"abc", u"abcdef"), u"[     abc][abc     ][ab]"},
      {Format(64, u"%c%c%3c", u'A', u'\u5468', u'z'), u"A\u5468  z"},
      {Format(64, u"100%% %s", u"done"), u"100% done"},
      {Format(64, u"%hs %hc", "narrow", 'n'), u"narrow n"},
      {Format(64, u"%ld %lu %lld", -1L, 2UL, -9000000000LL), u"-1 2 -9000000000"},
      {Format(64, u"%s", static_cast<LPCWSTR>(nullptr)), u"(null)"},
      {Format(64, u"%d", INT_MIN), u"-2147483648"},
      {Format(64, u"%q|%"), u"q|%"},   // unknown conversion prints its letter; a lone % stays
      {Format(64, u"%d/%d/%d", 31, 12, 2031), u"31/12/2031"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << "case " << (&c - cases);
}

TEST(Formatter, CutsAtTheCapacityAndAlwaysTerminates) {
  struct Case {
    std::u16string got;
    std::u16string expected;
  };
  // The capacity includes the terminator, so 5 leaves room for four characters. %10d of 1 is nine
  // blanks and a digit, of which only four blanks survive; a capacity of 1 leaves an empty string.
  const Case cases[] = {
      {Format(5, u"%s", u"abcdefgh"), u"abcd"},
      {Format(5, u"abcdefgh"), u"abcd"},
      {Format(5, u"%d", 123456), u"1234"},
      {Format(5, u"%10d", 1), u"    "},
      {Format(5, u"%-10s|", u"x"), u"x   "},
      {Format(1, u"%s", u"abc"), u""},
      {Format(4, u"%100000d", 1), u"   "},   // huge widths are cut, not a long loop
      {Format(4, u"ab%%cd"), u"ab%"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << "case " << (&c - cases);
}

TEST(Formatter, StringCchPrintfReportsACutAndWsprintfKeepsThePlatformsLimit) {
  WCHAR small[6];
  EXPECT_EQ(StringCchPrintf(small, 6, u"%d-%d", 12, 34), 5);
  EXPECT_EQ(std::u16string(small), u"12-34");
  // 123-456 needs seven characters and the buffer holds five plus the terminator. The cut text is
  // kept and terminated, but -1 replaces the length.
  EXPECT_EQ(StringCchPrintf(small, 6, u"%d-%d", 123, 456), -1);
  EXPECT_EQ(std::u16string(small), u"123-4");
  EXPECT_EQ(StringCchPrintf(small, 0, u"x"), -1);   // nothing written, nothing overrun

  std::u16string big(WSPRINTF_LIMIT + 10, u'#');
  std::u16string longText(2000, u'x');
  // wsprintf is given no buffer size, so only its fixed limit stops the text. The terminator comes
  // after WSPRINTF_LIMIT characters, so a full result occupies one element more.
  EXPECT_EQ(wsprintf(big.data(), u"%s", longText.c_str()), static_cast<int>(WSPRINTF_LIMIT));
  EXPECT_EQ(big[WSPRINTF_LIMIT], 0);
  EXPECT_EQ(big[WSPRINTF_LIMIT + 1], u'#');
  WCHAR out[32];
  EXPECT_EQ(wsprintf(out, u"%s: %d", u"Cycle", 28), 9);
  EXPECT_EQ(std::u16string(out), u"Cycle: 28");
}

}  // namespace
