// Strings the language library lacks show as their number, so a missing
// translation is visible where it belongs instead of leaving an empty line.
#include <gtest/gtest.h>

#include <string>

#include "app/language_resources.h"

namespace {

TEST(LanguageStringTest, AMissingStringReadsAsItsNumber) {
  HINSTANCE saved = g_resourceLibrary;
  g_resourceLibrary = nullptr;   // no library: every string is missing
  WCHAR text[520] = {};
  EXPECT_EQ(LoadLanguageString(145, text, 520), 4);
  EXPECT_EQ(std::u16string(text), u"#145");
  // The number is cut to the caller's capacity and still terminated.
  WCHAR small[3] = {u'x', u'x', u'x'};
  LoadLanguageString(145, small, 3);
  EXPECT_EQ(std::u16string(small), u"#1");
  EXPECT_EQ(LoadLanguageString(145, nullptr, 10), 0);
  g_resourceLibrary = saved;
}

}  // namespace
