// Popup menus: TrackPopupMenu and TrackPopupMenuEx.
//
// The menu runs its own modal loop. It holds the stylus capture and handles
// stylus and keys itself; everything else (paint, timers, posted messages)
// is dispatched as usual. A tap on an enabled command chooses it; a tap
// outside every open menu dismisses the whole menu, and neither the press
// nor its release is passed on. Escape closes the innermost submenu, or the
// menu. Up/down move the highlight over enabled items (skipping separators
// and grayed items), right/Enter open a submenu, left closes one, Enter
// chooses. Submenus cascade to the right (to the left when they would stick
// out); every menu is moved inside the screen.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/kernel.h"
#include "platform/controls/control_classes.h"
#include "platform/controls/control_common.h"
#include "platform/controls/control_skeleton.h"
#include "platform/controls/dialog_manager.h"
#include "platform/controls/look.h"
#include "platform/core/core.h"
#include "platform/core/frontend.h"

namespace controls {
namespace {

struct Level {
  HMENU menu = nullptr;
  std::vector<core::MenuItemView> items;
  std::vector<Rect> rects;   // client coordinates of each item
  HWND window = nullptr;
  int hot = -1;
  HFONT font = nullptr;      // not owned
};

struct MenuWindow {
  std::shared_ptr<Level> level;
};

// A menu level's window: it only paints; the tracker handles its input.
struct MenuWindowControl {
  using Record = MenuWindow;
  static void Paint(HWND hwnd, const MenuWindow& window);
  static LRESULT Message(HWND hwnd, MenuWindow&, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
};
using MenuWindows = ControlSkeleton<MenuWindowControl>;

bool IsSeparator(const core::MenuItemView& item) { return (item.flags & MF_SEPARATOR) != 0; }
bool IsEnabled(const core::MenuItemView& item) { return !IsSeparator(item) && !(item.flags & (MF_GRAYED | MF_DISABLED)); }
bool OpensSubmenu(const core::MenuItemView& item) { return (item.flags & MF_POPUP) && item.submenu; }

// The label as shown: "&&" is a literal ampersand, a single "&" marks a
// mnemonic (not drawn), and a tab starts the accelerator text (not shown).
std::u16string Label(const std::u16string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\t') break;
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') out.push_back(u'&');
      if (i + 1 < text.size()) ++i;
      else break;
      if (text[i] == u'&') continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

int ItemHeight(int lineHeight) { return lineHeight + look::Scale(6); }
int SeparatorHeight() { return look::Scale(7); }
int CheckSpace() { return look::Scale(16); }
int ArrowSpace() { return look::Scale(14); }

// Measures the level and makes its (hidden) window at the given screen point,
// moved so the whole menu is on the screen.
SIZE Measure(Level& level) {
  MeasureScope measure(nullptr, level.font);
  int line = measure.LineHeight();
  int width = look::Scale(60);
  int y = 1;
  level.rects.clear();
  for (const core::MenuItemView& item : level.items) {
    int h = IsSeparator(item) ? SeparatorHeight() : ItemHeight(line);
    level.rects.push_back(Rect(0, y, 0, y + h));
    y += h;
    if (!IsSeparator(item)) width = std::max(width, CheckSpace() + measure.TextWidth(Label(item.text)) + ArrowSpace() + look::Scale(6));
  }
  for (Rect& r : level.rects) r.right = width;
  return SIZE{width + 2, y + 1};   // + the border
}

bool CreateLevelWindow(Level& level, int x, int y, SIZE size, std::shared_ptr<Level> self) {
  int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  x = std::clamp(x, 0, std::max(0, screenWidth - size.cx));
  y = std::clamp(y, 0, std::max(0, screenHeight - size.cy));
  level.window = CreateWindowEx(WS_EX_TOPMOST, kPopupMenuClass, u"", WS_POPUP | WS_BORDER, x, y, size.cx, size.cy,
                                nullptr, nullptr, nullptr, nullptr);
  if (!level.window) return false;
  if (std::shared_ptr<MenuWindow> window = MenuWindows::Find(level.window)) window->level = std::move(self);
  ShowWindow(level.window, SW_SHOWNA);
  return true;
}

void PaintLevel(HWND hwnd, const Level& level) {
  PaintScope paint(hwnd, level.font);
  HDC dc = paint.dc();
  if (!dc) return;
  look::FillSolid(dc, ClientRect(hwnd), look::WindowColor());
  for (size_t i = 0; i < level.items.size(); ++i) {
    const core::MenuItemView& item = level.items[i];
    Rect r = level.rects[i];
    if (IsSeparator(item)) {
      look::HorizontalLine(dc, r.left + look::Scale(2), r.right - look::Scale(2), r.top + r.Height() / 2, look::GrayTextColor());
      continue;
    }
    bool hot = static_cast<int>(i) == level.hot;
    bool enabled = IsEnabled(item);
    COLORREF ink = enabled ? look::TextColor() : look::GrayTextColor();
    if (hot) {
      look::FillSolid(dc, r, look::HighlightColor());
      ink = enabled ? look::HighlightTextColor() : look::GrayTextColor();
    }
    if (item.flags & MF_CHECKED) {
      int side = std::min(CheckSpace(), r.Height()) - look::Scale(6);
      look::DrawCheckMark(dc, Rect::FromSize(r.left + look::Scale(4), r.top + (r.Height() - side) / 2, side, side), ink);
    }
    look::DrawLabel(dc, Label(item.text), Rect(r.left + CheckSpace(), r.top, r.right - ArrowSpace(), r.bottom),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, ink);
    if (OpensSubmenu(item)) {
      int side = look::Scale(9);
      look::DrawArrow(dc, Rect::FromSize(r.right - ArrowSpace() + (ArrowSpace() - side) / 2, r.top + (r.Height() - side) / 2, side, side),
                      look::Arrow::Right, ink);
    }
  }
}

// The level is handed over right after the window is made; until then the
// window paints as a plain one.
void MenuWindowControl::Paint(HWND hwnd, const MenuWindow& window) {
  if (window.level) PaintLevel(hwnd, *window.level);
  else DefWindowProc(hwnd, WM_PAINT, 0, 0);
}

class MenuTracker;

// The menus being tracked, innermost last: a menu opened from inside another
// menu's loop runs nested in it.
std::vector<MenuTracker*>& RunningTrackers() {
  static std::vector<MenuTracker*> trackers;
  return trackers;
}

// One run of TrackPopupMenu.
class MenuTracker {
 public:
  MenuTracker(HWND owner, UINT flags) : owner_(owner), flags_(flags) { RunningTrackers().push_back(this); }
  ~MenuTracker() {
    CloseFrom(0);
    auto& trackers = RunningTrackers();
    trackers.erase(std::remove(trackers.begin(), trackers.end(), this), trackers.end());
  }
  MenuTracker(const MenuTracker&) = delete;
  MenuTracker& operator=(const MenuTracker&) = delete;

  // Dismisses the menu at once: its windows go now, and its loop returns
  // without a choice as soon as control comes back to it.
  void Cancel() {
    done_ = true;
    chosen_ = 0;
    if (GetCapture() && IsOurs(GetCapture())) ReleaseCapture();
    CloseFrom(0);
  }

  bool Open(HMENU menu, int x, int y) {
    auto level = LoadLevel(menu, 0);
    if (!level) return false;
    SIZE size = Measure(*level);
    if (flags_ & TPM_CENTERALIGN) x -= size.cx / 2;
    else if (flags_ & TPM_RIGHTALIGN) x -= size.cx;
    if (flags_ & TPM_BOTTOMALIGN) y -= size.cy;
    else if (flags_ & TPM_VCENTERALIGN) y -= size.cy / 2;
    if (!CreateLevelWindow(*level, x, y, size, level)) return false;
    levels_.push_back(level);
    return true;
  }

  // Runs the loop; the chosen command, or 0 when dismissed.
  UINT Run() {
    stylusHeldAtOpen_ = (GetKeyState(static_cast<int>(VK_LBUTTON)) & 0x8000) != 0;
    while (!done_ && !levels_.empty()) {
      HWND top = levels_.back()->window;
      if (GetCapture() != top) SetCapture(top);
      MSG msg{};
      BOOL got = GetMessage(&msg, nullptr, 0, 0);
      if (got == 0 || got == -1) {
        if (msg.message == WM_QUIT && !core::ShutdownRequested()) PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
          Stylus(msg);
          break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
          Key(static_cast<UINT>(msg.wParam));
          break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
          break;
        case WM_CANCELMODE:
          if (msg.hwnd == nullptr || IsOurs(msg.hwnd) || msg.hwnd == owner_) done_ = true;
          else DispatchMessage(&msg);
          break;
        default:
          DispatchMessage(&msg);
          break;
      }
    }
    if (GetCapture() && IsOurs(GetCapture())) ReleaseCapture();
    CloseFrom(0);
    return chosen_;
  }

 private:
  std::shared_ptr<Level> LoadLevel(HMENU menu, int index) {
    if (owner_ && !(flags_ & TPM_NONOTIFY)) {
      SendMessage(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(static_cast<WORD>(index), FALSE));
    }
    auto level = std::make_shared<Level>();
    level->menu = menu;
    level->font = DefaultControlFont();
    if (!core::GetMenuItems(menu, level->items)) return nullptr;
    return level;
  }

  bool IsOurs(HWND hwnd) const {
    for (const auto& level : levels_)
      if (level->window == hwnd) return true;
    return false;
  }

  void CloseFrom(size_t depth) {
    while (levels_.size() > depth) {
      HWND window = levels_.back()->window;
      levels_.pop_back();
      if (GetCapture() == window) ReleaseCapture();
      if (IsWindow(window)) DestroyWindow(window);
    }
    if (!levels_.empty()) InvalidateRect(levels_.back()->window, nullptr, FALSE);
  }

  void SetHot(size_t depth, int index) {
    Level& level = *levels_[depth];
    if (level.hot == index) return;
    level.hot = index;
    InvalidateRect(level.window, nullptr, FALSE);
  }

  void OpenSubmenu(size_t depth, bool selectFirst) {
    Level& parent = *levels_[depth];
    if (parent.hot < 0) return;
    const core::MenuItemView& item = parent.items[static_cast<size_t>(parent.hot)];
    if (!OpensSubmenu(item) || !IsEnabled(item)) return;
    if (levels_.size() > depth + 1 && levels_[depth + 1]->menu == item.submenu) return;
    CloseFrom(depth + 1);
    auto level = LoadLevel(item.submenu, parent.hot);
    if (!level) return;
    SIZE size = Measure(*level);
    RECT pr{};
    GetWindowRect(parent.window, &pr);
    int x = pr.right - 2;
    if (x + size.cx > GetSystemMetrics(SM_CXSCREEN)) x = std::max(0, static_cast<int>(pr.left) - size.cx + 2);
    int y = pr.top + parent.rects[static_cast<size_t>(parent.hot)].top;
    if (!CreateLevelWindow(*level, x, y, size, level)) return;
    levels_.push_back(level);
    if (selectFirst) MoveHot(levels_.size() - 1, 1);
  }

  // Moves the highlight of a level to the next enabled item in direction step.
  void MoveHot(size_t depth, int step) {
    Level& level = *levels_[depth];
    int n = static_cast<int>(level.items.size());
    if (n == 0) return;
    int i = level.hot;
    for (int tries = 0; tries < n; ++tries) {
      i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
      if (IsEnabled(level.items[static_cast<size_t>(i)])) {
        SetHot(depth, i);
        return;
      }
    }
  }

  void Choose(const core::MenuItemView& item) {
    chosen_ = item.id;
    done_ = true;
  }

  // The level and item under a screen point; false when outside every menu.
  bool HitTest(POINT screen, size_t* depth, int* index) const {
    for (size_t d = levels_.size(); d-- > 0;) {
      RECT wr{};
      GetWindowRect(levels_[d]->window, &wr);
      if (!PtInRect(&wr, screen)) continue;
      *depth = d;
      *index = -1;
      POINT client = screen;
      ScreenToClient(levels_[d]->window, &client);
      for (size_t i = 0; i < levels_[d]->rects.size(); ++i)
        if (levels_[d]->rects[i].Contains(client.x, client.y)) *index = static_cast<int>(i);
      return true;
    }
    return false;
  }

  void Stylus(const MSG& msg) {
    POINT p = PointFromLParam(msg.lParam);
    if (msg.hwnd) ClientToScreen(msg.hwnd, &p);
    size_t depth = 0;
    int index = -1;
    bool inside = HitTest(p, &depth, &index);
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK) {
      if (!inside) {
        // A tap outside dismisses the menu; its release is swallowed too.
        dismissing_ = true;
        CloseFrom(0);
        WaitForRelease();
        done_ = true;
        return;
      }
      downInside_ = true;
    }
    if (!inside || index < 0) return;
    if (msg.message == WM_MOUSEMOVE && !downInside_ && !stylusHeldAtOpen_) return;
    if (msg.message == WM_MOUSEMOVE) movedOverItem_ = true;
    const core::MenuItemView& item = levels_[depth]->items[static_cast<size_t>(index)];
    SetHot(depth, IsSeparator(item) ? -1 : index);
    if (OpensSubmenu(item)) {
      OpenSubmenu(depth, false);
      return;
    }
    CloseFrom(depth + 1);
    if (msg.message == WM_LBUTTONUP && IsEnabled(item) && (downInside_ || movedOverItem_)) Choose(item);
  }

  // After a dismissing press, takes stylus messages until the release so no
  // window below sees half a tap.
  void WaitForRelease() {
    while (true) {
      MSG msg{};
      BOOL got = GetMessage(&msg, nullptr, 0, 0);
      if (got == 0 || got == -1) {
        if (msg.message == WM_QUIT && !core::ShutdownRequested()) PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      if (msg.message == WM_LBUTTONUP) return;
      if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONDOWN) continue;
      if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR) continue;
      DispatchMessage(&msg);
    }
  }

  void Key(UINT key) {
    size_t depth = levels_.size() - 1;
    Level& level = *levels_[depth];
    switch (key) {
      case VK_ESCAPE:
        if (depth == 0) done_ = true;
        else CloseFrom(depth);
        return;
      case VK_UP:
        MoveHot(depth, -1);
        return;
      case VK_DOWN:
        MoveHot(depth, 1);
        return;
      case VK_RIGHT:
        OpenSubmenu(depth, true);
        return;
      case VK_LEFT:
        if (depth > 0) CloseFrom(depth);
        return;
      case VK_RETURN: {
        if (level.hot < 0) {
          if (depth == 0) done_ = true;   // nothing highlighted: Enter closes the menu
          return;
        }
        const core::MenuItemView& item = level.items[static_cast<size_t>(level.hot)];
        if (OpensSubmenu(item)) OpenSubmenu(depth, true);
        else if (IsEnabled(item)) Choose(item);
        return;
      }
      default:
        return;
    }
  }

  HWND owner_;
  UINT flags_;
  std::vector<std::shared_ptr<Level>> levels_;
  UINT chosen_ = 0;
  bool done_ = false;
  bool dismissing_ = false;
  bool downInside_ = false;
  bool movedOverItem_ = false;
  bool stylusHeldAtOpen_ = false;
};

}  // namespace

WNDPROC PopupMenuWindowProc() { return ControlSkeleton<MenuWindowControl>::WindowProc; }

void EndMenus() {
  // A copy: closing a menu's windows may run code that ends other menus.
  std::vector<MenuTracker*> trackers = RunningTrackers();
  for (MenuTracker* tracker : trackers) {
    const auto& running = RunningTrackers();
    if (std::find(running.begin(), running.end(), tracker) != running.end()) tracker->Cancel();
  }
}

}  // namespace controls

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
  if (GetMenuItemCount(menu) < 0) {
    SetLastError(1401);   // ERROR_INVALID_MENU_HANDLE
    return FALSE;
  }
  UINT chosen = 0;
  {
    controls::MenuTracker tracker(owner, flags);
    if (!tracker.Open(menu, x, y)) return FALSE;
    chosen = tracker.Run();
  }
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen != 0 && owner && IsWindow(owner)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
