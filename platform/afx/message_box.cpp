// AfxMessageBox: the program's message box, captioned with its name.
#include "platform/afx/message_box.h"

#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"

namespace {

// The main window, or the active window when it is the main window or one
// of the windows it owns (directly or through other owned windows).
HWND MessageBoxOwner() {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || !main->IsWindow()) return nullptr;
  const HWND mainWindow = main->m_hWnd;
  const HWND active = ::GetActiveWindow();
  for (HWND w = active; w != nullptr; w = ::GetWindow(w, GW_OWNER)) {
    if (w == mainWindow) return active;
  }
  return mainWindow;
}

}  // namespace

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
  CWinApp* app = AfxGetApp();
  LPCWSTR caption = app != nullptr ? app->m_pszAppName : nullptr;
  return ::MessageBox(MessageBoxOwner(), text != nullptr ? text : u"", caption, type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId) {
  WCHAR text[1024] = {};
  ::LoadString(AfxGetResourceHandle(), stringId, text, 1024);
  return AfxMessageBox(text, type, helpId);
}
