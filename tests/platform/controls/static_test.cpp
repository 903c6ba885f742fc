/*
 * Checks static controls by their effects: HasInk reads the composed screen to see whether text
 * was drawn or erased, and the reports recorded for the parent show which label sent a click. Text
 * changes reach the screen only after the loop has run until idle.
 */
#include "controls_test_support.h"

namespace controls_test {
namespace {

using StaticTest = ControlsTest;

// Whether any pixel of the window's screen rectangle is dark (text drawn).
bool HasInk(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  // Right and bottom lie outside the rectangle, so both loops stop before them.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (GetRValue(ScreenPixel(x, y)) < 128) return true;
  return false;
}

TEST_F(StaticTest, SetTextRepaints) {
  HWND label = CreateControl(WC_STATIC, u"", SS_LEFT, 10, 10, 100, 16, 1014);
  EXPECT_FALSE(HasInk(label));
  SetWindowText(label, u"28");
  core::RunUntilIdle();
  EXPECT_TRUE(HasInk(label));
  EXPECT_EQ(TextOf(label), u"28");
  SetWindowText(label, u"");
  core::RunUntilIdle();
  EXPECT_FALSE(HasInk(label)) << "the old text must be erased";
}

TEST_F(StaticTest, NotifyStyleReportsTaps) {
  HWND quiet = CreateControl(WC_STATIC, u"quiet", SS_LEFT, 10, 10, 100, 16, 1);
  HWND notifying = CreateControl(WC_STATIC, u"loud", SS_LEFT | SS_NOTIFY, 10, 40, 100, 16, 2);
  TapWindow(quiet);
  TapWindow(notifying);
  // Both labels were tapped, but only the one with SS_NOTIFY, id 2, may report.
  auto taps = Reports(WM_COMMAND, STN_CLICKED);
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0].id, 2);
}

}  // namespace
}  // namespace controls_test
