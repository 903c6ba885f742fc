#include "app/calendar_app.h"

#include "app/language_resources.h"
#include "app/locale_prefs.h"
#include "app/main_frame.h"
#include "app/screen_metrics.h"
#include "lang/resource_ids.h"
#include "model/calendar_dates.h"
#include "model/history_file.h"
#include "platform/api/kernel.h"
#include "platform/api/scoped_select.h"

CycleHistory g_cycleHistory;

namespace {

// The framework builds this object before the program starts and destroys it
// after the message loop, as the device does with a program's statics.
CCalendarApp g_theApp;

constexpr LPCWSTR FONT_FACE = u"MS Shell Dlg";
constexpr int FONT_CHARSET = 0;

}  // namespace

CCalendarApp& CalendarApp() { return g_theApp; }

const afx::MessageMap<CCalendarApp> CCalendarApp::messageMap{
    &CWinApp::messageMap,
    {
        afx::Command(ID_INFO, &CCalendarApp::OnInfo),
        afx::Command(ID_EDIT_DATES, &CCalendarApp::OnEditDates),
        afx::Command(ID_OPTIONS, &CCalendarApp::OnOptions),
    }};

CCalendarApp::CCalendarApp() = default;

CCalendarApp::~CCalendarApp() {
  delete m_fontText;
  delete m_fontTextBold;
  delete m_fontSmall;
  delete m_fontHeading;
  m_fontText = m_fontTextBold = m_fontSmall = m_fontHeading = nullptr;
  // The library stays loaded to the very end: every resource came from it.
  if (g_resourceLibrary != nullptr) {
    FreeLibrary(g_resourceLibrary);
    g_resourceLibrary = nullptr;
  }
}

BOOL CCalendarApp::InitInstance() {
  HINSTANCE library = LoadLanguageResources(m_hInstance);
  if (library == nullptr) return FALSE;
  g_resourceLibrary = library;
  AfxSetResourceHandle(library);

  SHInitExtraControls();

  SetRegistryKey(u"Nembrel");
  m_pszProfileName = u"Cyndrel";

  CMainFrame* frame = new CMainFrame;
  m_pMainWnd = frame;
  // A frame that failed to load has deleted itself; without a window the
  // program must not go on.
  if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
    m_pMainWnd = nullptr;
    return FALSE;
  }

  ReadLocalePrefs();

  PackedDate today = 0;
  TodayDayNumber(&today);
  m_displayMonth = DayNumberFromPackedDate(MakePackedDate(PackedYear(today), PackedMonth(today), 1));

  m_stats.longest = 0;
  m_stats.shortest = 0;

  {
    CClientDC screen(nullptr);
    ReadScreenMetrics(&screen);
    CreateAppFonts(&screen);
  }

  g_cycleHistory.SetSize(0, HistoryGrowBy);
  m_options = ReadOptionsWord(UiCodePage());
  m_historyLoad = LoadCycleHistory(g_cycleHistory, m_stats);

  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}

void CCalendarApp::CreateAppFonts(CDC* dc) {
  m_fontHeading = MakeScreenFont(UiCodePage() == CODE_PAGE_WESTERN ? 7 : 9, FONT_CHARSET, true, dc, FONT_FACE);
  m_fontSmall = MakeScreenFont(8, FONT_CHARSET, false, dc, FONT_FACE);
  m_fontText = MakeScreenFont(9, FONT_CHARSET, false, dc, FONT_FACE);
  m_fontTextBold = MakeScreenFont(9, FONT_CHARSET, true, dc, FONT_FACE);

  ScopedSelectObject selectFont(*dc, SafeHandleOf(m_fontText));
  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  m_lineHeight = tm.tmHeight + tm.tmExternalLeading;
}

void CCalendarApp::OnInfo() {
  CDialog dialog(IDD_INFO, m_pMainWnd);
  dialog.DoModal();
}
