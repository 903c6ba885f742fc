// Services of the window system for the device's other layers (controls,
// shell, device front ends) and for tests. Not part of the program's API.
#pragma once

#include <string>
#include <vector>

#include "platform/api/resources.h"
#include "platform/api/user.h"
#include "platform/gdi/geometry.h"

namespace core {

// The area below the task bar (and above a menu bar): where CW_USEDEFAULT
// places top-level windows. Starts as the screen minus a 26-pixel task bar
// (96 dpi, scaled); the shell changes it with SystemParametersInfo or here.
gdi::Rect WorkArea();
void SetWorkArea(const gdi::Rect& area);
int TaskBarHeight();   // 26 pixels at 96 dpi, scaled by the vertical dpi

// A dialog template of a module (null instance: the running program).
const res::Dialog* FindDialogTemplate(HINSTANCE instance, LPCWSTR name);

// One item of a menu, as TrackPopupMenu shows it. Null for a bad menu.
struct MenuItemView {
  std::u16string text;
  UINT id = 0;
  UINT flags = 0;        // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP ...
  HMENU submenu = nullptr;
};
bool GetMenuItems(HMENU menu, std::vector<MenuItemView>& out);

// Programs. RunProgram loads the module at a device path and runs its entry
// as a new process, blocking until it returns; then the process's windows are
// destroyed, its classes unregistered and its module unloaded. False when the
// module cannot be loaded or is not a program (the last error says why).
bool RunProgram(LPCWSTR devicePath, LPCWSTR commandLine = nullptr, int* exitCode = nullptr);
// The queued form (CreateProcess, ShellExecuteEx): the start waits until the
// device's top-level loop (RunDeviceLoop) takes it. Returns the process id.
DWORD QueueProgramStart(LPCWSTR devicePath, LPCWSTR commandLine);
bool HasPendingProgramStart();
// Runs the oldest queued start, if any, and returns whether one ran.
bool RunPendingProgramStart();
// The device's top-level loop: dispatches messages and starts queued
// programs until the device shuts down.
void RunDeviceLoop();

struct ProcessView {
  DWORD id = 0;
  std::u16string path;          // device path of the image
  std::vector<HWND> windows;    // its top-level windows, topmost first
};
std::vector<ProcessView> RunningProcesses();

// A character typed by the front end (a character without a key: CJK text).
// It arrives as WM_CHAR at the focus window, in input order.
void InjectChar(WCHAR ch);

// The hardware keys that belong to the shell rather than to the focus window
// (the soft keys, which press the active window's menu bar). The shell
// registers one handler; it sees every key press before any message loop does,
// modal loops included, and returns true when it took the key.
using HardwareKeyHandler = bool (*)(UINT virtualKey);
void SetHardwareKeyHandler(HardwareKeyHandler handler);

// A dialog or message box running its modal loop over its owner. While the
// owner is disabled, its input goes to this window and the windows it owns
// only: every other window the owner owns (its menu bar) gets no stylus and
// no keys.
void SetModalOverOwner(HWND hwnd, bool modal);
// Whether stylus and keys may reach the window: it and its parents are
// enabled, and no owner of its top-level window is kept quiet by a modal
// window.
bool TakesInput(HWND hwnd);

// Drops every window, timer, queued message, menu and process and clears the
// screen to the settings' size; system classes (null instance) stay
// registered. platform::ResetForTests (platform/shell/device_reset.h) calls
// it with every other layer's reset.
void ResetForTests();

}  // namespace core
