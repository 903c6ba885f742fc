// The month-calendar control (SysMonthCal32): one month as a title with the
// month name and year between previous/next arrows, a row of weekday
// initials, a 6 x 7 grid of days (days of the neighbouring months in grey),
// today framed, and a "Today: m/d/yyyy" line at the bottom (not with
// MCS_NOTODAY). English names: the control belongs to the platform.
//
// A tap on a day selects it and sends MCN_SELCHANGE then MCN_SELECT; a day
// of the previous or next month also moves the display there. Keys move the
// selection (MCN_SELCHANGE only; Enter sends MCN_SELECT for the selected
// day). Days outside the range set with MCM_SETRANGE are grey, taps on them
// are ignored and the arrows do not go to months wholly outside the range.
// MCM_SETCURSEL never notifies.
//
// FIXME: one month and one selected day only (MCS_MULTISELECT and
// MCS_DAYSTATE are ignored); MCM_SETCOLOR is not kept.
#include <algorithm>
#include <optional>
#include <string>

#include "platform/api/kernel.h"
#include "platform/api/scoped_select.h"
#include "platform/controls/calendar_math.h"
#include "platform/controls/control_classes.h"
#include "platform/controls/control_common.h"
#include "platform/controls/control_skeleton.h"
#include "platform/controls/device_texts.h"
#include "platform/controls/dialog_manager.h"
#include "platform/controls/look.h"

namespace controls {
namespace {

// The selection and the month shown are separate: the title arrows change year and month and leave
// the selection where it was, possibly out of view.
struct MonthCalendar {
  CivilDate selection;
  int year = 1970;   // the month shown
  int month = 1;
  std::optional<CivilDate> today;   // set by MCM_SETTODAY; else the clock
  std::optional<CivilDate> minDate;
  std::optional<CivilDate> maxDate;
  int firstDay = 6;   // the locale's numbering: 0 Monday .. 6 Sunday
  // Kept as WM_SETFONT gave it and not deleted here; the bold font below is created by the first
  // Paint that finds none and lives until Destroying.
  HFONT font = nullptr;
  HFONT boldFont = nullptr;   // owned
};

// The hooks that ControlSkeleton is instantiated with at the end of the file. They are static
// because the state of each control is in the record passed to them.
struct MonthCalendarControl {
  using Record = MonthCalendar;
  static void Created(HWND hwnd, MonthCalendar& m, const CREATESTRUCT*);
  static void Destroying(HWND, MonthCalendar& m) {
    if (m.boldFont) DeleteObject(m.boldFont);
    m.boldFont = nullptr;
  }
  static void Paint(HWND hwnd, MonthCalendar& m);
  static LRESULT Message(HWND hwnd, MonthCalendar& m, UINT message, WPARAM wParam, LPARAM lParam);
};


// Geometry in 96-dpi pixels, scaled.
struct Metrics {
  // Paint, Tap and MCM_GETMINREQRECT each build their own Metrics, so a size changed here changes
  // the drawing, the hit test and the reported minimum together.
  int margin = look::Scale(2);
  int cellWidth = look::Scale(23);
  int cellHeight = look::Scale(16);
  int titleHeight = look::Scale(20);
  int weekHeight = look::Scale(16);
  int todayHeight = look::Scale(16);
};

// The clock is read at each call, so a paint after midnight frames the new day unless MCM_SETTODAY
// has fixed one.
CivilDate Today(const MonthCalendar& m) {
  if (m.today) return *m.today;
  SYSTEMTIME now;
  GetLocalTime(&now);
  return CivilFromSystemTime(now);
}

// Numbers months in one unbroken sequence, so they can be compared and subtracted across years:
// December 2023 is 24287 and January 2024 is 24288.
int MonthIndex(int year, int month) { return year * 12 + month - 1; }

// Both limits are inclusive, and a limit that is not set leaves that side open.
bool InRange(const MonthCalendar& m, const CivilDate& d) {
  long s = SerialFromCivil(d);
  if (m.minDate && s < SerialFromCivil(*m.minDate)) return false;
  if (m.maxDate && s > SerialFromCivil(*m.maxDate)) return false;
  return true;
}

// Compares whole months, not days: with a minimum of 15 March, March can still be shown and its
// first 14 days are greyed by InRange. The year limits hold even when no range is set.
bool CanShowMonth(const MonthCalendar& m, int year, int month) {
  int index = MonthIndex(year, month);
  if (m.minDate && index < MonthIndex(m.minDate->year, m.minDate->month)) return false;
  if (m.maxDate && index > MonthIndex(m.maxDate->year, m.maxDate->month)) return false;
  return year >= 1601 && year <= 9999;
}

// Sunday-based weekday number of the locale's first day of the week.
int FirstWeekday(const MonthCalendar& m) { return (m.firstDay + 1) % 7; }

// The serial day of the first grid cell: always at least one day of the
// previous month, as the device's calendar shows it.
long GridStart(const MonthCalendar& m) {
  // The lead is the number of days from the start of the week to the 1st; adding 7 keeps the
  // remainder from going negative. With weeks from Monday (1) and a 1st on Sunday (0) it is (0 - 1
  // + 7) % 7 = 6. A lead of 0 becomes 7, and even then a month of 31 days ends at cell 38 of the
  // 42.
  CivilDate first{m.year, m.month, 1};
  int lead = (WeekdayOf(first) - FirstWeekday(m) + 7) % 7;
  if (lead == 0) lead = 7;
  return SerialFromCivil(first) - lead;
}

// Client coordinates. Paint draws by these rectangles and Tap tests against them, so what is
// touched is what was drawn.
struct Layout {
  Rect title, prev, next, week, grid, todayLine;
};

// Centres the calendar across the window but keeps at least the margin at the left, so a window
// that is too narrow loses the right-hand columns. The arrows are squares inside the ends of the
// title. The today line is laid out even with MCS_NOTODAY; callers check the style before using
// it.
Layout LayOut(HWND hwnd, const Metrics& k) {
  Rect client = ClientRect(hwnd);
  int width = 7 * k.cellWidth;
  int left = client.left + std::max(k.margin, (client.Width() - width) / 2);
  Layout l;
  l.title = Rect(left, client.top + k.margin, left + width, client.top + k.margin + k.titleHeight);
  l.prev = Rect(l.title.left, l.title.top, l.title.left + k.titleHeight, l.title.bottom);
  l.next = Rect(l.title.right - k.titleHeight, l.title.top, l.title.right, l.title.bottom);
  l.week = Rect(left, l.title.bottom, left + width, l.title.bottom + k.weekHeight);
  l.grid = Rect(left, l.week.bottom, left + width, l.week.bottom + 6 * k.cellHeight);
  l.todayLine = Rect(left, l.grid.bottom, left + width, l.grid.bottom + k.todayHeight);
  return l;
}

// Builds the digits from the last to the first, each put in front: 31 gives "1", then "31". The
// loop runs before it tests, so 0 gives "0" and not an empty text.
std::u16string Number(int v) {
  std::u16string s;
  do {
    s.insert(s.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v > 0);
  return s;
}

// Paints back to front: background, title, weekdays, days, today line. Within a day the highlight
// comes first, then the number, then the today frame, so a selected today shows all three.
void MonthCalendarControl::Paint(HWND hwnd, MonthCalendar& m) {
  PaintScope paint(hwnd, m.font);
  HDC dc = paint.dc();
  if (!dc) return;
  Metrics k;
  Layout l = LayOut(hwnd, k);
  bool disabled = !IsWindowEnabled(hwnd);
  look::FillSolid(dc, ClientRect(hwnd), look::WindowColor());

  // Title: month and year in bold between the arrows.
  if (!m.boldFont) m.boldFont = CreatePointFont(u"MS Shell Dlg", 8, true);
  // Month names are consecutive device texts, so month 3 is kTextMonthFirst + 2.
  std::u16string title = DeviceTextWith(kTextMonthTitle, DeviceText(kTextMonthFirst + static_cast<UINT>(m.month - 1)),
                                        Number(m.year));
  {
    ScopedSelectObject selectFont(dc, m.boldFont);
    look::DrawLabel(dc, title, l.title, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                    disabled ? look::GrayTextColor() : look::TextColor());
  }
  CivilDate prevMonth = AddMonths({m.year, m.month, 1}, -1);
  CivilDate nextMonth = AddMonths({m.year, m.month, 1}, 1);
  // The same test that Show makes, so an arrow is grey when a tap on it could not change the
  // month.
  bool canPrev = CanShowMonth(m, prevMonth.year, prevMonth.month);
  bool canNext = CanShowMonth(m, nextMonth.year, nextMonth.month);
  look::DrawArrow(dc, l.prev.Inflated(-look::Scale(3), -look::Scale(3)), look::Arrow::Left,
                  canPrev && !disabled ? look::HighlightColor() : look::GrayTextColor());
  look::DrawArrow(dc, l.next.Inflated(-look::Scale(3), -look::Scale(3)), look::Arrow::Right,
                  canNext && !disabled ? look::HighlightColor() : look::GrayTextColor());

  // Weekday initials and the line under them.
  for (int c = 0; c < 7; ++c) {
    // The last pixel row of the strip is left free for the line drawn below.
    Rect cell(l.week.left + c * k.cellWidth, l.week.top, l.week.left + (c + 1) * k.cellWidth, l.week.bottom - 1);
    // The column's weekday wraps around at 7: with weeks from Monday, column 6 is (1 + 6) % 7 = 0,
    // Sunday.
    look::DrawLabel(dc, DeviceText(kTextWeekdayFirst + static_cast<UINT>((FirstWeekday(m) + c) % 7)), cell,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE, look::TextColor());
  }
  look::HorizontalLine(dc, l.week.left, l.week.right, l.week.bottom - 1, look::FrameColor());

  // The days.
  CivilDate today = Today(m);
  bool circleToday = !(StyleOf(hwnd) & MCS_NOTODAYCIRCLE);
  long start = GridStart(m);
  for (int i = 0; i < 42; ++i) {
    CivilDate d = CivilFromSerial(start + i);
    Rect cell(l.grid.left + (i % 7) * k.cellWidth, l.grid.top + (i / 7) * k.cellHeight,
              l.grid.left + (i % 7 + 1) * k.cellWidth, l.grid.top + (i / 7 + 1) * k.cellHeight);
    // Comparing the month without the year is enough, as 42 days cannot reach the same month of
    // another year.
    bool otherMonth = d.month != m.month;
    bool usable = InRange(m, d) && !disabled;
    COLORREF ink = otherMonth || !usable ? look::GrayTextColor() : look::TextColor();
    // A selected day that shows up as a grey day of a neighbouring month is not highlighted; its
    // highlight appears once its own month is shown.
    if (d == m.selection && !otherMonth) {
      look::FillSolid(dc, cell.Inflated(-1, 0), look::HighlightColor());
      ink = look::HighlightTextColor();
    }
    look::DrawLabel(dc, Number(d.day), cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE, ink);
    if (d == today && circleToday) look::Frame(dc, cell.Inflated(-1, 0), RGB(204, 0, 0));
  }

  if (!(StyleOf(hwnd) & MCS_NOTODAY)) {
    std::u16string line = DeviceText(kTextTodayLabel) + u" " + ShortDateText(today.year, today.month, today.day);
    // A small sample of the frame used in the grid. Its space is kept with MCS_NOTODAYCIRCLE too,
    // so the text does not move.
    Rect mark(l.todayLine.left + look::Scale(4), l.todayLine.top + look::Scale(3), l.todayLine.left + look::Scale(16),
              l.todayLine.bottom - look::Scale(3));
    if (circleToday) look::Frame(dc, mark, RGB(204, 0, 0));
    ScopedSelectObject selectFont(dc, m.boldFont);
    look::DrawLabel(dc, line, Rect(mark.right + look::Scale(4), l.todayLine.top, l.todayLine.right, l.todayLine.bottom),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE, look::TextColor());
  }
}

// Changes the month shown and nothing else. It returns without repainting when the month is not
// allowed or is already shown, so a caller that has changed the selection must invalidate the
// window itself.
void Show(HWND hwnd, MonthCalendar& m, int year, int month) {
  if (!CanShowMonth(m, year, month)) return;
  if (m.year == year && m.month == month) return;
  m.year = year;
  m.month = month;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Reports the selection as it is at the moment of the call; start and end are equal because one
// day is selected.
void Notify(HWND hwnd, const MonthCalendar& m, UINT code) {
  NMSELCHANGE nm;
  nm.stSelStart = SystemTimeFromCivil(m.selection);
  nm.stSelEnd = nm.stSelStart;
  NotifyParent(hwnd, &nm.nmhdr, code);
}

// A user's choice of a day: select it, show its month, tell the parent.
void Choose(HWND hwnd, MonthCalendar& m, const CivilDate& d, bool select) {
  // A day outside the range changes nothing and sends nothing.
  if (!InRange(m, d)) return;
  m.selection = d;
  Show(hwnd, m, d.year, d.month);
  InvalidateRect(hwnd, nullptr, FALSE);
  // Sent after the selection and month are stored, so a parent that asks for MCM_GETCURSEL while
  // handling it gets the new day.
  Notify(hwnd, m, MCN_SELCHANGE);
  // The parent may destroy the control while handling the first notification; the second is then
  // dropped. If it moved the selection instead, MCN_SELECT carries the moved one.
  if (select && IsWindow(hwnd)) Notify(hwnd, m, MCN_SELECT);
}

void Tap(HWND hwnd, MonthCalendar& m, gdi::Point p) {
  Metrics k;
  Layout l = LayOut(hwnd, k);
  if (l.prev.Contains(p)) {
    CivilDate to = AddMonths({m.year, m.month, 1}, -1);
    Show(hwnd, m, to.year, to.month);
  } else if (l.next.Contains(p)) {
    CivilDate to = AddMonths({m.year, m.month, 1}, 1);
    Show(hwnd, m, to.year, to.month);
  } else if (l.grid.Contains(p)) {
    // Row times 7 plus column, where the division by cellHeight must come before the
    // multiplication. With cells of 23 x 16, a point 50 right and 20 down from the grid's corner
    // is row 1, column 2, so index 9.
    int index = (p.y - l.grid.top) / k.cellHeight * 7 + (p.x - l.grid.left) / k.cellWidth;
    // Counts from the same GridStart as Paint; the day is worked out before Choose can switch the
    // month and with it the grid.
    Choose(hwnd, m, CivilFromSerial(GridStart(m) + index), true);
  } else if (l.todayLine.Contains(p) && !(StyleOf(hwnd) & MCS_NOTODAY)) {
    Choose(hwnd, m, Today(m), true);
  }
}

// Works out a candidate day and leaves the decision to Choose. A step that lands outside the range
// is therefore refused as a whole, not shortened to the nearest allowed day.
void KeyDown(HWND hwnd, MonthCalendar& m, UINT key) {
  CivilDate d = m.selection;
  long s = SerialFromCivil(d);
  switch (key) {
    case VK_LEFT: d = CivilFromSerial(s - 1); break;
    case VK_RIGHT: d = CivilFromSerial(s + 1); break;
    case VK_UP: d = CivilFromSerial(s - 7); break;
    case VK_DOWN: d = CivilFromSerial(s + 7); break;
    case VK_PRIOR: d = AddMonths(d, -1); break;
    case VK_NEXT: d = AddMonths(d, 1); break;
    case VK_HOME: d.day = 1; break;
    case VK_END: d.day = DaysInMonth(d.year, d.month); break;
    case VK_RETURN:
      Notify(hwnd, m, MCN_SELECT);
      return;
    default: return;
  }
  // A key that leads to the same day, such as Home on the 1st, sends no notification.
  if (!(d == m.selection)) Choose(hwnd, m, d, false);
}

// Reads entry index of the SYSTEMTIME array at lParam. A null pointer or an invalid date gives
// false and leaves *out untouched, so callers can keep their old value.
bool ReadDate(LPARAM lParam, int index, CivilDate* out) {
  auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
  if (!st) return false;
  CivilDate d = CivilFromSystemTime(st[index]);
  if (!IsValidCivil(d)) return false;
  *out = d;
  return true;
}

void MonthCalendarControl::Created(HWND, MonthCalendar& m, const CREATESTRUCT*) {
  CivilDate today = Today(m);
  m.selection = today;
  m.year = today.year;
  m.month = today.month;
  // The locale gives the day as a text digit in the same numbering as firstDay. If the call fails
  // or the digit is not 0 to 6, the default of Sunday stays.
  WCHAR first[4] = {};
  if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, first, 4) > 0 && first[0] >= u'0' && first[0] <= u'6')
    m.firstDay = first[0] - u'0';
}

LRESULT MonthCalendarControl::Message(HWND hwnd, MonthCalendar& m, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // Taking the focus runs other windows' handlers, which may destroy this one, hence the check
      // before the tap is handled.
      if (IsWindow(hwnd)) Tap(hwnd, m, gdi::Point(PointFromLParam(lParam)));
      return 0;
    case WM_KEYDOWN:
      KeyDown(hwnd, m, static_cast<UINT>(wParam));
      return 0;
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move between its controls and KeyDown
      // would not see them.
      return DLGC_WANTARROWS;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETFONT:
      m.font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(static_cast<DWORD_PTR>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(m.font);
    case MCM_GETCURSEL: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!st) return FALSE;
      *st = SystemTimeFromCivil(m.selection);
      return TRUE;
    }
    case MCM_SETCURSEL: {
      CivilDate d;
      if (!ReadDate(lParam, 0, &d) || !InRange(m, d)) return FALSE;
      // Sets the day directly, not through Choose, which would notify. A parent can thus send this
      // message from its own MCN_SELCHANGE handler without starting a loop.
      m.selection = d;
      Show(hwnd, m, d.year, d.month);
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case MCM_GETMINREQRECT: {
      auto* rc = reinterpret_cast<RECT*>(lParam);
      if (!rc) return FALSE;
      Metrics k;
      int border = (StyleOf(hwnd) & WS_BORDER) ? 2 * GetSystemMetrics(SM_CXBORDER) : 0;
      // Unscaled, the size is 7 * 23 + 2 * 2 = 165 wide and 2 * 2 + 20 + 16 + 6 * 16 + 16 = 152
      // high, with 16 less in height under MCS_NOTODAY. The border counts both sides.
      int height = 2 * k.margin + k.titleHeight + k.weekHeight + 6 * k.cellHeight +
                   ((StyleOf(hwnd) & MCS_NOTODAY) ? 0 : k.todayHeight);
      *rc = RECT{0, 0, 7 * k.cellWidth + 2 * k.margin + border, height + border};
      return TRUE;
    }
    case MCM_SETTODAY: {
      CivilDate d;
      // Null goes back to the clock; an invalid date leaves the earlier setting in force.
      if (lParam == 0) m.today.reset();
      else if (ReadDate(lParam, 0, &d)) m.today = d;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case MCM_GETTODAY: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!st) return FALSE;
      *st = SystemTimeFromCivil(Today(m));
      return TRUE;
    }
    case MCM_SETRANGE: {
      CivilDate d;
      // Each call replaces the whole range: a limit whose flag is missing, or whose date is
      // invalid, ends up open.
      m.minDate.reset();
      m.maxDate.reset();
      if ((wParam & GDTR_MIN) && ReadDate(lParam, 0, &d)) m.minDate = d;
      if ((wParam & GDTR_MAX) && ReadDate(lParam, 1, &d)) m.maxDate = d;
      // Limits in the wrong order would leave no day to select, so both are dropped and the
      // message fails.
      if (m.minDate && m.maxDate && SerialFromCivil(*m.minDate) > SerialFromCivil(*m.maxDate)) {
        m.minDate.reset();
        m.maxDate.reset();
        return FALSE;
      }
      // The selection and the month shown move inside the new range.
      long s = SerialFromCivil(m.selection);
      // With a range of 10 to 20 March, a selection of 5 March becomes 10 March. The parent is not
      // notified.
      if (m.minDate) s = std::max(s, SerialFromCivil(*m.minDate));
      if (m.maxDate) s = std::min(s, SerialFromCivil(*m.maxDate));
      m.selection = CivilFromSerial(s);
      // A month that still overlaps the range stays on display, even if the selection has moved to
      // another one.
      if (!CanShowMonth(m, m.year, m.month)) {
        m.year = m.selection.year;
        m.month = m.selection.month;
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case MCM_GETRANGE: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      DWORD flags = 0;
      // Both entries are cleared first, so a limit that is not set reads as zeros. With a null
      // pointer the flags are still answered.
      if (st) st[0] = st[1] = SYSTEMTIME{};
      if (m.minDate) {
        flags |= GDTR_MIN;
        if (st) st[0] = SystemTimeFromCivil(*m.minDate);
      }
      if (m.maxDate) {
        flags |= GDTR_MAX;
        if (st) st[1] = SystemTimeFromCivil(*m.maxDate);
      }
      return flags;
    }
    case MCM_GETMONTHRANGE: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (wParam == GMR_DAYSTATE) {
        long start = GridStart(m);
        CivilDate first = CivilFromSerial(start), last = CivilFromSerial(start + 41);
        if (st) {
          st[0] = SystemTimeFromCivil(first);
          st[1] = SystemTimeFromCivil(last);
        }
        // Counts months that are only partly visible. The grid has at least one day before the
        // month and four after it, so the answer is 3, across a year's end too: December 2023 to
        // February 2024 is 24289 - 24287 + 1.
        return MonthIndex(last.year, last.month) - MonthIndex(first.year, first.month) + 1;
      }
      if (st) {
        st[0] = SystemTimeFromCivil({m.year, m.month, 1});
        st[1] = SystemTimeFromCivil({m.year, m.month, DaysInMonth(m.year, m.month)});
      }
      return 1;
    }
    case MCM_SETFIRSTDAYOFWEEK: {
      int old = m.firstDay;
      // A value outside 0 to 6 is ignored, but the answer is still the day in force before the
      // call.
      if (lParam >= 0 && lParam <= 6) m.firstDay = static_cast<int>(lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return MAKELONG(static_cast<WORD>(old), 0);
    }
    case MCM_GETFIRSTDAYOFWEEK:
      return MAKELONG(static_cast<WORD>(m.firstDay), 0);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// The way into this control from outside the unnamed namespace.
WNDPROC MonthCalendarWindowProc() { return ControlSkeleton<MonthCalendarControl>::WindowProc; }

}  // namespace controls
