// Questions about windows: rectangles, coordinate mapping, relations,
// enumeration and hit-testing.
#include <algorithm>

#include "platform/api/kernel.h"
#include "platform/core/window_system.h"

namespace core {

// The deepest visible window under a screen point, children before parents
// and upper siblings before lower ones. Disabled windows are returned too:
// the caller decides what a disabled window gets.
HWND HitTest(POINT screen) {
  // Goes down one level per turn. found is the deepest match so far and starts as the desktop,
  // which is thus the answer when no window is hit.
  WindowSystem& ws = State();
  HWND found = ws.desktop;
  Window* level = Find(ws.desktop);
  while (level != nullptr) {
    // Children are considered only inside the client area, so a point on a window's border yields
    // the window itself.
    if (!ClientRectOnScreen(*level).Contains(screen.x, screen.y)) break;
    HWND next = nullptr;
    // The list runs from top to bottom, so the first visible match is the one on top. The search
    // does not return to lower siblings if that window has no child under the point.
    for (HWND child : level->children) {
      Window* c = Find(child);
      if (c != nullptr && (c->style & WS_VISIBLE) && WindowRectOnScreen(*c).Contains(screen.x, screen.y)) {
        next = child;
        break;
      }
    }
    if (next == nullptr) break;
    found = next;
    level = Find(next);
  }
  return found;
}

}  // namespace core

using namespace core;

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = FindOrFail(hwnd);
  if (w == nullptr || rect == nullptr) return FALSE;
  *rect = WindowRectOnScreen(*w).ToRECT();
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = FindOrFail(hwnd);
  if (w == nullptr || rect == nullptr) return FALSE;
  *rect = ClientRectLocal(*w).ToRECT();
  return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (rect == nullptr) return FALSE;
  // Only a plain border is drawn; top-level captions live in the task bar.
  if ((style & WS_BORDER) && (style & WS_CAPTION) != WS_CAPTION) {
    // Both sides grow: with a border of 1, (0, 0)-(100, 50) becomes (-1, -1)-(101, 51). WS_CAPTION
    // contains the WS_BORDER bit, hence the comparison with the full mask above.
    int b = GetSystemMetrics(SM_CXBORDER);
    rect->left -= b;
    rect->top -= b;
    rect->right += b;
    rect->bottom += b;
  }
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  Window* w = FindOrFail(hwnd);
  if (w == nullptr || point == nullptr) return FALSE;
  gdi::Point origin = ClientOrigin(*w);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  Window* w = FindOrFail(hwnd);
  if (w == nullptr || point == nullptr) return FALSE;
  gdi::Point origin = ClientOrigin(*w);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

// A null handle stands for the screen. The points shift by the difference of the two client
// origins: from (10, 30) to (4, 10) adds 6 to x and 20 to y.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  gdi::Point a, b;
  if (from != nullptr) {
    Window* w = FindOrFail(from);
    if (w == nullptr) return 0;
    a = ClientOrigin(*w);
  }
  if (to != nullptr) {
    Window* w = FindOrFail(to);
    if (w == nullptr) return 0;
    b = ClientOrigin(*w);
  }
  int dx = a.x - b.x;
  int dy = a.y - b.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // Two windows with the same origin give 0, which is also the failure result. Clearing the last
  // error lets a caller tell them apart.
  SetLastError(0);
  // Each offset is cut to 16 bits, so -1 is packed as 0xFFFF and must be read back as a signed
  // value.
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND GetParent(HWND hwnd) {
  Window* w = FindOrFail(hwnd);
  if (w == nullptr) return nullptr;
  if (w->style & WS_CHILD) return w->parent;
  // A top-level window without WS_POPUP gives null even if it has an owner; GetWindow with
  // GW_OWNER reports that one.
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

// Climbs only while the window has WS_CHILD, so owners are not followed and the desktop does not
// count as the parent of top-level windows.
BOOL IsChild(HWND parent, HWND hwnd) {
  if (parent == hwnd) return FALSE;
  for (Window* w = Find(hwnd); w != nullptr && (w->style & WS_CHILD); w = Find(w->parent)) {
    if (w->parent == parent) return TRUE;
  }
  return FALSE;
}

HWND GetDesktopWindow() { return State().desktop; }

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = FindOrFail(hwnd);
  if (w == nullptr) return nullptr;
  // GW_CHILD and GW_OWNER are answered before the parent is looked up, so they also work for a
  // window without one. The first child is the topmost.
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  Window* parent = Find(w->parent);
  if (parent == nullptr) return nullptr;
  const auto& list = parent->children;
  auto it = std::find(list.begin(), list.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == list.begin() || it == list.end()) ? nullptr : *(it - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND FindWindow(LPCWSTR className, LPCWSTR windowName) {
  WindowSystem& ws = State();
  Window* desktop = Find(ws.desktop);
  for (HWND top : desktop->children) {
    Window* w = Find(top);
    if (w == nullptr || w->destroying) continue;
    if (className != nullptr) {
      // The name is resolved as the window's own module would see it and the class records are
      // compared. A private class in one module therefore does not match another module's class of
      // the same name.
      auto cls = FindClass(className, w->instance);
      if (cls != w->windowClass) continue;
    }
    // Unlike class names, the title must match exactly, case included.
    if (windowName != nullptr && w->text != windowName) continue;
    return top;
  }
  return nullptr;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (proc == nullptr) return FALSE;
  // A copy, so the callback may create or destroy windows. Those destroyed before their turn are
  // skipped, and new ones are not visited.
  std::vector<HWND> list = Find(State().desktop)->children;
  for (HWND h : list) {
    if (Find(h) != nullptr && !proc(h, lParam)) return FALSE;
  }
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (proc == nullptr) return FALSE;
  std::vector<HWND> all;
  CollectSubtree(parent != nullptr ? parent : State().desktop, all);
  // Entry 0 is the starting window itself. The rest are descendants at every depth, not just
  // direct children.
  for (size_t i = 1; i < all.size(); ++i) {
    if (Find(all[i]) != nullptr && !proc(all[i], lParam)) return FALSE;
  }
  return TRUE;
}

HWND WindowFromPoint(POINT screenPoint) {
  HWND hit = HitTest(screenPoint);
  // HitTest answers with the desktop when no window is hit; callers here get null instead.
  return hit == State().desktop ? nullptr : hit;
}

// Looks one level deep only and takes client coordinates, where HitTest goes to the deepest window
// and takes screen coordinates. A point outside the client area gives null, and one that misses
// the children gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  Window* p = FindOrFail(parent);
  if (p == nullptr) return nullptr;
  if (!ClientRectLocal(*p).Contains(clientPoint.x, clientPoint.y)) return nullptr;
  for (HWND child : p->children) {
    Window* c = Find(child);
    // Hidden children count too, as the platform's ChildWindowFromPoint does.
    if (c != nullptr && c->rect.Contains(clientPoint.x, clientPoint.y)) return child;
  }
  return parent;
}
