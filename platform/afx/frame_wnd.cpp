// CFrameWnd: creation in the work area, layout of the pane, command routing.
#include "platform/afx/frame_wnd.h"

#include "platform/afx/module_state.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd_class.h"

const afx::MessageMap<CFrameWnd> CFrameWnd::messageMap{&CWnd::messageMap, {
    afx::Message<WM_CREATE>(&CFrameWnd::OnCreate),
    afx::Message<WM_SIZE>(&CFrameWnd::OnSize),
    afx::Message<WM_SETFOCUS>(&CFrameWnd::OnSetFocus),
    afx::Message<WM_CLOSE>(&CFrameWnd::OnClose),
}};

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) {
    cs.lpszClass = afx::FrameOrViewClass();
    if (cs.lpszClass == nullptr) return FALSE;
  }
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, void*) {
  // The title is the string's first line (the rest belongs to document templates).
  WCHAR title[256] = {};
  ::LoadString(AfxGetResourceHandle(), resourceId, title, 256);
  for (WCHAR& c : title) {
    if (c == u'\n') {
      c = 0;
      break;
    }
  }
  RECT work{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // CreateEx deletes this object (PostNcDestroy) when it fails: nothing may
  // touch it after a failure.
  if (!CreateEx(0, nullptr, title, style, work.left, work.top, work.right - work.left, work.bottom - work.top,
                parent != nullptr ? parent->m_hWnd : nullptr, nullptr, nullptr))
    return FALSE;
  RecalcLayout();
  return TRUE;
}

CWnd* CFrameWnd::GetActiveView() const {
  const HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST));
  return pane == nullptr ? nullptr : CWnd::FromHandle(pane);
}

void CFrameWnd::RecalcLayout(BOOL) {
  // The menu bar is a window of its own below the frame: the whole client area is the pane's.
  const HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST));
  if (pane == nullptr) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  RECT current;
  ::GetWindowRect(pane, &current);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&current), 2);
  if (current.left == client.left && current.top == client.top && current.right == client.right &&
      current.bottom == client.bottom)
    return;
  ::MoveWindow(pane, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // The pane first, then this frame's tables, then the application object.
  if (CWnd* view = GetActiveView(); view != nullptr && view != this && view->OnCmdMsg(id, code, extra, handlerInfo))
    return TRUE;
  if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(id, code, extra, handlerInfo);
}

void CFrameWnd::PostNcDestroy() {
  // Frames are made with new and end with their window.
  delete this;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) { return CWnd::OnCreate(cs); }

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd) {
  if (CWnd* view = GetActiveView(); view != nullptr && view->m_hWnd != nullptr) {
    ::SetFocus(view->m_hWnd);
    return;
  }
  CWnd::OnSetFocus(oldWnd);
}

void CFrameWnd::OnClose() { DestroyWindow(); }
