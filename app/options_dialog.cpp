// The Options dialog and its command.
#include "app/options_dialog.h"

#include "app/calendar_app.h"
#include "app/dialog_menubar.h"
#include "app/main_frame.h"
#include "lang/resource_ids.h"
#include "model/show_message.h"
#include "platform/api/kernel.h"

namespace {

constexpr int TEXT_CAPACITY = 520;
constexpr int SHADING_CHOICES = 3;

}  // namespace

COptionsDlg::COptionsDlg(CalendarState& state) : CDialog(IDD_OPTIONS, nullptr), m_state(state) {}

BOOL COptionsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CreateDialogMenuBar(this, m_state.g_resourceLibrary);
  const Settings options = m_state.m_options;

  // String 153 holds the three shading names separated by "@"; the entry's
  // position is the stored value, so the combo box keeps this order.
  WCHAR names[TEXT_CAPACITY] = {};
  m_state.Language().LoadText(IDS_SHADING_CHOICES, names, TEXT_CAPACITY);
  WCHAR* name = names;
  for (int added = 0; added < SHADING_CHOICES && name != nullptr; ++added) {
    WCHAR* next = nullptr;
    for (WCHAR* c = name; *c != u'\0'; ++c) {
      if (*c == u'@') {
        *c = u'\0';
        next = c + 1;
        break;
      }
    }
    SendDlgItemMessage(IDC_SHADING, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    name = next;
  }
  // A stored 3 selects nothing, and OK then keeps 3.
  SendDlgItemMessage(IDC_SHADING, CB_SETCURSEL, static_cast<WPARAM>(options.Shading()), 0);

  CheckDlgButton(IDC_NO_START_CIRCLES, options.StartCircles() ? BST_UNCHECKED : BST_CHECKED);
  CheckRadioButton(IDC_CALENDAR_RULE, IDC_FIXED_DAYS_RULE,
                   options.FixedDays() ? IDC_FIXED_DAYS_RULE : IDC_CALENDAR_RULE);

  WCHAR number[16] = {};
  StringCchPrintf(number, 16, u"%d", options.LongestOffset());
  SetDlgItemText(IDC_LONGEST_OFFSET, number);
  StringCchPrintf(number, 16, u"%d", options.ShortestOffset());
  SetDlgItemText(IDC_SHORTEST_OFFSET, number);

  if (m_state.m_uiCodePage == CODE_PAGE_TRADITIONAL_CHINESE)
    CheckDlgButton(IDC_ERA_YEARS, options.GregorianYears() ? BST_UNCHECKED : BST_CHECKED);
  return FALSE;
}

int COptionsDlg::ReadOffset(UINT id) const {
  WCHAR text[TEXT_CAPACITY] = {};
  GetDlgItemText(static_cast<int>(id), text, TEXT_CAPACITY);
  return _wtoi(text);
}

void COptionsDlg::RefuseOffset(UINT id) {
  ShowMessage(static_cast<int>(IDS_OFFSET_RANGE), 0);
  SendDlgItemMessage(static_cast<int>(id), EM_SETSEL, 0, 2);
  if (CWnd* box = GetDlgItem(static_cast<int>(id))) box->SetFocus();
}

void COptionsDlg::OnOK() {
  OptionsChoices choices;
  choices.calendarRule = IsDlgButtonChecked(IDC_CALENDAR_RULE) == BST_CHECKED;
  if (choices.calendarRule) {
    // 1005 before 1006: only the first offending box is reported.
    choices.shortestOffset = ReadOffset(IDC_SHORTEST_OFFSET);
    if (!IsShortestOffsetAccepted(choices.shortestOffset)) {
      RefuseOffset(IDC_SHORTEST_OFFSET);
      return;
    }
    choices.longestOffset = ReadOffset(IDC_LONGEST_OFFSET);
    if (!IsLongestOffsetAccepted(choices.longestOffset)) {
      RefuseOffset(IDC_LONGEST_OFFSET);
      return;
    }
  } else if (FixedDaysNeedsWarning(m_state.m_stats.shortest, m_state.m_stats.longest) &&
             ShowMessage(static_cast<int>(IDS_FIXED_DAYS_WARNING), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
    return;
  }
  choices.noStartCircles = IsDlgButtonChecked(IDC_NO_START_CIRCLES) == BST_CHECKED;
  choices.shadingPosition = static_cast<int>(SendDlgItemMessage(IDC_SHADING, CB_GETCURSEL, 0, 0));
  const int codePage = m_state.m_uiCodePage;
  choices.eraYearsChecked =
      codePage == CODE_PAGE_TRADITIONAL_CHINESE && IsDlgButtonChecked(IDC_ERA_YEARS) == BST_CHECKED;

  m_state.m_options = SettingsFromChoices(m_state.m_options, choices, codePage);
  CDialog::OnOK();
}

// Command 32771, Options in the menu of the right soft key.
void CCalendarApp::OnOptions() {
  COptionsDlg dialog(m_state);
  if (dialog.DoModal() != IDOK) return;
  // A registry that cannot be written is not reported: the new settings hold
  // for this run, and the view and the Today item are told all the same.
  WriteSettings(m_state.m_options);
  RepaintMonthView(m_pMainWnd);
  NotifyTodayPlugIn();
}
