// Creating and destroying windows.
//
// DestroyWindow follows the platform's order: the window is hidden, owned
// windows are destroyed first, WM_DESTROY goes to the window and then to its
// children (parent before child, each exactly once), and only then do the
// handles die, children first. A procedure may call DestroyWindow again from
// inside WM_DESTROY; the second call finds the window already dying and
// returns at once.
#include <algorithm>

#include "platform/api/kernel.h"
#include "platform/core/core.h"
#include "platform/core/window_system.h"

namespace core {
namespace {

// Inserts a window into its parent's z-order: at the top, but below every
// WS_EX_TOPMOST sibling unless it is topmost itself.
void InsertAtTop(Window& parent, Window& w) {
  // The front of the list is the top. With children [T1, T2, A], where T1 and T2 are topmost, a
  // plain window goes in at index 2 and a topmost one at index 0.
  auto it = parent.children.begin();
  if ((w.exStyle & WS_EX_TOPMOST) == 0) {
    while (it != parent.children.end()) {
      Window* s = Find(*it);
      if (s == nullptr || (s->exStyle & WS_EX_TOPMOST) == 0) break;
      ++it;
    }
  }
  parent.children.insert(it, w.handle);
}

// Tells the window first and then its children, by recursion. destroySent is set before the call,
// so a handler that leads back here cannot cause a second WM_DESTROY.
void SendDestroyTo(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr || w->destroySent) return;
  w->destroySent = true;
  CallProc(hwnd, WM_DESTROY, 0, 0);
  w = Find(hwnd);
  if (w == nullptr) return;
  // Walks a copy, because a child's handler may change the list. Children that turn up later are
  // caught by FreeSubtree.
  std::vector<HWND> children = w->children;
  for (HWND child : children) SendDestroyTo(child);
}

// Frees the children before the window itself. The loop takes the front child each time and relies
// on the recursive call to remove that child from this list; handlers can run in between, hence
// the repeated lookups of w.
void FreeSubtree(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  while (!w->children.empty()) {
    HWND child = w->children.front();
    Window* c = Find(child);
    if (c != nullptr && !c->destroySent) {
      // Created while its parent was being destroyed: it still hears WM_DESTROY once.
      c->destroying = true;
      SendDestroyTo(child);
      w = Find(hwnd);
      if (w == nullptr) return;
    }
    if (Find(child) != nullptr) {
      FreeSubtree(child);
    } else {
      // A handle that is already dead must be dropped by hand, or the loop would meet it again
      // forever.
      w->children.erase(w->children.begin());
    }
    w = Find(hwnd);
    if (w == nullptr) return;
  }
  // Whatever refers to the handle has to go before FreeWindow. Focus, capture and activation are
  // cleared directly, with no message to anyone.
  KillTimersOf(hwnd);
  ForgetDCsOf(hwnd);
  WindowSystem& ws = State();
  if (ws.focus == hwnd) ws.focus = nullptr;
  if (ws.capture == hwnd) ws.capture = nullptr;
  if (ws.active == hwnd) ws.active = nullptr;
  if (Window* parent = Find(w->parent)) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
  }
  // Must come before FreeWindow, after which w is no longer valid.
  w->windowClass->windowCount--;
  FreeWindow(hwnd);
}

}  // namespace

void InsertIntoZOrder(Window& parent, Window& w) { InsertAtTop(parent, w); }

}  // namespace core

using namespace core;

HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  WindowSystem& ws = State();
  auto cls = FindClass(className, instance);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return nullptr;
  }
  Window* parentWindow = nullptr;
  HWND owner = nullptr;
  if (style & WS_CHILD) {
    parentWindow = Find(parent);
    // A parent that is being destroyed takes no new children.
    if (parentWindow == nullptr || parentWindow->destroying) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  } else {
    if (parent != nullptr) {
      // An owner is always a top-level window, so naming a child as parent makes its top-level
      // ancestor the owner. Naming the desktop is allowed and leaves the window without an owner.
      owner = TopLevelOf(parent);
      if (owner == nullptr && parent != ws.desktop) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
    }
    parentWindow = Find(ws.desktop);
  }

  if (style & WS_CHILD) {
    // CW_USEDEFAULT in x decides y as well, and in width decides height, whatever was passed for
    // them. Top-level windows below fall back to the work area instead of zeros.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  } else {
    gdi::Rect work = ws.workArea;
    if (x == CW_USEDEFAULT) {
      x = work.left;
      y = work.top;
    }
    if (width == CW_USEDEFAULT) {
      width = work.Width();
      height = work.Height();
    }
  }

  auto w = std::make_unique<Window>();
  w->windowClass = cls;
  w->proc = cls->info.lpfnWndProc;
  w->instance = instance;
  w->parent = parentWindow->handle;
  w->owner = owner;
  // The visible bit is held back until the creation messages have run. Were it set now, the
  // closing ShowWindow would take the window as already shown and skip WM_SHOWWINDOW and the
  // repaint.
  w->style = style & ~WS_VISIBLE;
  if ((style & WS_CHILD) == 0) w->style |= WS_CLIPSIBLINGS;
  w->exStyle = exStyle;
  w->id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menuOrId) : 0;
  w->text = windowName != nullptr ? std::u16string(windowName) : std::u16string();
  w->rect = gdi::Rect::FromSize(x, y, std::max(0, width), std::max(0, height));
  w->processId = CurrentProcessId();
  // Ownership moves into AllocateWindow on the next line, so the plain pointer has to be taken
  // first.
  Window* raw = w.get();
  HWND hwnd = AllocateWindow(std::move(w));
  if (hwnd == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Counted before WM_CREATE, because a failure from here on goes through DestroyWindow, and
  // FreeSubtree takes the count back.
  cls->windowCount++;
  InsertAtTop(*parentWindow, *raw);

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menuOrId;
  cs.hwndParent = parent;
  cs.cx = raw->rect.Width();
  cs.cy = raw->rect.Height();
  // Position and size are the resolved ones, with defaults filled in and negative sizes raised to
  // 0. The style is the caller's own, so WM_CREATE can still see WS_VISIBLE in it.
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  // A result of -1 from WM_CREATE calls the creation off. The last error is set after
  // DestroyWindow so that nothing done in there can overwrite it.
  if (CallProc(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Each message sent from here on may end with the window destroyed, so the handle is looked up
  // again after each one and null is returned if it is gone.
  Window* created = Find(hwnd);
  if (created == nullptr) return nullptr;
  gdi::Rect client = ClientRectLocal(*created);
  CallProc(hwnd, WM_SIZE, SIZE_RESTORED,
           MAKELPARAM(static_cast<WORD>(client.Width()), static_cast<WORD>(client.Height())));
  if ((created = Find(hwnd)) == nullptr) return nullptr;
  CallProc(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(created->rect.left), static_cast<WORD>(created->rect.top)));
  if (Find(hwnd) == nullptr) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return Find(hwnd) != nullptr ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  WindowSystem& ws = State();
  Window* w = FindOrFail(hwnd);
  if (w == nullptr || hwnd == ws.desktop) return FALSE;
  if (w->destroying) return TRUE;

  // Owned windows go first, as on the platform.
  std::vector<HWND> owned;
  // The owned windows are gathered first, since destroying them changes the desktop's list. Any of
  // their handlers may destroy hwnd too, which is why w is looked up again afterwards.
  if (Window* desktop = Find(ws.desktop)) {
    for (HWND top : desktop->children) {
      Window* t = Find(top);
      if (t != nullptr && t->owner == hwnd) owned.push_back(top);
    }
  }
  for (HWND o : owned) DestroyWindow(o);
  w = Find(hwnd);
  if (w == nullptr || w->destroying) return TRUE;

  bool wasVisible = VisibleChain(hwnd);
  // Taken while the window is still marked visible. The area is invalidated only after
  // FreeSubtree, when the window no longer exists.
  Region exposed = wasVisible ? VisibleWindowRegion(hwnd) : Region();

  std::vector<HWND> subtree;
  CollectSubtree(hwnd, subtree);
  // The whole subtree is marked before WM_DESTROY goes out. From then on a nested DestroyWindow on
  // any of these windows returns at once, and CreateWindowEx refuses them as parents.
  for (HWND h : subtree) Find(h)->destroying = true;
  w->style &= ~WS_VISIBLE;
  if (ws.capture != nullptr && IsInSubtree(hwnd, ws.capture)) ReleaseCapture();
  bool hadFocus = ws.focus != nullptr && IsInSubtree(hwnd, ws.focus);
  if (hadFocus) ws.focus = nullptr;

  SendDestroyTo(hwnd);
  // Read before FreeSubtree, which clears ws.active and frees w.
  bool wasActive = ws.active == hwnd;
  HWND owner = w->owner;
  FreeSubtree(hwnd);
  if (wasVisible) InvalidateScreenArea(exposed, nullptr);
  if (wasActive) OnWindowGone(hwnd, true, owner);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) != nullptr ? TRUE : FALSE; }
