// The class library's state for one program: the application object, the
// resource handle, the window map, the temporary wrappers and the creation
// and destruction bookkeeping. The library is linked statically into each
// program module, so every program has its own state, as it would have its
// own copy of a statically linked class library on the device.
//
// Internal to platform/afx.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/api/user.h"

class CWinApp;
class CWnd;
class CDC;
class CGdiObject;
class CPen;
class CBrush;
class CFont;
class CMenu;

namespace afx {

HWND& BorrowedHandle(CWnd& w);
HDC& BorrowedHandle(CDC& dc);
HGDIOBJ& BorrowedHandle(CGdiObject& object);
HMENU& BorrowedHandle(CMenu& menu);

// Wrappers made for handles nobody bound; they borrow the handle and are
// deleted together (when the message loop is idle). Wrapper must give
// access to its handle field through BorrowedHandle(Wrapper&).
template <class Handle, class Wrapper>
class TemporaryMap {
 public:
  Wrapper* Get(Handle handle) {
    std::unique_ptr<Wrapper>& slot = m_map[handle];
    if (!slot) {
      slot = std::make_unique<Wrapper>();
      BorrowedHandle(*slot) = handle;
    }
    return slot.get();
  }
  void Clear() {
    // Give the handles back first so no destructor releases what it only borrowed.
    for (auto& entry : m_map) BorrowedHandle(*entry.second) = nullptr;
    m_map.clear();
  }
  ~TemporaryMap() { Clear(); }

 private:
  std::unordered_map<Handle, std::unique_ptr<Wrapper>> m_map;
};

// The message being handled by a window procedure of this library, kept on
// the handler's stack so nested dispatch (SendMessage inside a handler)
// finds its own.
struct CurrentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool defaultCalled = false;   // a dialog's Default(): leave the message to the dialog manager
  CurrentMessage* outer = nullptr;
};

struct ModuleState {
  ModuleState();
  ~ModuleState();

  CWinApp* app = nullptr;
  HINSTANCE resourceHandle = nullptr;   // null: the application's instance
  bool shuttingDown = false;            // AfxWinMain is tearing down: no WM_QUIT for the main window
  int runDepth = 0;                     // CWinApp::Run loops running
  bool quitBeforeRun = false;           // the main window died before Run: Run ends at once

  std::unordered_map<HWND, CWnd*> windows;   // permanent map
  TemporaryMap<HWND, CWnd> tempWindows;
  TemporaryMap<HDC, CDC> tempDCs;
  TemporaryMap<HGDIOBJ, CGdiObject> tempObjects;
  TemporaryMap<HGDIOBJ, CPen> tempPens;
  TemporaryMap<HGDIOBJ, CBrush> tempBrushes;
  TemporaryMap<HGDIOBJ, CFont> tempFonts;
  TemporaryMap<HMENU, CMenu> tempMenus;

  // The CWnd whose window is being created; the library's window or dialog
  // procedure binds it to the first unknown window it sees.
  CWnd* creating = nullptr;
  bool creatingBound = false;

  CurrentMessage* current = nullptr;
  int depth = 0;                          // window procedures and DestroyWindow calls running
  std::vector<CWnd*> postNcDestroy;       // destroyed windows waiting for PostNcDestroy

  std::set<std::u16string> classNames;    // AfxRegisterWndClass names (stable text)

  CWnd* Lookup(HWND hwnd) const;
  void DeleteTemporaries();
  // Runs the queued PostNcDestroy calls when no window procedure is running.
  void FlushPostNcDestroy();
};

ModuleState& State();

// Counts a window procedure or destroy call; flushes PostNcDestroy at the end of the outermost.
class DispatchDepth {
 public:
  DispatchDepth() { ++State().depth; }
  ~DispatchDepth() {
    ModuleState& s = State();
    if (--s.depth == 0) s.FlushPostNcDestroy();
  }
  DispatchDepth(const DispatchDepth&) = delete;
  DispatchDepth& operator=(const DispatchDepth&) = delete;
};

}  // namespace afx
