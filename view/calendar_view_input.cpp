// Taps on the month view: previous and next month, the month menu, the year
// box with its up-down buttons, and today's line. Only m_displayMonth
// changes; each change repaints the whole view.
#include "lang/resource_ids.h"
#include "platform/api/kernel.h"
#include "view/calendar_view.h"

namespace {
constexpr DWORD YEAR_EDIT_STYLE = WS_CHILD | WS_BORDER | ES_NUMBER | ES_CENTER;   // 0x40802001: hidden
constexpr DWORD YEAR_SPIN_STYLE =
    UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;   // 0xB6
constexpr int FIRST_YEAR = FirstCalendarYear;
constexpr int LAST_YEAR = LastCalendarYear;
constexpr int FIRST_TYPED_YEAR = 1930;   // the box takes 1930..2031
constexpr int YEAR_TEXT_CAPACITY = 520;
constexpr int BASE_SPIN_WIDTH = 13;

bool Contains(const RECT& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
}  // namespace

PackedDate CCalendarView::DisplayedMonth() const {
  PackedDate p = 0;
  PackedDateFromDayNumber(m_state.m_displayMonth, p);
  return p;
}

int CCalendarView::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_editYear.Create(YEAR_EDIT_STYLE, RECT{}, this, IDC_YEAR_EDIT);
  // The up-down keeps its own width when it is moved beside the open box.
  const int spinWidth = ScaleViewLength(BASE_SPIN_WIDTH, m_state.g_logPixelsX);
  m_spinYear.Create(WS_CHILD | YEAR_SPIN_STYLE, RECT{0, 0, spinWidth, 0}, this, IDC_YEAR_SPIN);
  return 0;
}

void CCalendarView::OnLButtonDown(UINT /*flags*/, CPoint /*point*/) {
  // A tap anywhere closes an open year box; the release is hit-tested as usual.
  if (m_bYearEditing) PostMessage(WM_CANCELMODE, 0, 0);
}

void CCalendarView::OnLButtonUp(UINT flags, CPoint point) {
  if (Contains(m_rcYear, point)) {
    OpenYearBox();
  } else if (Contains(m_rcMonth, point)) {
    ShowMonthMenu(point);
  } else if (Contains(m_rcPrev, point)) {
    StepMonth(-1);
  } else if (Contains(m_rcNext, point)) {
    StepMonth(+1);
  } else if (Contains(m_rcToday, point)) {
    ShowTodaysMonth();
  } else {
    CWnd::OnLButtonUp(flags, point);
  }
}

void CCalendarView::OpenYearBox() {
  const RECT r{m_rcYear.left - 4, m_rcYear.top - 2, m_rcYear.right + 4, m_rcYear.bottom + 2};
  m_editYear.MoveWindow(&r, TRUE);
  WCHAR year[16] = {};
  StringCchPrintf(year, 16, u"%d", PackedYear(DisplayedMonth()));
  m_editYear.ShowWindow(SW_SHOW);
  if (m_state.m_fonts.small != nullptr)
    m_editYear.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_state.m_fonts.small->GetSafeHandle()), TRUE);
  m_editYear.SetWindowText(year);

  m_spinYear.SendMessage(UDM_SETRANGE, 0, MAKELPARAM(LAST_YEAR, FIRST_YEAR));
  m_spinYear.SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(PackedYear(DisplayedMonth())), 0));

  RECT spin{};
  m_spinYear.GetWindowRect(&spin);
  ScreenToClient(&spin);
  const int width = spin.right - spin.left;
  m_spinYear.MoveWindow(r.right, r.top, width, r.bottom - r.top, TRUE);
  m_spinYear.ShowWindow(SW_SHOW);

  m_editYear.SendMessage(EM_SETSEL, 0, 4);
  m_editYear.SetFocus();
  m_bYearEditing = 1;
}

void CCalendarView::ShowMonthMenu(CPoint point) {
  ClientToScreen(&point);
  CMenu menu;
  if (!menu.LoadMenu(IDR_MONTH_MENU)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  const UINT command =
      static_cast<UINT>(popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_RETURNCMD, point.x, point.y, this));
  if (command == 0) return;
  const PackedDate p = DisplayedMonth();
  int month = PackedMonth(p);
  if (command >= ID_MONTH_FIRST && command <= ID_MONTH_LAST) month = static_cast<int>(command - ID_MONTH_FIRST) + 1;
  SetDisplayMonth(PackedYearField(p), month);
}

void CCalendarView::StepMonth(int delta) {
  const PackedDate p = DisplayedMonth();
  int yearField = PackedYearField(p);
  int month = PackedMonth(p) + delta;
  // The year field wraps as 7 bits: January 1904 goes back to December 2031.
  if (month < 1) {
    month = 12;
    yearField = WrappedYearField(yearField - 1);
  } else if (month > 12) {
    month = 1;
    yearField = WrappedYearField(yearField + 1);
  }
  SetDisplayMonth(yearField, month);
}

void CCalendarView::ShowTodaysMonth() {
  PackedDate today = 0;
  TodayDayNumber(&today);
  SetDisplayMonth(PackedYearField(today), PackedMonth(today));
}

void CCalendarView::SetDisplayMonth(int yearField, int month) {
  m_state.m_displayMonth = DayNumberFromPackedDate(MakePackedDate(FIRST_YEAR + yearField, month, 1));
  InvalidateRect(nullptr, TRUE);
}

void CCalendarView::OnCancelMode() { CloseYearBox(true); }

BOOL CCalendarView::PreTranslateMessage(MSG* msg) {
  if (!m_bYearEditing || msg->message != WM_KEYDOWN || msg->hwnd != m_editYear.m_hWnd) return FALSE;
  if (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE) return FALSE;
  CloseYearBox(msg->wParam == VK_RETURN);
  return TRUE;
}

void CCalendarView::CloseYearBox(bool apply) {
  if (!m_bYearEditing) return;
  m_bYearEditing = 0;
  const bool hadFocus = ::GetFocus() == m_editYear.m_hWnd;
  m_editYear.ShowWindow(SW_HIDE);
  m_spinYear.ShowWindow(SW_HIDE);
  // The keys go back to the view, which the box took them from.
  if (hadFocus) SetFocus();
  if (!apply) return;
  WCHAR text[YEAR_TEXT_CAPACITY] = {};
  m_editYear.GetWindowText(text, YEAR_TEXT_CAPACITY);
  const int year = _wtoi(text);
  // The up-down offers 1904..1929 too, but only 1930..2031 is taken.
  if (year < FIRST_TYPED_YEAR || year > LAST_YEAR) return;
  SetDisplayMonth(year - FIRST_YEAR, PackedMonth(DisplayedMonth()));
}
