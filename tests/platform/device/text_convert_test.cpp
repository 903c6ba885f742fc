// The dump's JSON writer: nesting, commas and escaping survive a strict reader.
#include <gtest/gtest.h>

#include "json_value.h"
#include "platform/device/json_writer.h"
#include "platform/device/text_convert.h"

namespace device {
namespace {

TEST(JsonWriter, NestedValuesReadBack) {
  JsonWriter w;
  w.BeginObject();
  w.Key("empty object").BeginObject().EndObject();
  w.Key("empty array").BeginArray().EndArray();
  w.Key("list").BeginArray().Number(-3).Bool(true).Null().String("x").BeginArray().Number(1).EndArray().EndArray();
  w.Key("inner").BeginObject().Key("a").Number(1).Key("b").Bool(false).EndObject();
  w.EndObject();
  auto v = test::ParseJson(w.Text());
  ASSERT_TRUE(v.has_value()) << w.Text();
  EXPECT_EQ(v->object.size(), 4u);
  EXPECT_EQ((*v)["empty object"].kind, test::JsonValue::Kind::Object);
  EXPECT_TRUE((*v)["empty array"].array.empty());
  const auto& list = (*v)["list"].array;
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].number, -3);
  EXPECT_TRUE(list[1].boolean);
  EXPECT_EQ(list[2].kind, test::JsonValue::Kind::Null);
  EXPECT_EQ(list[3].string, "x");
  EXPECT_EQ(list[4].array[0].number, 1);
  EXPECT_EQ((*v)["inner"]["a"].number, 1);
  EXPECT_EQ(w.Text().back(), '\n');
}

TEST(JsonWriter, EscapesWhatJsonCannotHoldRaw) {
  const std::string tricky = std::string("quote\" back\\slash\nline\ttab\x01\x1f del\x7f ") + "\xE6\x9C\x88";
  JsonWriter w;
  w.BeginObject().Key("k\"ey").String(tricky).Key("wide").String(std::u16string(u"\u6708\uFFFD")).EndObject();
  auto v = test::ParseJson(w.Text());
  ASSERT_TRUE(v.has_value()) << w.Text();
  EXPECT_EQ((*v)["k\"ey"].string, tricky);
  EXPECT_EQ((*v)["wide"].string, Utf16ToUtf8(u"\u6708\uFFFD"));
  EXPECT_EQ(JsonWriter::Quote("\x01"), "\"\\u0001\"");
}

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
