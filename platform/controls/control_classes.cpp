// Registration of every control class as a global system class, and the
// common-controls initialisation entry points that only make sure of it.
#include "platform/controls/control_classes.h"

#include "platform/api/commctrl.h"
#include "platform/controls/scroll_bar.h"

namespace controls {
namespace {

bool Register(const WCHAR* name, WNDPROC proc, int extraBytes, UINT style) {
  WNDCLASS wc;
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extraBytes;
  wc.hInstance = nullptr;   // system classes belong to no module
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = name;
  WNDCLASS existing;
  if (GetClassInfo(nullptr, name, &existing)) return true;
  return RegisterClass(&wc) != 0;
}

}  // namespace

void RegisterControlClasses() {
  Register(WC_BUTTON, ButtonWindowProc(), 0, 0);
  Register(WC_STATIC, StaticWindowProc(), 0, 0);
  Register(WC_EDIT, EditWindowProc(), 0, 0);
  Register(WC_LISTBOX, ListBoxWindowProc(), 0, 0);
  Register(WC_COMBOBOX, ComboBoxWindowProc(), 0, 0);
  Register(kComboListClass, ComboListWindowProc(), 0, 0);
  Register(UPDOWN_CLASS, UpDownWindowProc(), 0, 0);
  Register(MONTHCAL_CLASS, MonthCalendarWindowProc(), 0, 0);
  Register(kDialogClass, DialogWindowProc(), DLGWINDOWEXTRA, 0);
  Register(kPopupMenuClass, PopupMenuWindowProc(), 0, 0);
  Register(kScrollBarClass, ScrollBarWindowProc(), 0, 0);
}

}  // namespace controls

void InitCommonControls() { controls::RegisterControlClasses(); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  controls::RegisterControlClasses();
  return TRUE;
}
