// The shell library's initialisation entry and its full-screen dialog helper.
#include "platform/api/aygshell.h"
#include "platform/api/user.h"
#include "platform/shell/menubar.h"

BOOL SHInitExtraControls() {
  // The device registers every control class at boot; nothing is left to do.
  return TRUE;
}

BOOL SHInitDialog(SHINITDLGINFO* info) {
  if (info == nullptr || info->hDlg == nullptr || !::IsWindow(info->hDlg)) return FALSE;
  if ((info->dwMask & SHIDIM_FLAGS) == 0) return TRUE;
  if ((info->dwFlags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN)) == 0) return TRUE;
  RECT work;
  if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0)) return FALSE;
  // A dialog with a menu bar ends where the bar begins.
  if (const HWND bar = shell::MenuBarForWindow(info->hDlg); bar != nullptr) {
    RECT barRect;
    if (::GetWindowRect(bar, &barRect) && barRect.top < work.bottom) work.bottom = barRect.top;
  }
  return ::MoveWindow(info->hDlg, work.left, work.top, work.right - work.left, work.bottom - work.top, TRUE);
}
