// The menu bar of the shell (SHCreateMenuBar in api/aygshell.h): the
// descriptor parser, and the calls the window system and the device use to
// reach a bar.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/api/wintypes.h"

namespace shell {

// Button state and style bits of a menu-bar descriptor (the toolbar's values).
constexpr BYTE kButtonEnabled = 0x04;    // TBSTATE_ENABLED
constexpr BYTE kButtonDropDown = 0x08;   // TBSTYLE_DROPDOWN
constexpr BYTE kButtonAutoSize = 0x10;   // TBSTYLE_AUTOSIZE
constexpr WORD kNoImage = 0xFFFE;        // a text button
constexpr WORD kNoSubmenu = 0xFFFF;

struct MenuBarButton {
  WORD image = kNoImage;
  WORD command = 0;
  BYTE state = 0;
  BYTE style = 0;
  WORD captionId = 0;
  WORD submenu = kNoSubmenu;   // index of a popup of the bar's menu
};

struct MenuBarDescriptor {
  WORD menuId = 0;
  std::vector<MenuBarButton> buttons;
};

// The little-endian RCDATA layout: WORD menu id, WORD button count, then 12
// bytes per button (image, command, state, style, caption, 0, submenu).
// Empty when the bytes are shorter than the count says; bytes after the last
// button are ignored.
std::optional<MenuBarDescriptor> ParseMenuBarDescriptor(const BYTE* bytes, size_t size);

// The newest menu bar of a top-level window, or null.
HWND MenuBarForWindow(HWND topLevel);

// A hardware soft key went down: VK_F1 presses the left button and VK_F2
// the right one of the active window's bar. The press is posted to the bar,
// so this may be called from anywhere (key routing, a front end). Returns
// false when there is no bar or no such button (the key then goes on as a
// normal key).
bool HandleSoftKey(UINT virtualKey);

// Height of the bar on this screen: 26 pixels at 96 dpi, scaled.
int MenuBarHeight();

// Forgets every bar's record (the window system's reset drops the bars
// without messages).
void ForgetMenuBars();

}  // namespace shell
