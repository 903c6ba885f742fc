// The menu bar window: a strip along the bottom of the screen, owned by a
// top-level window, with one soft-key button per descriptor entry (left and
// right halves for the usual two). A command button sends its command to the
// bar's parent; a drop-down button opens its submenu above the bar and posts
// the chosen command.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/api/aygshell.h"
#include "platform/api/gdi.h"
#include "platform/api/kernel.h"
#include "platform/api/scoped_select.h"
#include "platform/api/user.h"
#include "platform/controls/look_shell.h"
#include "platform/kernel/dpi_scaling.h"
#include "platform/shell/menubar.h"
#include "platform/core/core.h"

namespace shell {

namespace {

// Posted to a bar by HandleSoftKey: wParam is the button index.
constexpr UINT kPressButton = WM_USER + 100;

struct Button {
  std::u16string caption;
  WORD command = 0;
  BYTE state = 0;
  BYTE style = 0;
  WORD submenu = kNoSubmenu;
};

struct MenuBar {
  HWND parent = nullptr;     // receives the commands
  HWND topLevel = nullptr;   // the owner, resized to end above the bar
  HMENU menu = nullptr;      // owned
  std::vector<Button> buttons;
  int pressed = -1;
  bool colorBk = false;
  COLORREF background = 0;
};

// The device's table of menu bars, by bar window.
std::unordered_map<HWND, MenuBar>& Bars() {
  static std::unordered_map<HWND, MenuBar> bars;
  return bars;
}

MenuBar* Find(HWND bar) {
  auto it = Bars().find(bar);
  return it == Bars().end() ? nullptr : &it->second;
}

HWND TopLevelOf(HWND hwnd) {
  while (hwnd != nullptr && (::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) != 0) hwnd = ::GetParent(hwnd);
  return hwnd;
}

// Button i's slot in bar client coordinates: equal shares of the width.
RECT Slot(HWND bar, const MenuBar& state, int i) {
  RECT client;
  ::GetClientRect(bar, &client);
  const int count = std::max<int>(1, static_cast<int>(state.buttons.size()));
  const int width = client.right - client.left;
  return RECT{width * i / count, 0, width * (i + 1) / count, client.bottom};
}

int HitButton(HWND bar, const MenuBar& state, POINT p) {
  for (int i = 0; i < static_cast<int>(state.buttons.size()); ++i) {
    const RECT r = Slot(bar, state, i);
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return i;
  }
  return -1;
}

void Paint(HWND bar, const MenuBar& state) {
  PAINTSTRUCT ps;
  const HDC dc = ::BeginPaint(bar, &ps);
  RECT client;
  ::GetClientRect(bar, &client);
  controls::look::DrawMenuBarFace(dc, gdi::Rect(client), state.colorBk ? &state.background : nullptr);
  {
    ScopedSelectObject selectFont(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    for (int i = 0; i < static_cast<int>(state.buttons.size()); ++i) {
      const Button& b = state.buttons[static_cast<size_t>(i)];
      gdi::Rect slot(Slot(bar, state, i));
      slot.top += 1;   // below the bar's top line
      controls::look::DrawSoftKey(dc, slot, b.caption, i == state.pressed, (b.state & kButtonEnabled) != 0);
    }
  }
  ::EndPaint(bar, &ps);
}

void SetPressed(HWND bar, int index) {
  if (MenuBar* state = Find(bar); state != nullptr && state->pressed != index) {
    state->pressed = index;
    ::InvalidateRect(bar, nullptr, FALSE);
  }
}

// Runs button i: a command to the parent, or the drop-down's submenu.
void Press(HWND bar, int i) {
  MenuBar* state = Find(bar);
  if (state == nullptr || i < 0 || i >= static_cast<int>(state->buttons.size())) return;
  const Button b = state->buttons[static_cast<size_t>(i)];
  const HWND parent = state->parent;
  if ((b.state & kButtonEnabled) == 0) return;

  if ((b.style & kButtonDropDown) != 0 && b.submenu != kNoSubmenu) {
    const HMENU submenu = ::GetSubMenu(state->menu, b.submenu);
    if (submenu == nullptr) return;
    // Opened above the button, from its left edge on the left half and from
    // its right edge on the right half, so it stays on the screen.
    RECT slot = Slot(bar, *state, i);
    ::MapWindowPoints(bar, nullptr, reinterpret_cast<LPPOINT>(&slot), 2);
    const bool rightHalf = 2 * i + 1 > static_cast<int>(state->buttons.size());
    SetPressed(bar, i);
    ::UpdateWindow(bar);
    const UINT flags = TPM_BOTTOMALIGN | TPM_RETURNCMD | (rightHalf ? TPM_RIGHTALIGN : TPM_LEFTALIGN);
    const int command = ::TrackPopupMenu(submenu, flags, rightHalf ? slot.right : slot.left, slot.top, 0, parent, nullptr);
    SetPressed(bar, -1);   // the bar may be gone by now; SetPressed looks it up
    if (command != 0) ::PostMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
    return;
  }
  ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(b.command, 0), 0);
}

LRESULT MenuBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  MenuBar* state = Find(bar);
  switch (message) {
    case WM_PAINT:
      if (state != nullptr) {
        Paint(bar, *state);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      if (state != nullptr) {
        const int hit = HitButton(bar, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (hit >= 0 && (state->buttons[static_cast<size_t>(hit)].state & kButtonEnabled) != 0) {
          ::SetCapture(bar);
          SetPressed(bar, hit);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (state != nullptr && state->pressed >= 0) {
        const int pressed = state->pressed;
        const int hit = HitButton(bar, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        ::ReleaseCapture();
        SetPressed(bar, -1);
        if (hit == pressed) Press(bar, hit);
      }
      return 0;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      SetPressed(bar, -1);
      break;
    case kPressButton:
      Press(bar, static_cast<int>(wParam));
      return 0;
    case SHCMBM_GETMENU:
      return state != nullptr ? reinterpret_cast<LRESULT>(state->menu) : 0;
    case SHCMBM_GETSUBMENU:
      if (state != nullptr) {
        for (const Button& b : state->buttons)
          if (b.command == static_cast<WORD>(lParam) && b.submenu != kNoSubmenu)
            return reinterpret_cast<LRESULT>(::GetSubMenu(state->menu, b.submenu));
      }
      return 0;
    case WM_DESTROY:
      if (state != nullptr) {
        if (state->menu != nullptr) ::DestroyMenu(state->menu);
        Bars().erase(bar);
      }
      return 0;
    default:
      break;
  }
  return ::DefWindowProc(bar, message, wParam, lParam);
}

bool RegisterMenuBarClass() {
  WNDCLASS existing;
  if (::GetClassInfo(nullptr, MENUBAR_CLASS, &existing)) return true;
  WNDCLASS wc;
  wc.lpfnWndProc = &MenuBarProc;
  wc.lpszClassName = MENUBAR_CLASS;
  wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
  return ::RegisterClass(&wc) != 0;
}

std::u16string LoadCaption(HINSTANCE instance, UINT id) {
  WCHAR text[128] = {};
  const int length = ::LoadString(instance, id, text, 128);
  return std::u16string(text, static_cast<size_t>(std::max(0, length)));
}

// Buttons of a descriptor, or of a menu (SHCMBF_HMENU): one drop-down per popup.
bool LoadButtons(const SHMENUBARINFO& info, MenuBar& state) {
  if ((info.dwFlags & SHCMBF_EMPTYBAR) != 0) return true;
  if ((info.dwFlags & SHCMBF_HMENU) != 0) {
    state.menu = ::LoadMenu(info.hInstRes, MAKEINTRESOURCE(info.nToolBarId));
    if (state.menu == nullptr) return false;
    const int count = ::GetMenuItemCount(state.menu);
    for (int i = 0; i < count; ++i) {
      Button b;
      WCHAR text[128] = {};
      ::GetMenuString(state.menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
      b.caption = text;
      b.state = kButtonEnabled;
      if (::GetSubMenu(state.menu, i) != nullptr) {
        b.style = kButtonDropDown;
        b.submenu = static_cast<WORD>(i);
      } else {
        b.command = static_cast<WORD>(::GetMenuItemID(state.menu, i));
      }
      state.buttons.push_back(std::move(b));
    }
    return true;
  }
  const HRSRC found = ::FindResource(info.hInstRes, MAKEINTRESOURCE(info.nToolBarId), RT_RCDATA);
  if (found == nullptr) return false;
  const auto* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(info.hInstRes, found)));
  const std::optional<MenuBarDescriptor> descriptor =
      ParseMenuBarDescriptor(bytes, ::SizeofResource(info.hInstRes, found));
  if (!descriptor) return false;
  state.menu = ::LoadMenu(info.hInstRes, MAKEINTRESOURCE(descriptor->menuId));
  if (state.menu == nullptr) return false;
  for (const MenuBarButton& d : descriptor->buttons) {
    Button b;
    b.caption = LoadCaption(info.hInstRes, d.captionId);
    b.command = d.command;
    b.state = d.state;
    b.style = d.style;
    b.submenu = d.submenu;
    state.buttons.push_back(std::move(b));
  }
  return true;
}

}  // namespace

void ForgetMenuBars() { Bars().clear(); }

int MenuBarHeight() {
  return device::ScaleY(26);
}

HWND MenuBarForWindow(HWND topLevel) {
  if (topLevel == nullptr) return nullptr;
  HWND found = nullptr;
  // The newest bar wins: a window that got a second bar shows that one on top.
  for (HWND bar = ::GetWindow(::GetDesktopWindow(), GW_CHILD); bar != nullptr; bar = ::GetWindow(bar, GW_HWNDNEXT)) {
    if (const MenuBar* state = Find(bar); state != nullptr && state->topLevel == topLevel && ::IsWindow(bar)) {
      found = bar;
      break;
    }
  }
  return found;
}

bool HandleSoftKey(UINT virtualKey) {
  if (virtualKey != VK_F1 && virtualKey != VK_F2) return false;
  const HWND bar = MenuBarForWindow(::GetActiveWindow());
  const MenuBar* state = Find(bar);
  if (state == nullptr || state->buttons.empty()) return false;
  const size_t index = virtualKey == VK_F1 ? 0 : state->buttons.size() - 1;
  if (virtualKey == VK_F2 && state->buttons.size() < 2) return false;
  return ::PostMessage(bar, kPressButton, index, 0) != FALSE;
}

}  // namespace shell

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
  using namespace shell;
  if (info == nullptr) return FALSE;
  info->hwndMB = nullptr;
  // Code written for the 32-bit device passes 36.
  if (info->cbSize != sizeof(SHMENUBARINFO) && info->cbSize != 36) return FALSE;
  if (info->hwndParent == nullptr || !::IsWindow(info->hwndParent)) return FALSE;
  if (!RegisterMenuBarClass()) return FALSE;
  // From now on the soft keys press the active window's bar in every loop,
  // modal dialogs and message boxes included.
  core::SetHardwareKeyHandler(&shell::HandleSoftKey);

  MenuBar state;
  state.parent = info->hwndParent;
  state.topLevel = TopLevelOf(info->hwndParent);
  state.colorBk = (info->dwFlags & SHCMBF_COLORBK) != 0;
  state.background = info->clrBk;
  if (!LoadButtons(*info, state)) {
    if (state.menu != nullptr) ::DestroyMenu(state.menu);
    return FALSE;
  }

  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  const int top = screenHeight - MenuBarHeight();
  // A popup owned by the top-level window: it dies with its owner and never
  // takes the activation (the keys stay with the owner).
  const HWND bar = ::CreateWindowEx(WS_EX_NOACTIVATE, MENUBAR_CLASS, nullptr, WS_POPUP, 0, top, screenWidth,
                                    screenHeight - top, state.topLevel, nullptr, nullptr, nullptr);
  if (bar == nullptr) {
    if (state.menu != nullptr) ::DestroyMenu(state.menu);
    return FALSE;
  }
  Bars()[bar] = std::move(state);

  // The owner ends where the bar begins.
  RECT owner;
  if (::GetWindowRect(Bars()[bar].topLevel, &owner) && owner.bottom > top && owner.top < top)
    ::MoveWindow(Bars()[bar].topLevel, owner.left, owner.top, owner.right - owner.left, top - owner.top, TRUE);
  if ((info->dwFlags & SHCMBF_HIDDEN) == 0) ::ShowWindow(bar, SW_SHOWNA);
  info->hwndMB = bar;
  return TRUE;
}
