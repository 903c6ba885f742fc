/*
 * Exercises list boxes through LB_ messages, keys, taps and a held scroll arrow, and checks lines,
 * selection, scroll position and LBN_SELCHANGE reports. Lines are added by message, Line() reads
 * them back, and LinePoint() turns a line's index into a screen point for Tap(). A recurring rule
 * is that LBN_SELCHANGE follows the user's choice, not a selection set by message or a scroll.
 * Time-dependent scrolling runs on a clock that the test advances itself.
 */
#include "controls_test_support.h"
#include "platform/kernel/services.h"

namespace controls_test {
namespace {

using ListBoxTest = ControlsTest;

constexpr DWORD kListStyle = LBS_NOTIFY | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;

// LB_GETTEXT is given no buffer size, so a line read here must fit in 128 characters with its
// terminator. The length it returns has to match LB_GETTEXTLEN.
std::u16string Line(HWND list, int i) {
  WCHAR buffer[128] = {};
  LRESULT n = SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
  EXPECT_EQ(n, SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
  return std::u16string(buffer);
}

// Screen point of the middle of line i (the list scrolled to the top).
POINT LinePoint(HWND list, int i) {
  RECT r{};
  GetWindowRect(list, &r);
  int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  int top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
  return POINT{r.left + 20, r.top + 1 + (i - top) * h + h / 2};
}

TEST_F(ListBoxTest, KeepsInsertionOrderUnlessSorted) {
  HWND list = CreateControl(WC_LISTBOX, u"", kListStyle, 10, 10, 150, 100, 1000);
  for (const char16_t* s : {u"3/1/2009", u"1/5/2009", u"2/2/2009"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"first"));
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(Line(list, 0), u"first");
  EXPECT_EQ(Line(list, 1), u"3/1/2009");
  EXPECT_EQ(Line(list, 2), u"1/5/2009");
  EXPECT_EQ(Line(list, 3), u"2/2/2009");

  HWND sorted = CreateControl(WC_LISTBOX, u"", kListStyle | LBS_SORT, 10, 120, 150, 60, 1001);
  for (const char16_t* s : {u"pear", u"Apple", u"fig"}) SendMessage(sorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // The strings were added as pear, Apple, fig; with LBS_SORT, LB_ADDSTRING picks the position
  // itself instead of appending.
  EXPECT_EQ(Line(sorted, 0), u"Apple");
  EXPECT_EQ(Line(sorted, 1), u"fig");
  EXPECT_EQ(Line(sorted, 2), u"pear");
}

TEST_F(ListBoxTest, SetCurSelNeverNotifiesButATapDoes) {
  HWND list = CreateControl(WC_LISTBOX, u"", kListStyle, 10, 10, 150, 100, 1000);
  for (const char16_t* s : {u"a", u"b", u"c"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  // This has to be checked before the tap, so that the single report counted afterwards is known
  // to come from the tap.
  EXPECT_TRUE(Reports(WM_COMMAND, LBN_SELCHANGE).empty());
  POINT p = LinePoint(list, 2);
  Tap(p.x, p.y);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  auto changes = Reports(WM_COMMAND, LBN_SELCHANGE);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].id, 1000);
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndNotify) {
  HWND list = CreateControl(WC_LISTBOX, u"", kListStyle, 10, 10, 150, 100, 1000);
  for (const char16_t* s : {u"a", u"b", u"c"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(list, LB_SETCURSEL, 0, 0);
  SetFocus(list);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_DOWN);   // already at the end: no change, no report
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Reports(WM_COMMAND, LBN_SELCHANGE).size(), 2u);
  Key(VK_UP);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
}

// A focused list without lines still shows the focus mark, where its first
// line would be; it goes when the focus does.
TEST_F(ListBoxTest, AnEmptyFocusedListShowsTheFocusMark) {
  HWND list = CreateControl(WC_LISTBOX, u"", kListStyle, 10, 10, 150, 100, 1000);
  HWND other = CreateControl(WC_BUTTON, u"Add", BS_PUSHBUTTON | WS_TABSTOP, 10, 120, 80, 24, 1001);
  RECT r{};
  GetWindowRect(list, &r);
  // Counts the pixels that are not white in the row just inside the top border, 59 of them from
  // left + 1 to left + 59. A dotted mark colours only part of that row, so the test asks for more
  // than 10 instead of an exact number.
  auto marked = [&] {
    int ink = 0;
    for (int x = r.left + 1; x < r.left + 60; ++x) ink += ScreenPixel(x, r.top + 1) != RGB(255, 255, 255);
    return ink;
  };
  SetFocus(list);
  Key(VK_DOWN);   // lets the device paint
  EXPECT_GT(marked(), 10) << "the dotted mark along the first line's top";
  SetFocus(other);
  Key(VK_DOWN);
  EXPECT_EQ(marked(), 0);
}

TEST_F(ListBoxTest, WithoutNotifyStyleNothingIsReported) {
  HWND list = CreateControl(WC_LISTBOX, u"", WS_BORDER, 10, 10, 150, 100, 1000);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"a"));
  POINT p = LinePoint(list, 0);
  Tap(p.x, p.y);
  // The tap still selects the line; it is only the report to the parent that needs LBS_NOTIFY.
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(Reports(WM_COMMAND, LBN_SELCHANGE).empty());
}

TEST_F(ListBoxTest, DeletingLinesKeepsTheSelectionOnItsLine) {
  HWND list = CreateControl(WC_LISTBOX, u"", kListStyle, 10, 10, 150, 100, 1000);
  for (const char16_t* s : {u"a", u"b", u"c", u"d"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(list, LB_SETCURSEL, 2, 0);
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1) << "still on \"c\"";
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 1, 0), 2);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR) << "the selected line is gone";
  // Only "b" and "d" remain, so indexes 7 and 5 are out of range and each call must answer LB_ERR.
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 7, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 5, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 5, 0), LB_ERR);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, ScrollBarArrowsScrollAndSelectionScrollsIntoView) {
  HWND list = CreateControl(WC_LISTBOX, u"", kListStyle, 10, 10, 150, 60, 1000);
  for (int i = 0; i < 20; ++i) {
    // Makes "line A" to "line T". Twenty lines are far more than a list 60 pixels high can show,
    // so there is something to scroll.
    std::u16string s = u"line " + std::u16string(1, static_cast<char16_t>(u'A' + i));
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  }
  RECT r{};
  GetWindowRect(list, &r);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
  Tap(r.right - 4, r.bottom - 4);   // the down arrow
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
  Tap(r.right - 4, r.top + 4);      // the up arrow
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
  EXPECT_TRUE(Reports(WM_COMMAND, LBN_SELCHANGE).empty()) << "scrolling is not choosing";
  Down(r.right - 4, r.bottom - 4);   // held: repeats after a delay
  // The press itself scrolls to 1, and each of the three advances brings one repeat, ending at 4.
  // The first advance is longer because the repeat starts only after a delay. Running until idle
  // after each one lets the due repeat be handled before the clock moves on.
  for (DWORD ms : {400u, 100u, 100u}) {
    kernel::AdvanceClock(ms);
    core::RunUntilIdle();
  }
  Up(r.right - 4, r.bottom - 4);
  int held = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
  EXPECT_EQ(held, 4) << "one step on the press and three repeats";
  // A full second would be time for several more repeats if the release had left the timer
  // running.
  kernel::AdvanceClock(1000);
  core::RunUntilIdle();
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), held) << "releasing stops the repeat";
  SendMessage(list, LB_SETCURSEL, 19, 0);
  int top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
  EXPECT_GT(top, 0);
  EXPECT_LE(top, 19);
  SendMessage(list, LB_SETTOPINDEX, 0, 0);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
}

}  // namespace
}  // namespace controls_test
