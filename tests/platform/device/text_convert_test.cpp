// UTF-8 and UTF-16 conversions of the device's host text.
#include <gtest/gtest.h>

#include "platform/device/text_convert.h"

namespace device {
namespace {

struct Utf8Case {
  const char* utf8;
  std::u16string utf16;
};

TEST(TextConvert, Utf8ToUtf16) {
  const Utf8Case cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE6\x9C\x88", u"\u6708"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\xFFz", u"a\uFFFDz"},              // not a lead byte
      {"\xC3", u"\uFFFD"},                  // cut short
      {"\xC0\xAF", u"\uFFFD"},              // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD"},          // an encoded surrogate
      {"\xE6\x9C" "a", u"\uFFFDa"},         // broken sequence keeps the next character
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
  }
}

TEST(TextConvert, Utf16RoundTripsAndMendsLoneSurrogates) {
  for (std::u16string s : {std::u16string(u"Pelda \u6708\u7ECF"), std::u16string(u"\U0001F600x")}) {
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(s)), s);
  }
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace device
