// The Edit dates dialog and its command.
//
// The pop-up date picker runs a local message loop inside the Add button's
// handler: the picked day arrives as MCN_SELECT, dispatched from that loop
// back to this dialog, whose OnNotify destroys the calendar, and the loop
// ends as soon as the calendar is gone.
#include "app/edit_dates_dialog.h"

#include <algorithm>

#include "app/calendar_app.h"
#include "app/dialog_menubar.h"
#include "app/main_frame.h"
#include "lang/resource_ids.h"
#include "model/calendar_dates.h"
#include "model/history_file.h"
#include "model/new_start.h"
#include "model/show_message.h"
#include "platform/api/kernel.h"

namespace {

constexpr int FORMAT_CAPACITY = 520;
constexpr int OTHER_FORMAT_CAPACITY = 128;   // string 157 is read up to 127 characters
constexpr int PICKER_GAP = 4;                // pixels between the tap and the picker's corner

// The picker speaks SYSTEMTIME; the dialog turns it into a CivilDate at
// once, and the model takes the date from there.
SYSTEMTIME SystemTimeOf(const CivilDate& date) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(date.year);
  t.wMonth = static_cast<WORD>(date.month);
  t.wDay = static_cast<WORD>(date.day);
  return t;
}
CivilDate CivilDateOf(const SYSTEMTIME& t) { return CivilDate{t.wYear, t.wMonth, t.wDay}; }

// Messages that end the picker without being dispatched.
bool EndsPick(const MSG& msg, HWND calendar) {
  switch (msg.message) {
    case WM_LBUTTONDOWN: {
      RECT r{};
      ::GetWindowRect(calendar, &r);
      const POINT p = msg.pt;
      return !(p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom);
    }
    case WM_SYSKEYDOWN:
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
      return true;
    default:
      return false;
  }
}

// The picker's place moved up or left (or, only when it is larger than the
// space left of or above the press, right or down) as far as needed to lie
// wholly inside area.
CRect PlacedInside(CRect place, const CRect& area) {
  int dx = 0;
  int dy = 0;
  if (place.right > area.right) dx = area.right - place.right;
  if (place.left + dx < area.left) dx = area.left - place.left;
  if (place.bottom > area.bottom) dy = area.bottom - place.bottom;
  if (place.top + dy < area.top) dy = area.top - place.top;
  return CRect(place.left + dx, place.top + dy, place.right + dx, place.bottom + dy);
}

}  // namespace

const afx::MessageMap<CEditDatesDlg> CEditDatesDlg::messageMap{
    &CDialog::messageMap,
    {
        afx::BnClicked(IDC_ADD_DATE, &CEditDatesDlg::OnAddDate),
        afx::BnClicked(IDC_DELETE_DATE, &CEditDatesDlg::OnDeleteDate),
        afx::BnClicked(IDC_DELETE_ALL, &CEditDatesDlg::OnDeleteAll),
        afx::LbnSelChange(IDC_DATE_LIST, &CEditDatesDlg::OnSelChangeDates),
    }};

CEditDatesDlg::CEditDatesDlg(CalendarState& state) : CDialog(IDD_EDIT_DATES, nullptr), m_state(state) {}

CEditDatesDlg::~CEditDatesDlg() { delete m_pCalendar; }

BOOL CEditDatesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CreateDialogMenuBar(this, m_state.g_resourceLibrary);

  m_dates.SetSize(0, EDIT_DATES_GROW_BY);
  m_dates.Copy(m_state.g_cycleHistory);
  FillDateList();
  if (!m_dates.IsEmpty())
    SendDlgItemMessage(IDC_DATE_LIST, LB_SETCURSEL, 0, 0);
  else
    EnableDeleteButtons(false);
  ShowCycleStats();
  return FALSE;
}

void CEditDatesDlg::FillDateList() {
  SendDlgItemMessage(IDC_DATE_LIST, LB_RESETCONTENT, 0, 0);

  WCHAR countedFormat[FORMAT_CAPACITY] = {};
  WCHAR otherFormat[OTHER_FORMAT_CAPACITY] = {};
  const UiLanguage language = m_state.Language();
  language.LoadText(IDS_LIST_COUNTED_GAP, countedFormat, FORMAT_CAPACITY);
  language.LoadText(IDS_LIST_OTHER_GAP, otherFormat, OTHER_FORMAT_CAPACITY);

  const int count = m_dates.GetSize();
  for (int k = 0; k < count; ++k) {
    WCHAR dateText[FORMAT_CAPACITY] = {};
    FormatDateText(m_state.m_localePrefs, m_dates[k], dateText, FORMAT_CAPACITY);
    // A line longer than DATE_LINE_MAX_CHARS is cut: the formats come from
    // the language library, which may make them longer than a list shows.
    WCHAR line[DATE_LINE_MAX_CHARS + 1] = {};
    if (k + 1 < count) {
      const int length = m_dates[k + 1] - m_dates[k];
      StringCchPrintf(line, DATE_LINE_MAX_CHARS + 1, IsCountedCycle(length) ? countedFormat : otherFormat, dateText,
                      length);
    } else {
      lstrcpyn(line, dateText, DATE_LINE_MAX_CHARS + 1);
    }
    SendDlgItemMessage(IDC_DATE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
}

void CEditDatesDlg::ShowCycleStats() {
  const CycleStats stats = ComputeCycleStats(m_dates);
  SetDlgItemInt(IDC_STAT_LONGEST, static_cast<UINT>(stats.longest), TRUE);
  SetDlgItemInt(IDC_STAT_SHORTEST, static_cast<UINT>(stats.shortest), TRUE);
  SetDlgItemInt(IDC_STAT_AVERAGE, static_cast<UINT>(stats.average), TRUE);
}

void CEditDatesDlg::EnableDeleteButtons(bool enable) {
  // A button about to be disabled would take the focus down with it: the
  // keys go on at Add.
  if (!enable)
    if (const HWND focus = ::GetFocus(); focus != nullptr)
      for (UINT id : {IDC_DELETE_DATE, IDC_DELETE_ALL})
        if (focus == ::GetDlgItem(m_hWnd, static_cast<int>(id)))
          if (CWnd* add = GetDlgItem(static_cast<int>(IDC_ADD_DATE))) add->SetFocus();
  for (UINT id : {IDC_DELETE_DATE, IDC_DELETE_ALL})
    if (CWnd* button = GetDlgItem(static_cast<int>(id))) button->EnableWindow(enable ? TRUE : FALSE);
}

void CEditDatesDlg::OnSelChangeDates() {
  const LRESULT selection = SendDlgItemMessage(IDC_DATE_LIST, LB_GETCURSEL, 0, 0);
  if (CWnd* button = GetDlgItem(static_cast<int>(IDC_DELETE_DATE)))
    button->EnableWindow(selection != LB_ERR ? TRUE : FALSE);
}

POINT CEditDatesDlg::AddPressPoint() {
  const DWORD position = ::GetMessagePos();
  const POINT stylus{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  RECT add{};
  if (CWnd* button = GetDlgItem(static_cast<int>(IDC_ADD_DATE)); button == nullptr || !::GetWindowRect(button->m_hWnd, &add))
    return stylus;
  // A tap presses a button only when it is released on it; a key press
  // leaves the message position wherever the stylus last was.
  if (::PtInRect(&add, stylus)) return stylus;
  return POINT{(add.left + add.right) / 2, (add.top + add.bottom) / 2};
}

void CEditDatesDlg::OnAddDate() {
  // One picker at a time: a second press while the first one's pick is
  // still being handled (a refusal's message box is up) does nothing.
  if (m_pCalendar != nullptr) return;

  // The picker opens beside the point where Add was pressed.
  const POINT press = AddPressPoint();
  const int x = press.x;
  const int y = press.y;

  // The picker is a pop-up owned by the dialog: it is placed on the whole
  // screen, over the task bar and the menu bar when it must, never cut by
  // the dialog's edges. Made hidden at no size, it is sized once its range
  // is set.
  CMonthCalCtrl* const calendar = new CMonthCalCtrl;
  m_pCalendar = calendar;
  if (!calendar->CreateEx(0, MONTHCAL_CLASS, nullptr, WS_POPUP | WS_BORDER, 0, 0, 0, 0, m_hWnd, nullptr)) {
    delete calendar;
    m_pCalendar = nullptr;
    return;
  }
  // The days the data file can hold when it is read again: the picker
  // offers nothing else, so no day outside them can be stored.
  const SYSTEMTIME first = SystemTimeOf(CivilDateOfDay(FirstAcceptedEntry));
  const SYSTEMTIME last = SystemTimeOf(CivilDateOfDay(LastAcceptedEntry));
  calendar->SetRange(&first, &last);

  RECT minimum{};
  calendar->GetMinReqRect(&minimum);
  const int w = minimum.right - minimum.left;
  const int h = minimum.bottom - minimum.top;
  // Right edge left of the press, top edge below it, then moved up or left
  // as far as needed to lie wholly on the screen.
  const CRect screen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  const CRect place = PlacedInside(CRect(x - w - PICKER_GAP, y + PICKER_GAP, x - PICKER_GAP, y + PICKER_GAP + h), screen);
  calendar->SetWindowPos(&CWnd::wndTop, place.left, place.top, w, h, SWP_SHOWWINDOW);
  calendar->SetFocus();

  RunPickerLoop();

  if (calendar->IsWindow()) calendar->DestroyWindow();
  delete calendar;
  m_pCalendar = nullptr;
  // The focus went down with the calendar: it goes back to Add, whatever
  // the pick gave (a refusal's box included), so the next Enter picks again
  // rather than closing the dialog.
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd) && ::IsWindowVisible(m_hWnd))
    if (CWnd* add = GetDlgItem(static_cast<int>(IDC_ADD_DATE))) add->SetFocus();
}

void CEditDatesDlg::RunPickerLoop() {
  MSG msg;
  for (;;) {
    // A picked day destroys the calendar (OnNotify). A dialog that ended
    // or went away meanwhile ends the pick too.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd) || !::IsWindowVisible(m_hWnd)) return;
    const HWND calendar = m_pCalendar != nullptr ? m_pCalendar->m_hWnd : nullptr;
    if (calendar == nullptr || !::IsWindow(calendar) || !::IsWindowVisible(calendar)) return;
    const BOOL got = ::GetMessage(&msg, nullptr, 0, 0);
    if (got == 0) {
      // The outer loops must see the quit message too, or the program
      // would never end.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (got == -1) return;
    if (EndsPick(msg, calendar)) return;   // not dispatched: a tap outside only closes the picker
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

BOOL CEditDatesDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header == nullptr || header->code != MCN_SELECT) return CDialog::OnNotify(wParam, lParam, result);

  if (m_pCalendar == nullptr || header->hwndFrom != m_pCalendar->m_hWnd) return CDialog::OnNotify(wParam, lParam, result);
  const CivilDate picked = CivilDateOf(reinterpret_cast<const NMSELECT*>(lParam)->stSelStart);
  m_pCalendar->DestroyWindow();
  AddPickedDay(picked);
  if (result != nullptr) *result = TRUE;
  return TRUE;
}

void CEditDatesDlg::AddPickedDay(const CivilDate& picked) {
  // The picker's range keeps the day inside what the data file accepts; a
  // day outside it (only a misbehaving control could send one) is dropped
  // rather than packed into a wrong year.
  if (picked.month < 1 || picked.month > 12 || picked.day < 1 || picked.day > 31) return;
  const int day = DayNumberOfCivil(picked);
  if (!IsAcceptedEntry(day)) return;

  bool listed = false;
  for (int k = 0; k < m_dates.GetSize(); ++k) listed = listed || m_dates[k] == day;
  switch (RefusalOfNewStart(day, TodayDayNumber(), listed)) {
    case NewStartRefusal::AfterToday: ShowMessage(static_cast<int>(IDS_DATE_AFTER_TODAY), 0); return;
    case NewStartRefusal::AlreadyListed: ShowMessage(static_cast<int>(IDS_DATE_ALREADY_LISTED), 0); return;
    case NewStartRefusal::OutsideRange: return;   // the picker offers no such day
    case NewStartRefusal::None: break;
  }
  if (m_dates.Add(static_cast<DayNumber>(day)) < 0) return;
  std::sort(m_dates.GetData(), m_dates.GetData() + m_dates.GetSize());

  FillDateList();
  const DayNumber* begin = m_dates.GetData();
  const int line = static_cast<int>(std::lower_bound(begin, begin + m_dates.GetSize(), day) - begin);
  SendDlgItemMessage(IDC_DATE_LIST, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
  EnableDeleteButtons(true);
  ShowCycleStats();
}

void CEditDatesDlg::OnDeleteDate() {
  const LRESULT selection = SendDlgItemMessage(IDC_DATE_LIST, LB_GETCURSEL, 0, 0);
  if (selection == LB_ERR || selection < 0 || selection >= m_dates.GetSize()) return;
  if (ShowMessage(static_cast<int>(IDS_CONFIRM_DELETE), MB_YESNO | MB_ICONQUESTION) != IDYES) return;

  const int k = static_cast<int>(selection);
  const int countBefore = m_dates.GetSize();
  m_dates.RemoveAt(k);
  FillDateList();
  const int next = SelectionAfterDelete(k, countBefore);
  SendDlgItemMessage(IDC_DATE_LIST, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
  EnableDeleteButtons(next >= 0);
  ShowCycleStats();
}

void CEditDatesDlg::OnDeleteAll() {
  if (ShowMessage(static_cast<int>(IDS_CONFIRM_DELETE_ALL), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  m_dates.SetSize(0, EDIT_DATES_GROW_BY);
  SendDlgItemMessage(IDC_DATE_LIST, LB_RESETCONTENT, 0, 0);
  EnableDeleteButtons(false);
  ShowCycleStats();
}

void CEditDatesDlg::OnOK() {
  CDialog::OnOK();
  // The shared history keeps its own growth step; only count and entries change.
  // FIXME: a copy that runs out of memory leaves the old history in place and
  // the dialog's changes are lost without a word; the language library has
  // no message for it.
  m_state.g_cycleHistory.Copy(m_dates);
}

// Command 401, the left soft key of the main screen.
void CCalendarApp::OnEditDates() {
  CEditDatesDlg dialog(m_state);
  if (dialog.DoModal() != IDOK) return;
  // Store, repaint, notify: the Today item must not reread before the file
  // is written.
  SaveCycleHistory(m_state.g_cycleHistory, m_state.m_stats, m_historyLoad);
  RepaintMonthView(m_pMainWnd);
  NotifyTodayPlugIn();
}
