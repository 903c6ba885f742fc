// The window system's own tables: classes, windows, the message queue, input,
// timers, menus and processes. One WindowSystem record holds all of it; the
// functions of platform/core reach it through State().
//
// Windows are found by handle only (Find), never kept as pointers across a
// call into a window procedure: a procedure may destroy any window, itself
// included, at any time. Window and menu handles come from typed handle
// tables (kernel/typed_handle_table.h), so a stale handle of a reused slot,
// or a handle of another type, is refused.
//
// Coordinates: a window's rect is in the client coordinates of its parent;
// top-level windows are children of the desktop, whose client area is the
// screen. Top-level z-order is the desktop's child list, topmost first.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/user.h"
#include "platform/core/core.h"
#include "platform/core/frontend.h"
#include "platform/core/region.h"
#include "platform/gdi/geometry.h"
#include "platform/kernel/typed_handle_table.h"

namespace core {

struct WindowClass {
  std::u16string name;
  HINSTANCE instance = nullptr;   // null: a system class, seen by every module
  bool global = false;            // CS_GLOBALCLASS or a system class
  WNDCLASS info;                  // lpszClassName points at name
  ATOM atom = 0;
  int windowCount = 0;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> windowClass;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HWND parent = nullptr;            // the desktop for top-level windows
  HWND owner = nullptr;             // top-level windows only
  std::vector<HWND> children;       // z-order, topmost first
  DWORD style = 0;                  // WS_VISIBLE and WS_DISABLED are the live state
  DWORD exStyle = 0;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  std::map<int, LONG_PTR> extraBytes;
  std::u16string text;
  gdi::Rect rect;                   // parent client coordinates
  Region update;                    // client coordinates
  bool eraseNeeded = false;
  bool frameNeeded = false;         // the non-client border must be drawn again
  bool destroying = false;
  bool destroySent = false;
  DWORD processId = 0;
  HWND lastFocus = nullptr;         // top-level: where the focus was when it lost activation
  bool modalOverOwner = false;      // top-level: runs a modal loop while its owner is disabled
};

struct InputEvent {
  enum class Kind { Stylus, Key, Char } kind = Kind::Stylus;
  StylusAction action = StylusAction::Down;
  int x = 0;
  int y = 0;
  UINT key = 0;
  bool down = false;
  WCHAR ch = 0;
  DWORD time = 0;
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  std::uint64_t due = 0;
  std::uint64_t order = 0;   // creation order breaks ties between equal due times
  DWORD processId = 0;       // a timer without a window dies with the process that set it
};

struct MenuItemData {
  std::u16string text;
  UINT id = 0;
  UINT flags = 0;
  HMENU submenu = nullptr;
  DWORD_PTR data = 0;
};
struct MenuData {
  std::vector<MenuItemData> items;
  bool popup = false;
};

struct Process {
  DWORD id = 0;
  HMODULE module = nullptr;
  std::u16string path;
  bool quitPending = false;
  int exitCode = 0;
};

struct PendingStart {
  DWORD processId = 0;
  std::u16string path;
  std::u16string commandLine;
};

struct DeviceContextUse {
  HDC dc = nullptr;
  HWND hwnd = nullptr;
};

struct WindowSystem {
  // Windows and classes.
  kernel::TypedHandleTable<Window, HWND> windows;
  std::vector<std::shared_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;
  HWND desktop = nullptr;

  // Focus, activation, capture, keys, stylus.
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  std::array<bool, 256> keyDown{};
  std::array<bool, 256> keyToggled{};
  POINT stylus{};
  DWORD lastDownTime = 0;
  POINT lastDownPoint{};
  HWND lastDownWindow = nullptr;
  bool lastDownWasDouble = false;
  DWORD lastMessagePos = 0;
  LONG lastMessageTime = 0;

  // Queue.
  std::deque<MSG> posted;
  std::deque<InputEvent> input;
  std::vector<Timer> timers;
  std::uint64_t timerOrder = 0;
  int callDepth = 0;               // window procedures being called from a loop
  bool shutdown = false;
  std::map<std::u16string, UINT> registeredMessages;

  // Screen and painting.
  gdi::Framebuffer screen;
  bool screenChanged = true;
  std::vector<DeviceContextUse> dcs;
  gdi::Rect workArea;
  FrontEnd* frontEnd = nullptr;
  HardwareKeyHandler hardwareKeys = nullptr;
  std::vector<std::pair<int, HBRUSH>> sysColorBrushes;

  // Menus.
  kernel::TypedHandleTable<MenuData, HMENU> menus;

  // Processes: the stack of running programs; the device itself is process 0.
  std::vector<Process> processes;
  std::deque<PendingStart> pendingStarts;
  DWORD nextProcessId = 0x100;

  // Icons loaded with LoadIcon are shared and kept.
  std::map<std::pair<HINSTANCE, UINT>, HICON> sharedIcons;
};

WindowSystem& State();
// Fills a fresh state from the device settings: screen, desktop, work area.
void InitializeState(WindowSystem& ws);
// Class lookup: the instance's own class first, then a global one.
std::shared_ptr<WindowClass> FindClass(LPCWSTR name, HINSTANCE instance);
// Drops the classes a module registered (its process ended).
void UnregisterClassesOf(HINSTANCE instance);

// Handles.
Window* Find(HWND hwnd);            // null for a stale or foreign handle (no last error)
Window* FindOrFail(HWND hwnd);      // also sets ERROR_INVALID_WINDOW_HANDLE
HWND AllocateWindow(std::unique_ptr<Window> window);
void FreeWindow(HWND hwnd);

void InsertIntoZOrder(Window& parent, Window& w);   // at the top, below topmost siblings

// Geometry (screen coordinates).
gdi::Point ClientOrigin(const Window& w);   // screen position of client (0,0)
gdi::Rect WindowRectOnScreen(const Window& w);
gdi::Rect ClientRectOnScreen(const Window& w);
gdi::Rect ClientRectLocal(const Window& w);   // (0,0,w,h)
int BorderWidth(const Window& w);             // non-client frame width
bool IsTopLevel(const Window& w);
bool VisibleChain(HWND hwnd);                 // it and every ancestor are visible
HWND TopLevelOf(HWND hwnd);
bool IsInSubtree(HWND root, HWND hwnd);       // hwnd is root or a descendant
void CollectSubtree(HWND root, std::vector<HWND>& out);   // root first, then children depth-first

// The deepest visible window under a screen point (the desktop when none).
HWND HitTest(POINT screen);

// Visible areas, screen coordinates.
Region VisibleWindowRegion(HWND hwnd);   // whole window, clipped by ancestors and siblings above
Region VisibleClientRegion(HWND hwnd);   // client area, also minus visible children

// Painting.
void InvalidateScreenArea(const Region& area, HWND excludedSubtree);
void InvalidateTree(HWND root);          // every window of the subtree, frame included
void DrawFrameIfNeeded(HWND hwnd);
void ForgetDCsOf(HWND hwnd);
void MarkScreenChanged();
HWND NextWindowToPaint();

// Procedures and messages. The second form is for a caller that has just
// found the window.
LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallProc(const Window& w, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Activation and focus after a window went away or was hidden.
// gone: the active window that was destroyed or hidden (destroyed: already
// freed); preferred: its owner, which takes the activation when it can.
void OnWindowGone(HWND gone, bool destroyed, HWND preferred);
void ActivateTopLevel(HWND topLevel, WORD how);

// Input: turns the oldest input event into a message for its window. False
// when the event is dropped (no window, or a disabled one). remove: the event
// is being taken, so its side effects (activation, key state) happen.
bool RouteInput(const InputEvent& event, MSG* out, bool remove);

// Timers of a dying window.
void KillTimersOf(HWND hwnd);
void KillProcessTimers(DWORD processId);   // its timers without a window

// Processes.
Process& CurrentProcess();
DWORD CurrentProcessId();

void PresentIfChanged();

}  // namespace core
