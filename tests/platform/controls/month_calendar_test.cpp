/*
 * Tests the month calendar by tapping computed day cells, pressing keys and sending MCM_ messages,
 * then reading back the selection, the month shown and the notifications. The fixture gives the
 * control its own minimum size and a fixed first weekday, which the cell arithmetic relies on. The
 * expected dates assume that the device's today is 17 March 2009. MCN_SELCHANGE accompanies a
 * selection moved by the user, while MCN_SELECT marks a day actually chosen by tap or Enter.
 */
#include "controls_test_support.h"
#include "tests/support/test_device.h"

namespace controls_test {
namespace {

using test_support::Time;

class MonthCalendarTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // Created without a size, because the control itself has to say how much room it needs; it is
    // moved to that size below.
    cal = CreateControl(MONTHCAL_CLASS, u"", WS_BORDER, 0, 0, 0, 0, 9999);
    RECT min{};
    ASSERT_TRUE(SendMessage(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min)));
    MoveWindow(cal, 10, 10, min.right, min.bottom, TRUE);
    // The message counts weekdays from Monday as 0, so 6 is Sunday. Another first day would shift
    // the column of each date the tests tap.
    SendMessage(cal, MCM_SETFIRSTDAYOFWEEK, 0, 6);   // Sunday first
    core::RunUntilIdle();
  }
  // Screen point of the day cell at (row, column) of the grid, from the
  // control's layout at 96 dpi: border 1, margin 2, title 20, weekday row 16,
  // cells 23 x 16.
  POINT Cell(int row, int column) const {
    RECT r{};
    GetWindowRect(cal, &r);
    // The last 11 and 8 lead to the middle of the cell. Row 3, column 2 gives left + 3 + 46 + 11 =
    // left + 60 and top + 39 + 48 + 8 = top + 95.
    return POINT{r.left + 1 + 2 + column * 23 + 11, r.top + 1 + 2 + 20 + 16 + row * 16 + 8};
  }
  void TapCell(int row, int column) {
    POINT p = Cell(row, column);
    Tap(p.x, p.y);
  }
  SYSTEMTIME Selected() const {
    SYSTEMTIME st{};
    SendMessage(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
    return st;
  }
  // MCM_GETMONTHRANGE returns the number of months in the range, here one. With GMR_VISIBLE the
  // neighbouring months' days in the grid do not count, so range[0] lies in the month on display.
  SYSTEMTIME Shown() const {
    SYSTEMTIME range[2]{};
    EXPECT_EQ(SendMessage(cal, MCM_GETMONTHRANGE, GMR_VISIBLE, reinterpret_cast<LPARAM>(range)), 1);
    return range[0];
  }
  HWND cal = nullptr;
};

TEST_F(MonthCalendarTest, MinimumSizeFitsASmallScreenAndScalesWithDpi) {
  RECT min{};
  SendMessage(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
  EXPECT_GE(min.right, 160);
  EXPECT_LE(min.right, 180);
  EXPECT_GE(min.bottom, 140);
  EXPECT_LE(min.bottom, 160);
  // Twice 96 dpi should double both sides; the tolerance of 4 pixels absorbs rounding.
  device::CurrentSettings().dpiX = device::CurrentSettings().dpiY = 192;
  RECT big{};
  SendMessage(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&big));
  EXPECT_NEAR(big.right, 2 * min.right, 4);
  EXPECT_NEAR(big.bottom, 2 * min.bottom, 4);
}

TEST_F(MonthCalendarTest, OpensOnTodayAndSetCurSelDoesNotNotify) {
  SYSTEMTIME sel = Selected();
  EXPECT_EQ(sel.wYear, 2009);
  EXPECT_EQ(sel.wMonth, 3);
  EXPECT_EQ(sel.wDay, 17);
  SYSTEMTIME d = Time(2008, 12, 25);
  EXPECT_TRUE(SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&d)));
  EXPECT_EQ(Shown().wMonth, 12);
  EXPECT_EQ(Selected().wDayOfWeek, 4) << "25 Dec 2008 was a Thursday";
  // 30 February does not exist, so the message must fail.
  SYSTEMTIME bad = Time(2009, 2, 30);
  EXPECT_FALSE(SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&bad)));
  EXPECT_TRUE(reports.empty());
}

TEST_F(MonthCalendarTest, TapOnADaySendsSelChangeAndSelectWithThatDay) {
  // March 2009 begins on a Sunday, so with Sunday first the grid starts with
  // a whole week of February: row 1 column 0 is 1 March.
  TapCell(3, 2);   // 17 March
  auto selects = Reports(WM_NOTIFY, MCN_SELECT);
  ASSERT_EQ(selects.size(), 1u);
  // The 17th was already selected when the calendar opened, yet tapping it still sends
  // MCN_SELCHANGE along with MCN_SELECT.
  EXPECT_EQ(Reports(WM_NOTIFY, MCN_SELCHANGE).size(), 1u);
  EXPECT_EQ(selects[0].id, 9999);
  EXPECT_EQ(selects[0].selStart.wYear, 2009);
  EXPECT_EQ(selects[0].selStart.wMonth, 3);
  EXPECT_EQ(selects[0].selStart.wDay, 17);
  EXPECT_EQ(selects[0].selStart.wDayOfWeek, 2);
  TapCell(1, 0);
  EXPECT_EQ(Reports(WM_NOTIFY, MCN_SELECT).back().selStart.wDay, 1);
}

TEST_F(MonthCalendarTest, TapOnAnotherMonthsDayMovesThere) {
  TapCell(0, 6);   // 28 February 2009
  EXPECT_EQ(Shown().wMonth, 2);
  SYSTEMTIME sel = Selected();
  EXPECT_EQ(sel.wMonth, 2);
  EXPECT_EQ(sel.wDay, 28);
  EXPECT_EQ(Reports(WM_NOTIFY, MCN_SELECT).size(), 1u);
}

TEST_F(MonthCalendarTest, DaysOutsideTheRangeCannotBeChosen) {
  SYSTEMTIME range[2] = {Time(2009, 3, 5), Time(2009, 3, 20)};
  EXPECT_TRUE(SendMessage(cal, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
  SYSTEMTIME got[2]{};
  // The result tells which limits are set, here both.
  EXPECT_EQ(SendMessage(cal, MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(got)), static_cast<LRESULT>(GDTR_MIN | GDTR_MAX));
  EXPECT_EQ(got[0].wDay, 5);
  EXPECT_EQ(got[1].wDay, 20);
  TapCell(1, 2);   // 3 March: before the range
  TapCell(4, 0);   // 22 March: after it
  TapCell(0, 6);   // 28 February
  EXPECT_TRUE(Reports(WM_NOTIFY, MCN_SELECT).empty());
  EXPECT_EQ(Shown().wMonth, 3);
  SYSTEMTIME outside = Time(2009, 4, 1);
  EXPECT_FALSE(SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&outside)));
  // The arrows do not leave the range either.
  RECT r{};
  GetWindowRect(cal, &r);
  Tap(r.left + 10, r.top + 12);   // previous month
  Tap(r.right - 10, r.top + 12);  // next month
  EXPECT_EQ(Shown().wMonth, 3);
  // Row 1 starts with the 1st, so row 2, column 3 is 1 + 7 + 3 = 11. This tap shows that the
  // limits still let days between them through.
  TapCell(2, 3);   // 11 March: inside
  EXPECT_EQ(Reports(WM_NOTIFY, MCN_SELECT).size(), 1u);
}

TEST_F(MonthCalendarTest, ArrowsChangeTheMonthWithoutChoosing) {
  RECT r{};
  GetWindowRect(cal, &r);
  // The arrows sit at the two ends of the title, which covers y from 3 to 23 below the top edge,
  // so 12 is well inside it.
  Tap(r.right - 10, r.top + 12);
  EXPECT_EQ(Shown().wMonth, 4);
  Tap(r.left + 10, r.top + 12);
  Tap(r.left + 10, r.top + 12);
  EXPECT_EQ(Shown().wMonth, 2);
  EXPECT_TRUE(Reports(WM_NOTIFY, MCN_SELECT).empty());
}

TEST_F(MonthCalendarTest, KeysMoveTheSelection) {
  SetFocus(cal);
  Key(VK_RIGHT);
  EXPECT_EQ(Selected().wDay, 18);
  Key(VK_DOWN);
  EXPECT_EQ(Selected().wDay, 25);
  Key(VK_DOWN);
  EXPECT_EQ(Selected().wMonth, 4);
  EXPECT_EQ(Shown().wMonth, 4);
  // Right goes from 17 to 18, Down adds a week to reach 25, and the next Down crosses into 1 April
  // and takes the view along. Each move reports a change, but nothing counts as chosen until
  // Enter.
  EXPECT_EQ(Reports(WM_NOTIFY, MCN_SELCHANGE).size(), 3u);
  EXPECT_TRUE(Reports(WM_NOTIFY, MCN_SELECT).empty());
  Key(VK_RETURN);
  EXPECT_EQ(Reports(WM_NOTIFY, MCN_SELECT).size(), 1u);
}

TEST_F(MonthCalendarTest, ParentDestroyingTheCalendarOnSelectIsSafe) {
  // This parent destroys the calendar from inside the MCN_SELECT notification. Control then
  // returns to the calendar's own code with its window already gone, so that code must not use the
  // window's state afterwards.
  struct Destroyer {
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
      // The message is tested first because lParam points to an NMHDR only for WM_NOTIFY.
      if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == MCN_SELECT)
        DestroyWindow(reinterpret_cast<NMHDR*>(lParam)->hwndFrom);
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
  };
  WNDCLASS wc;
  wc.lpfnWndProc = Destroyer::Proc;
  wc.lpszClassName = u"DestroyingParent";
  RegisterClass(&wc);
  HWND host = CreateWindowEx(0, u"DestroyingParent", u"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 200, Parent(), nullptr, nullptr, nullptr);
  HWND picker = CreateControl(MONTHCAL_CLASS, u"", WS_BORDER, 0, 0, 170, 152, 9999, host);
  RECT r{};
  GetWindowRect(picker, &r);
  // The same sum as Cell(3, 2), written out because Cell() measures cal and not this second
  // calendar.
  Tap(r.left + 1 + 2 + 2 * 23 + 11, r.top + 1 + 2 + 20 + 16 + 3 * 16 + 8);
  EXPECT_FALSE(IsWindow(picker));
}

TEST_F(MonthCalendarTest, TodayIsFramedAndTheSelectionHighlighted) {
  SYSTEMTIME d = Time(2009, 3, 10);
  // Moves the selection away from today, so that the frame and the highlight are found in
  // different cells.
  SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&d));
  core::RunUntilIdle();
  POINT today = Cell(3, 2);     // 17 March
  POINT selected = Cell(2, 2);  // 10 March
  // A cell's middle is 11 pixels from its left side, so 10 pixels back is the column where the
  // frame's edge runs.
  EXPECT_EQ(ScreenPixel(today.x - 10, today.y), RGB(204, 0, 0)) << "left edge of today's frame";
  EXPECT_NE(ScreenPixel(selected.x - 9, selected.y), RGB(255, 255, 255)) << "selection background";
  SYSTEMTIME t{};
  SendMessage(cal, MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(&t));
  EXPECT_EQ(t.wDay, 17);
}

}  // namespace
}  // namespace controls_test
