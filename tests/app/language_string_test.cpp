// Strings the language library lacks show as their number, so a missing
// translation is visible where it belongs instead of leaving an empty line.
#include <gtest/gtest.h>

#include <string>

#include "model/ui_language.h"

namespace {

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
