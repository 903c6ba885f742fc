// A dialog taller than the work area scrolls: its scroll bar's arrows step,
// the track pages, the thumb follows a drag; Tab brings the focused control
// into view; a dialog that fits shows no bar. A message box too tall for the
// screen takes the screen's whole width.
#include <string>

#include "controls_test_support.h"
#include "platform/controls/dialog_manager.h"

namespace controls_test {
namespace {

constexpr int kFirstEdit = 1001;
constexpr int kMiddleButton = 1002;
constexpr int kLastEdit = 1003;

res::DialogItem Item(const char16_t* cls, const char16_t* text, UINT id, SHORT y, SHORT cy, DWORD style) {
  res::DialogItem i;
  i.className = cls;
  i.text = text;
  i.id = id;
  i.x = 8;
  i.y = y;
  i.cx = 80;
  i.cy = cy;
  i.style = style;
  return i;
}

// Controls down to twice the height of the 240 x 320 work area.
res::Dialog TallTemplate(SHORT lastY = 300) {
  res::Dialog d;
  d.style = WS_POPUP | WS_CAPTION;
  d.caption = u"Tall";
  d.cx = 150;
  d.cy = static_cast<SHORT>(lastY + 40);
  d.items = {
      Item(u"EDIT", u"first", kFirstEdit, 8, 12, WS_BORDER | WS_TABSTOP | WS_GROUP),
      Item(u"BUTTON", u"Middle", kMiddleButton, static_cast<SHORT>(lastY / 2), 14, BS_PUSHBUTTON | WS_TABSTOP),
      Item(u"STATIC", u"label", 0xFFFF, static_cast<SHORT>(lastY - 14), 10, SS_LEFT),
      Item(u"EDIT", u"last", kLastEdit, lastY, 12, WS_BORDER | WS_TABSTOP),
  };
  return d;
}

INT_PTR PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

HWND ScrollBarOf(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    WCHAR name[32] = {};
    GetClassName(child, name, 32);
    if (std::u16string(name) == u"ScrollBar" && IsWindowVisible(child)) return child;
  }
  return nullptr;
}

RECT ScreenRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

bool WhollyInside(HWND control, HWND dialog) {
  RECT c = ScreenRect(control), d = ScreenRect(dialog);
  return c.top >= d.top && c.bottom <= d.bottom;
}

class DialogScrollingTest : public ControlsTest {
 protected:
  HWND Open(const res::Dialog& t) {
    HWND dialog = controls::CreateDialogFromTemplate(t, Parent(), PlainProc, 0);
    if (dialog) {
      ShowWindow(dialog, SW_SHOW);
      core::RunUntilIdle();
    }
    return dialog;
  }
};

TEST_F(DialogScrollingTest, ADialogThatFitsHasNoScrollBar) {
  HWND dialog = Open(TallTemplate(100));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ScrollBarOf(dialog), nullptr);
  DestroyWindow(dialog);
}

TEST_F(DialogScrollingTest, ArrowsTrackAndThumbMoveTheControls) {
  HWND dialog = Open(TallTemplate());
  ASSERT_NE(dialog, nullptr);
  HWND bar = ScrollBarOf(dialog);
  ASSERT_NE(bar, nullptr);
  const RECT b = ScreenRect(bar);
  const RECT d = ScreenRect(dialog);
  EXPECT_EQ(b.right, d.right);
  EXPECT_EQ(b.top, d.top);
  EXPECT_EQ(b.bottom, d.bottom);
  const int side = b.right - b.left;   // the arrow buttons are square
  const int x = (b.left + b.right) / 2;
  HWND first = GetDlgItem(dialog, kFirstEdit);
  HWND last = GetDlgItem(dialog, kLastEdit);
  const LONG top0 = ScreenRect(first).top;
  EXPECT_FALSE(WhollyInside(last, dialog));

  Tap(x, b.bottom - side / 2);   // the down arrow: one step
  EXPECT_EQ(ScreenRect(first).top, top0 - 16);
  Tap(x, b.top + side / 2);      // the up arrow: back
  EXPECT_EQ(ScreenRect(first).top, top0);

  Tap(x, b.bottom - side - 2);   // the track below the thumb: a page
  const LONG paged = ScreenRect(first).top;
  EXPECT_LT(paged, top0 - 16);
  Tap(x, b.top + side + 1);      // the track above the thumb: back to the top
  EXPECT_EQ(ScreenRect(first).top, top0);

  // The thumb starts at the track's top; dragged to the track's end it shows the last control.
  Down(x, b.top + side + 2);
  Move(x, b.top + side + 12);
  const LONG partway = ScreenRect(first).top;
  EXPECT_LT(partway, top0);
  Move(x, b.bottom - 1);
  Up(x, b.bottom - 1);
  EXPECT_TRUE(WhollyInside(last, dialog));
  EXPECT_LT(ScreenRect(first).top, partway);
  EXPECT_NE(GetFocus(), bar) << "the bar never takes the focus";
  DestroyWindow(dialog);
}

TEST_F(DialogScrollingTest, TabBringsTheFocusedControlIntoView) {
  std::vector<std::pair<int, bool>> seen;   // focused id, wholly in view
  auto record = [&] {
    frontEnd.steps.push_back([&] {
      HWND dialog = FindWindow(u"Dialog", u"Tall");
      HWND focus = GetFocus();
      seen.push_back({GetDlgCtrlID(focus), dialog && focus && WhollyInside(focus, dialog)});
    });
  };
  record();
  for (int i = 0; i < 3; ++i) {
    ScriptKey(VK_TAB);
    record();
  }
  ScriptKey(VK_ESCAPE);
  HWND dialog = controls::CreateDialogFromTemplate(TallTemplate(), Parent(), PlainProc, 0);
  ASSERT_NE(dialog, nullptr);
  controls::RunModalDialog(dialog, Parent(), IDCANCEL);
  const std::vector<std::pair<int, bool>> want = {
      {kFirstEdit, true}, {kMiddleButton, true}, {kLastEdit, true}, {kFirstEdit, true}};
  EXPECT_EQ(seen, want);
}

TEST_F(DialogScrollingTest, AMessageBoxTooTallForTheScreenTakesItsWholeWidth) {
  std::u16string text;
  for (int i = 0; i < 60; ++i) text += u"A long message about dates. ";
  RECT box{}, ok{};
  frontEnd.steps.push_back([&] {
    HWND b = FindWindow(u"Dialog", u"Long");
    GetWindowRect(b, &box);
    GetWindowRect(GetDlgItem(b, IDOK), &ok);
  });
  ScriptKey(VK_RETURN);
  EXPECT_EQ(MessageBox(Parent(), text.c_str(), u"Long", MB_OK), IDOK);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 240);
  EXPECT_GE(box.top, 0);
  EXPECT_LE(box.bottom, 320);
  EXPECT_GE(ok.top, box.top);
  EXPECT_LE(ok.bottom, box.bottom);
}

}  // namespace
}  // namespace controls_test
