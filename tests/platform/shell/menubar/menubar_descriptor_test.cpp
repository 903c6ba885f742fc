// The menu-bar descriptor as bytes -> buttons.
#include <gtest/gtest.h>

#include <vector>

#include "platform/shell/menubar.h"

namespace {

using shell::MenuBarButton;

// Words are stored low byte first: 0x91, 0x01 is 0x0191, or 401. A 4-byte header gives the menu id
// and the button count, then each button takes 12 bytes: image, command, one byte each of state
// and style, caption id, two bytes that appear in no field, and submenu.
TEST(MenuBarDescriptor, BytesBecomeButtons) {
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    // When false, menu and buttons are placeholders that are not compared.
    bool parses;
    WORD menu;
    std::vector<MenuBarButton> buttons;
  } cases[] = {
      {"the main frame's bar",
       {0x80, 0x00, 0x02, 0x00,                                                    // menu 128, 2 buttons
        0xFE, 0xFF, 0x91, 0x01, 0x04, 0x10, 0x2D, 0x01, 0x00, 0x00, 0xFF, 0xFF,    // 401, string 301
        0xFE, 0xFF, 0x92, 0x01, 0x04, 0x18, 0x2E, 0x01, 0x00, 0x00, 0x00, 0x00},   // 402 drop-down, submenu 0
       true,
       128,
       {{0xFFFE, 401, 4, 0x10, 301, 0xFFFF}, {0xFFFE, 402, 4, 0x18, 302, 0}}},
      {"no buttons", {0x93, 0x01, 0x00, 0x00}, true, 403, {}},
      {"bytes after the last button are ignored",
       {0x01, 0x00, 0x01, 0x00, 0x05, 0x00, 0x01, 0x00, 0x00, 0x10, 0x81, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xAA},
       true,
       1,
       {{5, 1, 0, 0x10, 129, 0xFFFF}}},
      {"one byte short of its button",
       {0x01, 0x00, 0x01, 0x00, 0xFE, 0xFF, 0x01, 0x00, 0x04, 0x10, 0x81, 0x00, 0x00, 0x00, 0xFF},
       false, 0, {}},
      {"a count larger than the bytes", {0x01, 0x00, 0xFF, 0xFF}, false, 0, {}},
      {"shorter than the header", {0x01, 0x00, 0x01}, false, 0, {}},
      {"empty", {}, false, 0, {}},
  };
  for (const Case& c : cases) {
    // The size decides the edge cases: one button needs 4 + 12 = 16 bytes, so 17 parse with one
    // left over and 15 are refused.
    const auto parsed = shell::ParseMenuBarDescriptor(c.bytes.data(), c.bytes.size());
    ASSERT_EQ(parsed.has_value(), c.parses) << c.what;
    if (!parsed) continue;
    EXPECT_EQ(parsed->menuId, c.menu) << c.what;
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the
    // expected size.
    ASSERT_EQ(parsed->buttons.size(), c.buttons.size()) << c.what;
    for (size_t i = 0; i < c.buttons.size(); ++i) {
      const MenuBarButton& got = parsed->buttons[i];
      const MenuBarButton& want = c.buttons[i];
      EXPECT_EQ(got.image, want.image) << c.what << " button " << i;
      EXPECT_EQ(got.command, want.command) << c.what << " button " << i;
      EXPECT_EQ(got.state, want.state) << c.what << " button " << i;
      EXPECT_EQ(got.style, want.style) << c.what << " button " << i;
      EXPECT_EQ(got.captionId, want.captionId) << c.what << " button " << i;
      EXPECT_EQ(got.submenu, want.submenu) << c.what << " button " << i;
    }
  }
}

// 16 bytes would be enough for a header and one button, so it is the null pointer that must cause
// the refusal, not the length.
TEST(MenuBarDescriptor, NullBytesDoNotParse) { EXPECT_FALSE(shell::ParseMenuBarDescriptor(nullptr, 16)); }

}  // namespace
