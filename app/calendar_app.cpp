/*
 * Brings the program up and ties its commands to the dialogs. InitInstance loads the language
 * library first, because window resources are looked up through it, then creates the frame, fills
 * the shared state the view draws from, and shows the window last. Each early FALSE ends the
 * program before its message loop starts. The destructor gives back the fonts and then the
 * library.
 */
#include "app/calendar_app.h"

#include "app/language_resources.h"
#include "app/main_frame.h"
#include "app/screen_metrics.h"
#include "lang/resource_ids.h"
#include "model/calendar_dates.h"
#include "model/history_file.h"
#include "model/locale_prefs.h"
#include "platform/api/kernel.h"
#include "platform/api/scoped_select.h"

namespace {

// The framework builds this object before the program starts and destroys it
// after the message loop, as the device does with a program's statics.
CCalendarApp g_theApp;

constexpr LPCWSTR FONT_FACE = u"MS Shell Dlg";
constexpr int FONT_CHARSET = 0;

}  // namespace

const afx::MessageMap<CCalendarApp> CCalendarApp::messageMap{
    &CWinApp::messageMap,
    {
        afx::Command(ID_INFO, &CCalendarApp::OnInfo),
        afx::Command(ID_EDIT_DATES, &CCalendarApp::OnEditDates),
        afx::Command(ID_OPTIONS, &CCalendarApp::OnOptions),
    }};

CCalendarApp::CCalendarApp() = default;

CCalendarApp::~CCalendarApp() {
  CalendarFonts& fonts = m_state.m_fonts;
  delete fonts.text;
  delete fonts.textBold;
  delete fonts.small;
  delete fonts.heading;
  fonts = CalendarFonts{};
  // The library stays loaded to the very end: every resource came from it.
  if (m_state.g_resourceLibrary != nullptr) {
    // The framework drops the handle before the library is unloaded, so no lookup can go through a
    // freed module.
    AfxSetResourceHandle(nullptr);
    FreeLibrary(m_state.g_resourceLibrary);
    m_state.g_resourceLibrary = nullptr;
  }
}

BOOL CCalendarApp::InitInstance() {
  const UiLanguage language = LoadLanguageResources(m_hInstance);
  m_state.m_uiCodePage = language.codePage;
  // The user has already been told: LoadLanguageResources shows its own message when the load
  // fails.
  if (language.library == nullptr) return FALSE;
  // Kept in the state at once, so the destructor frees it even when a later start-up step fails.
  m_state.g_resourceLibrary = language.library;
  AfxSetResourceHandle(language.library);

  SHInitExtraControls();

  SetRegistryKey(u"Nembrel");
  m_pszProfileName = u"Cyndrel";

  CMainFrame* frame = new CMainFrame(m_state);
  m_pMainWnd = frame;
  // A frame that failed to load has deleted itself; without a window the
  // program must not go on.
  if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
    m_pMainWnd = nullptr;
    return FALSE;
  }

  m_state.m_localePrefs = ReadLocalePrefs();

  PackedDate today = 0;
  TodayDayNumber(&today);
  // A month is stored as the day number of its first day: started on 17 May, the program displays
  // the month of 1 May.
  m_state.m_displayMonth = DayNumberFromPackedDate(MakePackedDate(PackedYear(today), PackedMonth(today), 1));

  m_state.m_stats.longest = 0;
  m_state.m_stats.shortest = 0;

  {
    CClientDC screen(nullptr);
    ReadScreenMetrics(&screen, m_state);
    CreateAppFonts(&screen);
  }

  m_state.g_cycleHistory.SetSize(0, HistoryGrowBy);
  m_state.m_options = ReadSettings(m_state.m_uiCodePage);
  // The status is kept because OnEditDates hands it to SaveCycleHistory.
  m_historyLoad = LoadCycleHistory(m_state.g_cycleHistory, m_state.m_stats);

  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}

void CCalendarApp::CreateAppFonts(CDC* dc) {
  CalendarFonts& fonts = m_state.m_fonts;
  fonts.heading = MakeScreenFont(m_state.m_uiCodePage == CODE_PAGE_WESTERN ? 7 : 9, FONT_CHARSET, true, dc, FONT_FACE);
  fonts.small = MakeScreenFont(8, FONT_CHARSET, false, dc, FONT_FACE);
  fonts.text = MakeScreenFont(9, FONT_CHARSET, false, dc, FONT_FACE);
  fonts.textBold = MakeScreenFont(9, FONT_CHARSET, true, dc, FONT_FACE);

  // GetTextMetrics measures whichever font is selected, so the text font must go in first. A
  // height of 11 with external leading 1 gives lines of 12.
  ScopedSelectObject selectFont(*dc, SafeHandleOf(fonts.text));
  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  fonts.lineHeight = tm.tmHeight + tm.tmExternalLeading;
}

void CCalendarApp::OnInfo() {
  CDialog dialog(IDD_INFO, m_pMainWnd);
  dialog.DoModal();
}
