// The dump's JSON writer: nesting, commas and escaping survive a strict reader.
#include <gtest/gtest.h>

#include "json_value.h"
#include "platform/device/json_writer.h"
#include "platform/kernel/wide_text.h"

namespace device {
namespace {

// The text is read back by ParseJson, so a missing comma or an unbalanced bracket shows up as no
// value at all.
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
  // Stops the test before the fixed indexes below can run past the end.
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].number, -3);
  EXPECT_TRUE(list[1].boolean);
  EXPECT_EQ(list[2].kind, test::JsonValue::Kind::Null);
  EXPECT_EQ(list[3].string, "x");
  EXPECT_EQ(list[4].array[0].number, 1);
  EXPECT_EQ((*v)["inner"]["a"].number, 1);
  // The reader skips trailing blanks, so parsing alone would not show whether the text ends in a
  // newline.
  EXPECT_EQ(w.Text().back(), '\n');
}

TEST(JsonWriter, EscapesWhatJsonCannotHoldRaw) {
  // The space after \x1f ends the hex escape, which would otherwise take in the first letters of
  // "del".
  const std::string tricky = std::string("quote\" back\\slash\nline\ttab\x01\x1f del\x7f ") + "\xE6\x9C\x88";
  JsonWriter w;
  w.BeginObject().Key("k\"ey").String(tricky).Key("wide").String(std::u16string(u"\u6708\uFFFD")).EndObject();
  auto v = test::ParseJson(w.Text());
  ASSERT_TRUE(v.has_value()) << w.Text();
  EXPECT_EQ((*v)["k\"ey"].string, tricky);
  EXPECT_EQ((*v)["wide"].string, kernel::Utf16ToUtf8(u"\u6708\uFFFD"));
  // Reading back gives the same byte however it was escaped, so the exact spelling is compared
  // here.
  EXPECT_EQ(JsonWriter::Quote("\x01"), "\"\\u0001\"");
}

}  // namespace
}  // namespace device
