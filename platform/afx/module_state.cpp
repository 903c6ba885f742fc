#include "platform/afx/module_state.h"

#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/menu.h"
#include "platform/afx/wnd.h"

namespace afx {

HWND& BorrowedHandle(CWnd& w) { return w.m_hWnd; }
HDC& BorrowedHandle(CDC& dc) { return dc.m_hDC; }
HGDIOBJ& BorrowedHandle(CGdiObject& object) { return object.m_hObject; }
HMENU& BorrowedHandle(CMenu& menu) { return menu.m_hMenu; }

ModuleState::ModuleState() = default;
ModuleState::~ModuleState() = default;

ModuleState& State() {
  // Made on first use (the application object's constructor), so it outlives
  // the application object and every static window of the program.
  static ModuleState state;
  return state;
}

CWnd* ModuleState::Lookup(HWND hwnd) const {
  auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : it->second;
}

void ModuleState::DeleteTemporaries() {
  tempWindows.Clear();
  tempDCs.Clear();
  tempObjects.Clear();
  tempPens.Clear();
  tempBrushes.Clear();
  tempFonts.Clear();
  tempMenus.Clear();
}

void ModuleState::FlushPostNcDestroy() {
  // One at a time: PostNcDestroy may delete objects that are queued too
  // (their destructors take them out of the queue).
  while (!postNcDestroy.empty()) {
    CWnd* wnd = postNcDestroy.front();
    postNcDestroy.erase(postNcDestroy.begin());
    WndAccess::RunPostNcDestroy(*wnd);
  }
}

void DeleteTemporaryObjects() { State().DeleteTemporaries(); }

}  // namespace afx
