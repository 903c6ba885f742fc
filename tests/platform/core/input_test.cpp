// Stylus routing, capture, disabled windows, activation, focus and keys.
#include <algorithm>

#include "core_test_support.h"

namespace core_test {
namespace {

class Input : public CoreTest {
 protected:
  // Walks the whole log and keeps the latest match, so with several messages of one id the last
  // one wins; null means none was heard. The pointer leads into the log itself and must not be
  // used after the log is cleared or grows.
  const Heard* LastOf(UINT message) const {
    const Heard* found = nullptr;
    for (const Heard& h : HeardLog()) {
      if (h.message == message) found = &h;
    }
    return found;
  }
};

TEST_F(Input, StylusGoesToTheTopmostVisibleChildUnderThePointInClientCoordinates) {
  // Screen points lose 10 for the popup and another 50 for upper: (70, 70) is (60, 60) in top and
  // (10, 10) in upper. lower covers that point too, but upper was created later and lies above it.
  HWND top = Make(WS_POPUP | WS_VISIBLE, 10, 10, 200, 200);
  HWND lower = Make(WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top);
  HWND upper = Make(WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, top);
  // hidden covers the whole popup and is the newest child, so it would win every hit if visibility
  // were ignored.
  HWND hidden = Make(WS_CHILD, 0, 0, 200, 200, top);
  ASSERT_TRUE(core::RunUntilIdle());
  struct Case {
    int x, y;
    HWND expected;
    int cx, cy;
  } cases[] = {
      {15, 15, lower, 5, 5},   {70, 70, upper, 10, 10},   {155, 155, upper, 95, 95},
      {170, 30, top, 160, 20}, {30, 150, top, 20, 140},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that LastOf cannot answer with a press from the case before.
    HeardLog().clear();
    Tap(c.x, c.y);
    ASSERT_TRUE(core::RunUntilIdle());
    const Heard* down = LastOf(WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->hwnd, c.expected) << c.x << "," << c.y;
    EXPECT_EQ(GET_X_LPARAM(down->lParam), c.cx);
    EXPECT_EQ(GET_Y_LPARAM(down->lParam), c.cy);
    EXPECT_EQ(down->wParam & MK_LBUTTON, MK_LBUTTON);
    const Heard* up = LastOf(WM_LBUTTONUP);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->wParam & MK_LBUTTON, 0u);
  }
  EXPECT_EQ(Count(hidden, WM_LBUTTONDOWN), 0);
}

TEST_F(Input, DisabledWindowsAndChildrenOfDisabledWindowsGetNoStylus) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND child = Make(WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, 50, 50, top);
  ASSERT_TRUE(core::RunUntilIdle());
  HeardLog().clear();
  Tap(10, 10);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Count(child, WM_LBUTTONDOWN), 0);
  // The press on the disabled child is swallowed; it does not fall through to the enabled parent
  // behind it.
  EXPECT_EQ(Count(top, WM_LBUTTONDOWN), 0);
  EnableWindow(child, TRUE);
  EXPECT_EQ(Count(child, WM_ENABLE), 1);
  // Now the child is enabled and its parent is not. The log is not cleared in between, so the zero
  // below covers both taps.
  EnableWindow(top, FALSE);
  Tap(10, 10);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Count(child, WM_LBUTTONDOWN), 0);
  EXPECT_FALSE(IsWindowEnabled(top));
}

TEST_F(Input, CaptureTakesAllStylusInputUntilReleased) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Make(WS_POPUP | WS_VISIBLE, 100, 0, 100, 100);
  ASSERT_TRUE(core::RunUntilIdle());
  SetCapture(a);
  EXPECT_EQ(GetCapture(), a);
  HeardLog().clear();
  // The point lies over b, but a holds the capture and gets the press, with an x of 150 that is
  // beyond its own width of 100.
  Tap(150, 50);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Count(b, WM_LBUTTONDOWN), 0);
  ASSERT_EQ(Count(a, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(GET_X_LPARAM(LastOf(WM_LBUTTONDOWN)->lParam), 150);   // a's client coordinates
  // Moving the capture tells the window that loses it; b hears the same message only when its own
  // capture ends below.
  SetCapture(b);
  EXPECT_EQ(Count(a, WM_CAPTURECHANGED), 1);
  SendMessage(b, WM_CANCELMODE, 0, 0);   // the default handling releases capture
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Count(b, WM_CAPTURECHANGED), 1);
}

TEST_F(Input, FocusMessagesNameTheOtherWindowAndFocusDiesWithItsWindow) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
  HWND b = Make(WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top);
  // The visible popup took activation and focus when it was made, and making the two children did
  // not move either.
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetFocus(), top);
  HeardLog().clear();
  SetFocus(a);
  EXPECT_EQ(SetFocus(b), a);
  ASSERT_EQ(Count(a, WM_KILLFOCUS), 1);
  ASSERT_EQ(Count(b, WM_SETFOCUS), 1);
  // The log also holds the first change, from top to a, so the window and the message are both
  // checked before wParam is compared.
  for (const Heard& h : HeardLog()) {
    if (h.hwnd == a && h.message == WM_KILLFOCUS) {
      EXPECT_EQ(reinterpret_cast<HWND>(h.wParam), b);
    }
    if (h.hwnd == b && h.message == WM_SETFOCUS) {
      EXPECT_EQ(reinterpret_cast<HWND>(h.wParam), a);
    }
  }
  // The focus does not pass to the parent or to a sibling; it becomes null.
  DestroyWindow(b);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(Input, KeysGoToTheFocusAndTranslateMakesCharacters) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND edit = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
  SetFocus(edit);
  HeardLog().clear();
  // Shift is held over 'B' and '1' only, so these give "B" and "!", while 'A' before it and '7'
  // after it give "a" and "7". Shift and Left make no character.
  struct Key {
    UINT vk;
    bool down;
  } keys[] = {{'A', true}, {'A', false}, {VK_SHIFT, true}, {'B', true}, {'1', true}, {VK_SHIFT, false},
              {'7', true}, {VK_BACK, true}, {VK_RETURN, true}, {VK_LEFT, true}};
  for (const Key& k : keys) core::InjectKey(k.vk, k.down);
  core::InjectChar(u'\u4E2D');
  MSG msg;
  std::u16string typed;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // Every key, with the release of Shift, is already queued by now. The state must still read as
    // down, because it follows the messages taken from the queue and not the injected input.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_SHIFT) {
      EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    }
    // The character arrives as a WM_CHAR of its own on a later turn of the loop, so it is
    // collected from msg and not from this call.
    TranslateMessage(&msg);
    if (msg.message == WM_CHAR) typed.push_back(static_cast<char16_t>(msg.wParam));
    DispatchMessage(&msg);
  }
  EXPECT_EQ(typed, std::u16string(u"aB!7\b\r\u4E2D"));
  // The presses are A, Shift, B, 1, 7, Backspace, Return and Left; the injected character adds no
  // key message.
  EXPECT_EQ(Count(edit, WM_KEYDOWN), 8);
  EXPECT_EQ(Count(edit, WM_KEYUP), 2);
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(Input, APressOnAnotherTopLevelWindowActivatesIt) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Make(WS_POPUP | WS_VISIBLE, 120, 0, 100, 100);
  EXPECT_EQ(GetActiveWindow(), b);
  HeardLog().clear();
  Tap(50, 50);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(GetActiveWindow(), a);
  ASSERT_GE(Count(a, WM_ACTIVATE), 1);
  EXPECT_EQ(Count(b, WM_ACTIVATE), 1);
  // Activation came before the press itself.
  std::vector<UINT> aMessages = MessagesOf(a);
  // The count above proves that WM_ACTIVATE is present, so activate is a real position. Both
  // iterators point into one vector, and comparing them compares the order of arrival.
  auto activate = std::find(aMessages.begin(), aMessages.end(), WM_ACTIVATE);
  auto down = std::find(aMessages.begin(), aMessages.end(), WM_LBUTTONDOWN);
  EXPECT_LT(activate, down);
  DestroyWindow(a);
  EXPECT_EQ(GetActiveWindow(), b);
}

}  // namespace
}  // namespace core_test

namespace core_test {
namespace {

class Activation : public CoreTest {};

TEST_F(Activation, FocusReturnsToTheChildThatHadItWhenTheWindowIsActiveAgain) {
  HWND main = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND edit = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main);
  SetFocus(edit);
  // Given with WS_POPUP, main becomes the owner and not the parent. The new window takes
  // activation and focus away from edit.
  HWND popup = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 50, 50, 50, 50, main);
  EXPECT_EQ(GetActiveWindow(), popup);
  EXPECT_EQ(GetFocus(), popup);
  // The focus must come back to edit and not to main itself, so the child that had it is
  // remembered while main is inactive.
  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), main);   // the owner takes the activation back
  EXPECT_EQ(GetFocus(), edit);
}

}  // namespace
}  // namespace core_test
