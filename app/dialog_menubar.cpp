#include "app/dialog_menubar.h"

#include "lang/resource_ids.h"
#include "platform/afx/afx.h"

void CreateDialogMenuBar(CWnd* dialog, HINSTANCE resources) {
  SHMENUBARINFO info{};
  info.cbSize = sizeof(SHMENUBARINFO);
  info.hwndParent = dialog != nullptr ? dialog->GetSafeHwnd() : nullptr;
  info.dwFlags = 0;
  info.nToolBarId = IDR_DIALOG_MENUBAR;
  info.hInstRes = resources;
  info.nBmpId = 0;
  info.cBmpImages = 0;
  info.clrBk = 0;
  // A dialog without its bar still closes with the Enter and Escape keys.
  SHCreateMenuBar(&info);
}
