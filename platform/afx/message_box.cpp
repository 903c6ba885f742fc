// AfxMessageBox: the program's message box, captioned with its name.
#include "platform/afx/message_box.h"

#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
  CWinApp* app = AfxGetApp();
  LPCWSTR caption = app != nullptr ? app->m_pszAppName : nullptr;
  HWND owner = nullptr;
  if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->IsWindow()) owner = main->m_hWnd;
  return ::MessageBox(owner, text != nullptr ? text : u"", caption, type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId) {
  WCHAR text[1024] = {};
  ::LoadString(AfxGetResourceHandle(), stringId, text, 1024);
  return AfxMessageBox(text, type, helpId);
}
