// Invalidation, WM_PAINT, device contexts and the composition of the screen.
//
// Every window draws only into its visible area: its parent's client area
// minus the visible siblings above it and (for the client area) minus its
// visible children, as the platform always clips siblings and children. So
// each screen pixel belongs to one window, and painting can run in any order.
// A window's update region is kept in client coordinates and only ever holds
// visible pixels: invalidating a covered area does nothing, and uncovering it
// later invalidates it then.
#include <algorithm>

#include "platform/api/kernel.h"
#include "platform/core/window_system.h"
#include "platform/gdi/surface.h"

namespace core {
namespace {

void AddUpdate(Window& w, const Region& screenArea, bool erase) {
  gdi::Point origin = ClientOrigin(w);
  Region local = screenArea.Offsetted(-origin.x, -origin.y);
  local.Intersect(ClientRectLocal(w));
  if (local.Empty()) return;
  w.update.Add(local);
  if (erase) w.eraseNeeded = true;
}

HDC MakeDC(HWND hwnd, gdi::Point origin, const Region& clip) {
  WindowSystem& ws = State();
  HDC dc = gdi::CreateSurfaceDC(&ws.screen, origin.ToPOINT(), clip.ToRECTs());
  if (dc != nullptr) ws.dcs.push_back({dc, hwnd});
  ws.screenChanged = true;
  return dc;
}

void ReleaseTrackedDC(HDC dc) {
  WindowSystem& ws = State();
  auto it = std::find_if(ws.dcs.begin(), ws.dcs.end(), [&](const DeviceContextUse& u) { return u.dc == dc; });
  if (it == ws.dcs.end()) return;
  ws.dcs.erase(it);
  gdi::DestroySurfaceDC(dc);
  ws.screenChanged = true;
}

bool NeedsPaint(const Window& w) { return !w.update.Empty() || w.frameNeeded; }

HWND FindPaintable(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr || (w->style & WS_VISIBLE) == 0) return nullptr;
  if (NeedsPaint(*w)) return hwnd;
  for (HWND child : w->children) {
    if (HWND found = FindPaintable(child)) return found;
  }
  return nullptr;
}

}  // namespace

void MarkScreenChanged() { State().screenChanged = true; }

void InvalidateScreenArea(const Region& area, HWND excludedSubtree) {
  if (area.Empty()) return;
  std::vector<HWND> all;
  CollectSubtree(State().desktop, all);
  for (HWND h : all) {
    if (excludedSubtree != nullptr && IsInSubtree(excludedSubtree, h)) continue;
    if (!VisibleChain(h)) continue;
    Window* w = Find(h);
    Region client = VisibleClientRegion(h).Intersected(area);
    if (!client.Empty()) AddUpdate(*w, client, true);
    if (BorderWidth(*w) > 0) {
      Region frame = VisibleWindowRegion(h).Intersected(area);
      frame.Subtract(ClientRectOnScreen(*w));
      if (!frame.Empty()) w->frameNeeded = true;
    }
  }
}

void InvalidateTree(HWND root) {
  std::vector<HWND> all;
  CollectSubtree(root, all);
  for (HWND h : all) {
    if (!VisibleChain(h)) continue;
    Window* w = Find(h);
    AddUpdate(*w, VisibleClientRegion(h), true);
    if (BorderWidth(*w) > 0) w->frameNeeded = true;
  }
}

void DrawFrameIfNeeded(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr || !w->frameNeeded) return;
  w->frameNeeded = false;
  int b = BorderWidth(*w);
  if (b <= 0) return;
  Region clip = VisibleWindowRegion(hwnd);
  clip.Subtract(ClientRectOnScreen(*w));
  if (clip.Empty()) return;
  gdi::Rect r = WindowRectOnScreen(*w);
  WindowSystem& ws = State();
  HDC dc = gdi::CreateSurfaceDC(&ws.screen, POINT{0, 0}, clip.ToRECTs());
  if (dc == nullptr) return;
  // The frame is the window rect minus the client rect: one fill does it, the clip cuts the middle out.
  RECT whole = r.ToRECT();
  FillRect(dc, &whole, GetStockObject(BLACK_BRUSH));
  gdi::DestroySurfaceDC(dc);
  ws.screenChanged = true;
}

void ForgetDCsOf(HWND hwnd) {
  // A DC still held for a dying window draws nothing from now on; its owner
  // may still release it.
  for (auto& use : State().dcs) {
    if (use.hwnd == hwnd) {
      gdi::SetSurfaceClip(use.dc, {});
      use.hwnd = nullptr;
    }
  }
}

HWND NextWindowToPaint() {
  // Top-level windows from the bottom of the stack up, the desktop first,
  // each one before its children: the screen fills in back to front.
  WindowSystem& ws = State();
  Window* desktop = Find(ws.desktop);
  if (NeedsPaint(*desktop)) return ws.desktop;
  std::vector<HWND> tops = desktop->children;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    if (HWND found = FindPaintable(*it)) return found;
  }
  return nullptr;
}

}  // namespace core

using namespace core;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (hwnd == nullptr) {
    // The platform repaints every window for a null window.
    InvalidateTree(State().desktop);
    return TRUE;
  }
  Window* w = FindOrFail(hwnd);
  if (w == nullptr) return FALSE;
  if (!VisibleChain(hwnd)) return TRUE;
  Region area = VisibleClientRegion(hwnd);
  if (rect != nullptr) {
    gdi::Point origin = ClientOrigin(*w);
    area.Intersect(gdi::Rect(*rect).Offsetted(origin.x, origin.y));
  }
  AddUpdate(*w, area, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = FindOrFail(hwnd);
  if (w == nullptr) return FALSE;
  if (rect == nullptr) {
    w->update.Clear();
    w->eraseNeeded = false;
  } else {
    w->update.Subtract(gdi::Rect(*rect));
    if (w->update.Empty()) w->eraseNeeded = false;
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  Window* w = FindOrFail(hwnd);
  if (w == nullptr) return FALSE;
  if (rect != nullptr) *rect = w->update.Bounds().ToRECT();
  if (w->update.Empty()) return FALSE;
  if (erase && w->eraseNeeded) {
    // Erase now, as BeginPaint would.
    w->eraseNeeded = false;
    gdi::Point origin = ClientOrigin(*w);
    Region clip = VisibleClientRegion(hwnd).Intersected(w->update.Offsetted(origin.x, origin.y));
    HDC dc = MakeDC(hwnd, origin, clip);
    CallProc(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseTrackedDC(dc);
  }
  return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  Window* w = FindOrFail(hwnd);
  if (w == nullptr || paint == nullptr) return nullptr;
  DrawFrameIfNeeded(hwnd);
  Region update = w->update;
  bool erase = w->eraseNeeded;
  w->update.Clear();
  w->eraseNeeded = false;
  gdi::Point origin = ClientOrigin(*w);
  Region clip = VisibleClientRegion(hwnd).Intersected(update.Offsetted(origin.x, origin.y));
  HDC dc = MakeDC(hwnd, origin, clip);
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = update.Bounds().ToRECT();
  paint->fErase = TRUE;
  if (erase && dc != nullptr) {
    paint->fErase = CallProc(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  } else if (!erase) {
    paint->fErase = FALSE;
  }
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (paint == nullptr) return FALSE;
  ReleaseTrackedDC(paint->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  WindowSystem& ws = State();
  if (hwnd == nullptr) {
    return MakeDC(nullptr, gdi::Point(0, 0), Region(gdi::Rect(0, 0, ws.screen.width, ws.screen.height)));
  }
  Window* w = FindOrFail(hwnd);
  if (w == nullptr) return nullptr;
  return MakeDC(hwnd, ClientOrigin(*w), VisibleClientRegion(hwnd));
}

HDC GetWindowDC(HWND hwnd) {
  if (hwnd == nullptr) return GetDC(nullptr);
  Window* w = FindOrFail(hwnd);
  if (w == nullptr) return nullptr;
  gdi::Rect r = WindowRectOnScreen(*w);
  Region clip = VisibleWindowRegion(hwnd);
  for (HWND child : w->children) {
    Window* c = Find(child);
    if (c != nullptr && (c->style & WS_VISIBLE)) clip.Subtract(WindowRectOnScreen(*c));
  }
  return MakeDC(hwnd, gdi::Point(r.left, r.top), clip);
}

int ReleaseDC(HWND hwnd, HDC dc) {
  WindowSystem& ws = State();
  bool known = std::any_of(ws.dcs.begin(), ws.dcs.end(), [&](const DeviceContextUse& u) { return u.dc == dc; });
  if (!known) return 0;
  ReleaseTrackedDC(dc);
  return 1;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* w = FindOrFail(hwnd);
  if (w == nullptr) return FALSE;
  if (!VisibleChain(hwnd)) return TRUE;
  DrawFrameIfNeeded(hwnd);
  if ((w = Find(hwnd)) != nullptr && !w->update.Empty()) CallProc(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}
