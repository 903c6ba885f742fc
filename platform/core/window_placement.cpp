// Showing, enabling, moving and stacking windows.
//
// Whatever a window uncovers when it is hidden or moved is invalidated (with
// erase) in the windows below it; a window that appears or moves is painted
// again whole, its frame and its children included.
#include <algorithm>

#include "platform/api/kernel.h"
#include "platform/core/core.h"
#include "platform/core/window_system.h"

namespace core {
namespace {

// Only top-level windows without WS_EX_NOACTIVATE qualify, and then only if the command is not one
// of the three that show without activating.
bool ActivatesOnShow(const Window& w, int command) {
  if (!IsTopLevel(w)) return false;
  if (w.exStyle & WS_EX_NOACTIVATE) return false;
  return command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE;
}

// Windows owned by a top-level window stay above it, as on the device: a
// program's menu bar (a popup owned by its frame) comes back to the front
// with the frame. Moves the windows that owner owns (and theirs, in turn)
// right above it, keeping their order among themselves.
void RaiseOwnedWindows(Window& parent, HWND owner) {
  auto& list = parent.children;
  std::vector<HWND> owned;
  for (HWND h : list) {
    // The h != owner test keeps a window that is recorded as its own owner from being moved and
    // recursed into without end.
    if (Window* o = Find(h); o != nullptr && o->owner == owner && h != owner) owned.push_back(h);
  }
  if (owned.empty()) return;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](HWND h) { return std::find(owned.begin(), owned.end(), h) != owned.end(); }),
             list.end());
  // Looked up after the erase, which shifts the list. With [A, F, M] and M owned by F, the erase
  // leaves [A, F] and the insert gives [A, M, F].
  auto at = std::find(list.begin(), list.end(), owner);
  list.insert(at, owned.begin(), owned.end());
  for (HWND h : owned) {
    InvalidateTree(h);   // it may have been covered until now
    RaiseOwnedWindows(parent, h);
  }
}

// Places hwnd within its parent's z-order. after: HWND_TOP, HWND_BOTTOM,
// HWND_TOPMOST, HWND_NOTOPMOST or a sibling to place it below.
void PlaceInZOrder(HWND hwnd, HWND after) {
  Window* w = Find(hwnd);
  Window* parent = w != nullptr ? Find(w->parent) : nullptr;
  if (parent == nullptr) return;
  auto& list = parent->children;
  // Taken out first, so the positions below refer to the list without hwnd. It also means that
  // passing hwnd itself as after finds no match and ends in the fallback to the top.
  list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
  if (after == HWND_TOPMOST) {
    // A child is moved to the front but does not get the topmost bit.
    if (IsTopLevel(*w)) w->exStyle |= WS_EX_TOPMOST;
    list.insert(list.begin(), hwnd);
    return;
  }
  if (after == HWND_NOTOPMOST) {
    // Cleared before the insert, because InsertIntoZOrder reads this bit to choose between the
    // very top and the place below the topmost siblings.
    w->exStyle &= ~WS_EX_TOPMOST;
    InsertIntoZOrder(*parent, *w);
    return;
  }
  if (after == HWND_TOP) {
    InsertIntoZOrder(*parent, *w);
    return;
  }
  if (after == HWND_BOTTOM) {
    w->exStyle &= ~WS_EX_TOPMOST;
    list.push_back(hwnd);
    return;
  }
  auto it = std::find(list.begin(), list.end(), after);
  // A handle that is not a sibling is not an error: the window goes to the top of its group.
  if (it == list.end()) {
    InsertIntoZOrder(*parent, *w);
    return;
  }
  // With [A, B, C], placing A after B first leaves [B, C] and then gives [B, A, C].
  list.insert(it + 1, hwnd);
}

// Moves hwnd in the z-order; a top-level window brings its owned windows along.
void Restack(HWND hwnd, HWND after) {
  PlaceInZOrder(hwnd, after);
  Window* w = Find(hwnd);
  Window* parent = w != nullptr ? Find(w->parent) : nullptr;
  // Sending a window to the bottom leaves its owned windows where they are.
  if (parent != nullptr && IsTopLevel(*w) && after != HWND_BOTTOM) RaiseOwnedWindows(*parent, hwnd);
}

}  // namespace
}  // namespace core

using namespace core;

// Returns whether the window's own visible bit was set before the call, whatever the state of its
// ancestors. Handlers run in between, so w is looked up again after each message.
BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = FindOrFail(hwnd);
  if (w == nullptr) return FALSE;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  if (command == SW_HIDE) {
    if (!wasVisible) return FALSE;
    CallProc(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if ((w = Find(hwnd)) == nullptr) return TRUE;
    // Measured before the visible bit is cleared, and after WM_SHOWWINDOW, whose handler may have
    // moved the window.
    Region exposed = VisibleWindowRegion(hwnd);
    w->style &= ~WS_VISIBLE;
    InvalidateScreenArea(exposed, hwnd);
    WindowSystem& ws = State();
    if (ws.capture != nullptr && IsInSubtree(hwnd, ws.capture)) ReleaseCapture();
    // Focus is dropped here only if the active window lies outside the hidden subtree. If it lies
    // inside, the next line reports the loss of the active window instead.
    if (ws.focus != nullptr && IsInSubtree(hwnd, ws.focus) && !IsInSubtree(hwnd, ws.active)) SetFocus(nullptr);
    if (ws.active != nullptr && IsInSubtree(hwnd, ws.active)) OnWindowGone(ws.active, false, Find(ws.active) ? Find(ws.active)->owner : nullptr);
    return TRUE;
  }
  if (!wasVisible) {
    CallProc(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if ((w = Find(hwnd)) == nullptr) return FALSE;
    w->style |= WS_VISIBLE;
    InvalidateTree(hwnd);
  }
  // Also reached when the window was already visible, so SW_SHOW on a visible but inactive
  // top-level window activates it.
  if ((w = Find(hwnd)) != nullptr && ActivatesOnShow(*w, command) && State().active != hwnd) {
    ActivateTopLevel(hwnd, WA_ACTIVE);
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) { return VisibleChain(hwnd) ? TRUE : FALSE; }

// Looks at the window's own bit only: a child of a disabled parent still reports as enabled.
BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return (w != nullptr && (w->style & WS_DISABLED) == 0) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = FindOrFail(hwnd);
  if (w == nullptr) return FALSE;
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  // True when the window is already in the state asked for, in which case no WM_ENABLE is sent.
  // The return value is the earlier disabled state, not success.
  if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    WindowSystem& ws = State();
    // Focus and capture leave the disabled subtree before WM_ENABLE is sent. Enabling the window
    // again does not bring them back.
    if (ws.focus != nullptr && IsInSubtree(hwnd, ws.focus)) SetFocus(nullptr);
    if (ws.capture != nullptr && IsInSubtree(hwnd, ws.capture)) ReleaseCapture();
  }
  CallProc(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

// The new rectangle and z-order are stored first, then come repainting, showing or hiding,
// activation and last WM_WINDOWPOSCHANGED. Those steps can run handlers, so w is looked up again
// before it is used.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowSystem& ws = State();
  Window* w = FindOrFail(hwnd);
  if (w == nullptr || hwnd == ws.desktop) return FALSE;
  bool visibleBefore = VisibleChain(hwnd);
  // Has to be measured before w->rect changes, since it is the old area that must be repainted in
  // the windows below.
  Region before = visibleBefore ? VisibleWindowRegion(hwnd) : Region();
  gdi::Rect oldRect = w->rect;
  gdi::Rect newRect = oldRect;
  if ((flags & SWP_NOMOVE) == 0) newRect = gdi::Rect::FromSize(x, y, oldRect.Width(), oldRect.Height());
  // Starts from newRect, so a move and a resize in one call combine. For a 100 by 50 window at
  // (10, 20), SWP_NOMOVE with cx = -5 and cy = 30 gives 0 by 30 at (10, 20).
  if ((flags & SWP_NOSIZE) == 0) newRect = gdi::Rect::FromSize(newRect.left, newRect.top, std::max(0, cx), std::max(0, cy));
  bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
  bool sized = newRect.Width() != oldRect.Width() || newRect.Height() != oldRect.Height();
  w->rect = newRect;
  bool restacked = false;
  if ((flags & SWP_NOZORDER) == 0) {
    Restack(hwnd, insertAfter);
    // Set even if the order came out the same, so a call without SWP_NOZORDER repaints unless
    // SWP_NOREDRAW is given.
    restacked = true;
  }
  bool changed = moved || sized || restacked || (flags & SWP_FRAMECHANGED);
  if (changed && (flags & SWP_NOREDRAW) == 0) {
    if (visibleBefore) InvalidateScreenArea(before, hwnd);
    InvalidateTree(hwnd);
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  if ((w = Find(hwnd)) == nullptr) return TRUE;
  // A call with SWP_NOZORDER does not activate at this step, so a plain move or resize leaves
  // activation alone.
  if ((flags & SWP_NOACTIVATE) == 0 && IsTopLevel(*w) && (w->style & WS_VISIBLE) && ws.active != hwnd &&
      (w->exStyle & WS_EX_NOACTIVATE) == 0 && (flags & SWP_NOZORDER) == 0) {
    ActivateTopLevel(hwnd, WA_ACTIVE);
    if ((w = Find(hwnd)) == nullptr) return TRUE;
  }
  if (moved || sized) {
    WINDOWPOS pos;
    pos.hwnd = hwnd;
    pos.hwndInsertAfter = insertAfter;
    // Read back from the window, because a handler run above may have moved it again.
    pos.x = w->rect.left;
    pos.y = w->rect.top;
    pos.cx = w->rect.Width();
    pos.cy = w->rect.Height();
    // Marks what did not change, so that DefWindowProc sends only the messages that apply: a
    // resize in place adds SWP_NOMOVE and leads to WM_SIZE alone.
    pos.flags = flags | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
    CallProc(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  }
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Neither SWP_NOACTIVATE nor SWP_NOZORDER is passed, so a visible top-level window is activated as
// well, unless it has WS_EX_NOACTIVATE.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

HWND SetParent(HWND hwnd, HWND newParent) {
  WindowSystem& ws = State();
  Window* w = FindOrFail(hwnd);
  if (w == nullptr || hwnd == ws.desktop) return nullptr;
  if (newParent == nullptr) newParent = ws.desktop;
  Window* np = FindOrFail(newParent);
  // Putting a window under one of its own descendants would make a loop in the tree, and walks
  // along parent or children would not end.
  if (np == nullptr || IsInSubtree(hwnd, newParent)) return nullptr;
  HWND old = w->parent;
  bool visible = VisibleChain(hwnd);
  Region before = visible ? VisibleWindowRegion(hwnd) : Region();
  if (Window* op = Find(old)) {
    op->children.erase(std::remove(op->children.begin(), op->children.end(), hwnd), op->children.end());
  }
  // Style, owner and rect are left as they were, so the same offsets now count from the new
  // parent.
  w->parent = newParent;
  InsertIntoZOrder(*np, *w);
  if (visible) InvalidateScreenArea(before, hwnd);
  InvalidateTree(hwnd);
  // Null stands for the desktop as well as for failure, so a null result alone does not mean that
  // the call failed.
  return old == ws.desktop ? nullptr : old;
}
