/*
 * Builds the main window around its view and menu bar, and lets other code reach them. Commands
 * and focus go on to the view, while the free functions at the end are called by the dialog
 * commands once a change is stored.
 */
#include "app/main_frame.h"

#include "lang/resource_ids.h"
#include "model/refresh_notice.h"

const afx::MessageMap<CMainFrame> CMainFrame::messageMap{
    &CFrameWnd::messageMap,
    {
        afx::Message<WM_CREATE>(&CMainFrame::OnCreate),
        afx::Message<WM_SETFOCUS>(&CMainFrame::OnSetFocus),
        afx::Message<WM_CANCELMODE>(&CMainFrame::OnCancelMode),
        afx::Command(ID_EXIT, &CMainFrame::OnExit),
    }};

// A TRUE from the view ends the routing, so a command it handles never reaches the frame or the
// application.
BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  if (m_wndView.GetSafeHwnd() != nullptr && m_wndView.OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.lpszClass = AfxRegisterWndClass(0);
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  // The empty rectangle is enough: the frame's layout sizes the child that carries the first pane
  // id. Any -1 here makes window creation fail, which InitInstance sees as a failed LoadFrame.
  if (!m_wndView.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{}, this, AFX_IDW_PANE_FIRST))
    return -1;
  if (!m_wndCommandBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR)) return -1;
  if (!m_wndCommandBar.InsertMenuBar(IDR_MAINFRAME)) return -1;
  if (!m_wndCommandBar.AddAdornments(0)) return -1;
  m_wndCommandBar.SetBarStyle(m_wndCommandBar.GetBarStyle() | CBRS_SIZE_FIXED);
  return 0;
}

void CMainFrame::OnSetFocus(CWnd* /*oldWnd*/) {
  if (m_wndView.GetSafeHwnd() != nullptr) m_wndView.SetFocus();
}

void CMainFrame::OnCancelMode() {
  if (m_wndView.GetSafeHwnd() != nullptr) m_wndView.PostMessage(WM_CANCELMODE, 0, 0);
}

void CMainFrame::OnExit() {
  // Posted, so the menu command that carried it returns first.
  PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
}

void RepaintMonthView(CWnd* frame) {
  // A null or different window gives a null cast and the call does nothing.
  auto* calendar = dynamic_cast<CMainFrame*>(frame);
  if (calendar == nullptr || !::IsWindow(calendar->View().GetSafeHwnd())) return;
  calendar->View().InvalidateRect(nullptr, TRUE);
}

void NotifyTodayPlugIn() {
  HWND item = FindWindow(PLUGIN_CLASS_NAME, nullptr);
  // Posted, so the program does not wait for the item to finish rereading.
  if (item != nullptr) PostMessage(item, REFRESH_NOTICE_MESSAGE, REFRESH_NOTICE_WPARAM, REFRESH_NOTICE_LPARAM);
}
