// The one UTF-8 <-> UTF-16 conversion: bad input turns into U+FFFD, visibly.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/wide_text.h"

namespace kernel {
namespace {

struct Utf8Case {
  const char* utf8;
  std::u16string utf16;
};

TEST(WideText, Utf8ToUtf16) {
  const Utf8Case cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE6\x9C\x88", u"\u6708"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\xFFz", u"a\uFFFDz"},              // not a lead byte
      {"a\x80z", u"a\uFFFDz"},              // a continuation byte alone
      {"\xC3", u"\uFFFD"},                  // cut short
      {"\xC0\xAF", u"\uFFFD"},              // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD"},          // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},      // past U+10FFFF
      {"\xE6\x9C" "a", u"\uFFFDa"},         // broken sequence keeps the next character
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
  }
}

TEST(WideText, Utf16RoundTripsAndMendsLoneSurrogates) {
  for (std::u16string s : {std::u16string(u"Pelda \u6708\u7ECF"), std::u16string(u"\U0001F600x")}) {
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(s)), s);
  }
  struct Case {
    std::u16string utf16;
    const char* utf8;
    bool valid;
  } cases[] = {
      {u"\U0001F600", "\xF0\x9F\x98\x80", true},
      {std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD", false},                  // high alone at the end
      {std::u16string{char16_t(0xD83D), u'x'}, "\xEF\xBF\xBDx", false},              // high before a letter
      {std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD", false},   // low first
  };
  for (const Case& c : cases) {
    std::string out = "old";
    EXPECT_EQ(Utf16ToUtf8(c.utf16, out), c.valid) << c.utf8;
    EXPECT_EQ(out, c.utf8);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

}  // namespace
}  // namespace kernel
