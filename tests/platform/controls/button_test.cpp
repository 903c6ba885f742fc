/*
 * Drives buttons with stylus and key input and checks what the parent is told, the state the
 * control returns, and its pixels. CreateControl makes the control under test; Down, Move, Up and
 * Key feed input, and Reports gives the notifications recorded for one message and code. A tap is
 * reported on release, and setting a check from code reports nothing.
 */
#include "controls_test_support.h"

namespace controls_test {
namespace {

using ButtonTest = ControlsTest;

TEST_F(ButtonTest, TapInsideClicksOnceOnRelease) {
  HWND button = CreateControl(WC_BUTTON, u"Go", BS_PUSHBUTTON, 10, 40, 80, 24, 100);
  POINT c = CentreOf(button);
  Down(c.x, c.y);
  EXPECT_TRUE(Reports(WM_COMMAND, BN_CLICKED).empty()) << "a press alone must not click";
  // BST_PUSHED is one bit of the state, and focus or check bits may be set beside it, hence the
  // mask.
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  Up(c.x, c.y);
  auto clicks = Reports(WM_COMMAND, BN_CLICKED);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].id, 100);
  EXPECT_EQ(clicks[0].from, button);
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0u);
}

TEST_F(ButtonTest, ReleaseOutsideDoesNotClickAndPressedLookFollowsStylus) {
  HWND button = CreateControl(WC_BUTTON, u"Go", BS_PUSHBUTTON, 10, 40, 80, 24, 100);
  POINT c = CentreOf(button);
  Down(c.x, c.y);
  // The button keeps the capture while pressed, so it still sees the stylus outside its bounds and
  // can drop and restore the pushed look.
  Move(200, 200);
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0u);
  Move(c.x, c.y);
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  // The stylus leaves again before the release; a release over the button would click.
  Move(200, 200);
  Up(200, 200);
  EXPECT_TRUE(Reports(WM_COMMAND, BN_CLICKED).empty());
}

TEST_F(ButtonTest, DisabledButtonTakesNoTap) {
  HWND button = CreateControl(WC_BUTTON, u"Go", BS_PUSHBUTTON | WS_DISABLED, 10, 40, 80, 24, 100);
  TapWindow(button);
  EXPECT_TRUE(Reports(WM_COMMAND, BN_CLICKED).empty());
}

TEST_F(ButtonTest, SpaceAndEnterClickTheFocusedButton) {
  HWND button = CreateControl(WC_BUTTON, u"Go", BS_PUSHBUTTON, 10, 40, 80, 24, 100);
  // Keys go to the window with the focus; each of the two gives one click.
  SetFocus(button);
  Key(VK_SPACE);
  Key(VK_RETURN);
  EXPECT_EQ(Reports(WM_COMMAND, BN_CLICKED).size(), 2u);
}

TEST_F(ButtonTest, AutoCheckBoxTogglesOnEachTap) {
  HWND box = CreateControl(WC_BUTTON, u"Circles", BS_AUTOCHECKBOX, 10, 40, 120, 20, 1010);
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  TapWindow(box);
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  TapWindow(box);
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(Reports(WM_COMMAND, BN_CLICKED).size(), 2u);
}

TEST_F(ButtonTest, PlainCheckBoxLeavesItsStateToTheProgram) {
  HWND box = CreateControl(WC_BUTTON, u"Manual", BS_CHECKBOX, 10, 40, 120, 20, 7);
  // BS_CHECKBOX reports the click but does not change its check; the program has to send
  // BM_SETCHECK.
  TapWindow(box);
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(Reports(WM_COMMAND, BN_CLICKED).size(), 1u);
}

TEST_F(ButtonTest, AutoRadioClearsOnlyItsOwnGroup) {
  HWND a = CreateControl(WC_BUTTON, u"A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 40, 100, 20, 1);
  HWND b = CreateControl(WC_BUTTON, u"B", BS_AUTORADIOBUTTON, 10, 60, 100, 20, 2);
  // WS_GROUP starts a new group, so A and B belong together and C stands alone.
  HWND c = CreateControl(WC_BUTTON, u"C", BS_AUTORADIOBUTTON | WS_GROUP, 10, 80, 100, 20, 3);
  SendMessage(c, BM_SETCHECK, BST_CHECKED, 0);
  TapWindow(a);
  EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_CHECKED);
  TapWindow(b);
  EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group keeps its check";
}

TEST_F(ButtonTest, CheckRadioButtonChecksOneOfTheRange) {
  CreateControl(WC_BUTTON, u"Calendar", BS_AUTORADIOBUTTON | WS_GROUP, 10, 40, 100, 20, 1012);
  CreateControl(WC_BUTTON, u"Fixed", BS_AUTORADIOBUTTON, 10, 60, 100, 20, 1013);
  // The arguments are the first and last id of the range and the one to check; the other button in
  // the range is cleared.
  EXPECT_TRUE(CheckRadioButton(Parent(), 1012, 1013, 1013));
  EXPECT_EQ(IsDlgButtonChecked(Parent(), 1012), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(Parent(), 1013), BST_CHECKED);
  EXPECT_TRUE(CheckRadioButton(Parent(), 1012, 1013, 1012));
  EXPECT_EQ(IsDlgButtonChecked(Parent(), 1012), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(Parent(), 1013), BST_UNCHECKED);
  EXPECT_TRUE(Reports(WM_COMMAND, BN_CLICKED).empty()) << "setting a check is not a user's click";
}

TEST_F(ButtonTest, ParentDestroyingTheButtonOnClickIsSafe) {
  HWND button = CreateControl(WC_BUTTON, u"Close", BS_PUSHBUTTON, 10, 40, 80, 24, 5);
  POINT c = CentreOf(button);
  Down(c.x, c.y);
  // The button is destroyed while pressed, so the release finds no button; the capture it took
  // must not stay with the dead window.
  DestroyWindow(button);
  Up(c.x, c.y);
  EXPECT_FALSE(IsWindow(button));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, PressedFaceIsHighlightedAndNormalFaceIsWhite) {
  // The empty caption keeps text pixels away from the sampled point.
  HWND button = CreateControl(WC_BUTTON, u"", BS_PUSHBUTTON, 10, 40, 80, 24, 100);
  RECT r{};
  GetWindowRect(button, &r);
  // 10 right and 5 down lies inside the one-pixel frame, on the face.
  EXPECT_EQ(ScreenPixel(r.left + 10, r.top + 5), RGB(255, 255, 255));
  EXPECT_EQ(ScreenPixel(r.left, r.top), RGB(0, 0, 0)) << "one-pixel black frame";
  Down(r.left + 10, r.top + 5);
  // The exact highlight colour is left open; it just has to differ from white.
  EXPECT_NE(ScreenPixel(r.left + 10, r.top + 5), RGB(255, 255, 255));
  Up(r.left + 10, r.top + 5);
  EXPECT_EQ(ScreenPixel(r.left + 10, r.top + 5), RGB(255, 255, 255));
}

}  // namespace
}  // namespace controls_test
