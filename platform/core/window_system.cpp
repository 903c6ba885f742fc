// The window system's tables, handle checks and window geometry.
#include "platform/core/window_system.h"

#include "platform/api/kernel.h"
#include "platform/core/core.h"
#include "platform/kernel/device_settings.h"

namespace core {

namespace {

LRESULT DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The window goes into State().windows, not ws.windows, so ws must be the record State() already
// returns. The parent handle stays null, and that is where the walks up the parent chain end.
void CreateDesktop(WindowSystem& ws) {
  auto cls = std::make_shared<WindowClass>();
  cls->name = u"#32769";
  cls->global = true;
  cls->info.lpfnWndProc = DesktopProc;
  // By Win32 convention a class brush may be a system colour index plus one, which keeps index 0
  // distinct from a null brush.
  cls->info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BACKGROUND + 1));
  // This points into cls->name, so the name must not change while the class is in use.
  cls->info.lpszClassName = cls->name.c_str();
  cls->windowCount = 1;
  auto w = std::make_unique<Window>();
  w->windowClass = cls;
  w->proc = DesktopProc;
  w->style = WS_VISIBLE | WS_CLIPCHILDREN;
  w->rect = gdi::Rect(0, 0, ws.screen.width, ws.screen.height);
  w->update.Add(w->rect);
  w->eraseNeeded = true;
  ws.desktop = AllocateWindow(std::move(w));
}

}  // namespace

// Order matters here: the desktop takes its size from ws.screen and its handle from the windows
// table, so both are set up before CreateDesktop runs. The default Process has id 0 and keeps the
// stack non-empty for CurrentProcess().
void InitializeState(WindowSystem& ws) {
  const device::Settings& settings = device::CurrentSettings();
  ws.screen = gdi::Framebuffer(settings.screenWidth, settings.screenHeight, 0);
  ws.windows.Reset();
  ws.workArea = gdi::Rect(0, TaskBarHeight(), settings.screenWidth, settings.screenHeight);
  ws.processes.clear();
  ws.processes.push_back(Process{});
  ws.menus.Reset();
  CreateDesktop(ws);
}

WindowSystem& State() {
  // Made on first use and kept as long as the device runs. Set before it is
  // filled, because filling it creates the desktop window through it.
  static WindowSystem* state = nullptr;
  if (state == nullptr) {
    state = new WindowSystem();
    InitializeState(*state);
  }
  return *state;
}

Window* Find(HWND hwnd) { return State().windows.Find(hwnd, kernel::HandleType::Window); }

Window* FindOrFail(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

HWND AllocateWindow(std::unique_ptr<Window> window) {
  // The raw pointer is taken before the move empties the unique_ptr, and is used again only if the
  // table gave out a handle.
  Window* w = window.get();
  HWND handle = State().windows.Add(std::move(window), kernel::HandleType::Window);
  if (handle != nullptr) w->handle = handle;
  return handle;
}

void FreeWindow(HWND hwnd) { State().windows.Remove(hwnd); }

bool IsTopLevel(const Window& w) { return w.parent == State().desktop; }

// WS_CAPTION contains the WS_BORDER bit, so the caption test compares the whole mask and comes
// before the border test. A captioned child window still gets a border.
int BorderWidth(const Window& w) {
  if (w.handle == State().desktop) return 0;
  // A caption on a top-level window is shown by the task bar, not drawn here.
  if (IsTopLevel(w) && (w.style & WS_CAPTION) == WS_CAPTION) return 0;
  // FIXME: WS_DLGFRAME, WS_THICKFRAME and WS_EX_CLIENTEDGE draw no frame of
  // their own; the controls paint their edges inside their client areas.
  if ((w.style & WS_BORDER) == 0) return 0;
  return std::max(0, device::CurrentSettings().borderWidth);
}

// Recurses through ClientOrigin up to the desktop, adding each ancestor's position and border. A
// child at x = 10 in a top-level window at x = 20 with a border of 1 lands at 20 + 1 + 10 = 31. If
// the parent isn't found, the rect is returned unshifted.
gdi::Rect WindowRectOnScreen(const Window& w) {
  gdi::Rect r = w.rect;
  if (Window* parent = Find(w.parent)) {
    gdi::Point origin = ClientOrigin(*parent);
    r.Offset(origin.x, origin.y);
  }
  return r;
}

gdi::Point ClientOrigin(const Window& w) {
  gdi::Rect r = WindowRectOnScreen(w);
  int b = BorderWidth(w);
  return {r.left + b, r.top + b};
}

gdi::Rect ClientRectOnScreen(const Window& w) {
  gdi::Rect r = WindowRectOnScreen(w);
  int b = BorderWidth(w);
  r.Inflate(-b, -b);
  // A border can use up the whole window: width 3 with border 2 leaves the right edge left of the
  // left one. Callers then get a zero-sized rect instead of an inverted one.
  if (r.Empty()) return gdi::Rect(r.left, r.top, r.left, r.top);
  return r;
}

gdi::Rect ClientRectLocal(const Window& w) {
  int b = BorderWidth(w);
  return gdi::Rect(0, 0, std::max(0, w.rect.Width() - 2 * b), std::max(0, w.rect.Height() - 2 * b));
}

bool VisibleChain(HWND hwnd) {
  for (Window* w = Find(hwnd); w != nullptr; w = Find(w->parent)) {
    if ((w->style & WS_VISIBLE) == 0) return false;
  }
  // The loop also ends at once for a handle that isn't found, which must not count as visible.
  return Find(hwnd) != nullptr;
}

HWND TopLevelOf(HWND hwnd) {
  HWND desktop = State().desktop;
  Window* w = Find(hwnd);
  // The desktop is refused here because its own parent is never the desktop; a broken parent chain
  // gives null too.
  if (w == nullptr || hwnd == desktop) return nullptr;
  while (w->parent != desktop) {
    Window* parent = Find(w->parent);
    if (parent == nullptr) return nullptr;
    w = parent;
  }
  return w->handle;
}

bool IsInSubtree(HWND root, HWND hwnd) {
  for (Window* w = Find(hwnd); w != nullptr; w = Find(w->parent)) {
    if (w->handle == root) return true;
  }
  return false;
}

void CollectSubtree(HWND root, std::vector<HWND>& out) {
  Window* w = Find(root);
  if (w == nullptr) return;
  out.push_back(root);
  std::vector<HWND> children = w->children;
  for (HWND child : children) CollectSubtree(child, out);
}

Region VisibleWindowRegion(HWND hwnd) {
  Region region;
  if (!VisibleChain(hwnd)) return region;
  Window* w = Find(hwnd);
  region.Add(WindowRectOnScreen(*w));
  // Walk up: each level clips to its parent's client area and loses the
  // visible siblings above it.
  for (Window* level = w; level != nullptr;) {
    Window* parent = Find(level->parent);
    if (parent == nullptr) break;
    region.Intersect(ClientRectOnScreen(*parent));
    for (HWND sibling : parent->children) {
      // Children are listed topmost first, so those met before this window lie above it and the
      // rest cannot cover it.
      if (sibling == level->handle) break;
      Window* s = Find(sibling);
      if (s != nullptr && (s->style & WS_VISIBLE)) region.Subtract(WindowRectOnScreen(*s));
    }
    level = parent;
  }
  region.Intersect(gdi::Rect(0, 0, State().screen.width, State().screen.height));
  return region;
}

// Children are cut out with their borders, using their full window rects. A stale handle gives an
// empty region.
Region VisibleClientRegion(HWND hwnd) {
  Region region = VisibleWindowRegion(hwnd);
  Window* w = Find(hwnd);
  if (w == nullptr || region.Empty()) return region;
  region.Intersect(ClientRectOnScreen(*w));
  for (HWND child : w->children) {
    Window* c = Find(child);
    if (c != nullptr && (c->style & WS_VISIBLE)) region.Subtract(WindowRectOnScreen(*c));
  }
  return region;
}

// The running program is the top of the stack. The reference goes stale when processes grows or
// this entry is popped.
Process& CurrentProcess() { return State().processes.back(); }
DWORD CurrentProcessId() { return CurrentProcess().id; }

}  // namespace core
