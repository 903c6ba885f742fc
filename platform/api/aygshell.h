// The Pocket PC shell library: the menu bar with its two soft keys, the
// library's initialisation entry and the full-screen dialog helper.
//
// A menu bar is built from a menu-bar descriptor, an RCDATA resource of the
// program (or of its language library) in the shell's little-endian layout:
//
//   WORD menu resource number, WORD button count, then per button 12 bytes:
//   WORD image index (0xFFFE: none, a text button), WORD command,
//   BYTE state (4: enabled), BYTE style (0x10: autosize, 8: drop-down),
//   WORD caption string number, WORD 0, WORD submenu index (0xFFFF: none).
//
// The bar is a window of its own along the bottom of the screen. Its owner
// (the top-level window of hwndParent) is resized so that it ends where the
// bar begins, and the bar is destroyed together with its owner. A command
// button sends WM_COMMAND(command) to hwndParent; a drop-down button opens
// its submenu above itself and the chosen item reaches hwndParent as a posted
// WM_COMMAND. The hardware soft keys (VK_F1 left, VK_F2 right) press the
// buttons of the active window's bar.
#pragma once

#include "platform/api/wintypes.h"

// The record is 36 bytes on the 32-bit device; here cbSize is sizeof of this
// record (36 is accepted as well, so code written for the device keeps working).
struct SHMENUBARINFO {
  DWORD cbSize = 0;
  HWND hwndParent = nullptr;   // the window that receives the commands
  DWORD dwFlags = 0;           // SHCMBF_
  UINT nToolBarId = 0;         // menu-bar descriptor (RCDATA) number, or an HMENU with SHCMBF_HMENU
  HINSTANCE hInstRes = nullptr;   // module holding the descriptor, its menu and caption strings
  int nBmpId = 0;              // button images: not supported, text buttons only
  int cBmpImages = 0;
  HWND hwndMB = nullptr;       // out: the menu bar's window
  COLORREF clrBk = 0;          // background with SHCMBF_COLORBK
};
using PSHMENUBARINFO = SHMENUBARINFO*;

constexpr DWORD SHCMBF_EMPTYBAR = 0x0001;        // no descriptor: a bar without buttons
constexpr DWORD SHCMBF_HIDDEN = 0x0002;          // created hidden
constexpr DWORD SHCMBF_HIDESIPBUTTON = 0x0004;   // accepted; the device has no input panel button
constexpr DWORD SHCMBF_COLORBK = 0x0008;         // paint the bar in clrBk
constexpr DWORD SHCMBF_HMENU = 0x0010;           // nToolBarId is a menu resource number: one drop-down per popup

// Messages a menu bar answers.
constexpr UINT SHCMBM_GETSUBMENU = 0x0400 + 401;   // lParam: command of a drop-down button -> its HMENU
constexpr UINT SHCMBM_GETMENU = 0x0400 + 402;      // -> the bar's whole HMENU

// The window class of menu bars (FindWindow and the window-tree dump see it).
constexpr const WCHAR* MENUBAR_CLASS = u"menu_worker";

// Creates a menu bar for mbi->hwndParent from descriptor mbi->nToolBarId of
// mbi->hInstRes. Returns FALSE (and leaves hwndMB null) when the record is
// bad, the parent is not a window, or the descriptor or its menu is missing
// or malformed.
BOOL SHCreateMenuBar(SHMENUBARINFO* mbi);

// The shell library's initialisation entry (ordinal 9 of the device's
// aygshell): registers nothing more than the device already has.
BOOL SHInitExtraControls();

struct SHINITDLGINFO {
  DWORD dwMask = 0;     // SHIDIM_
  HWND hDlg = nullptr;
  DWORD dwFlags = 0;    // SHIDIF_
};
using PSHINITDLGINFO = SHINITDLGINFO*;

constexpr DWORD SHIDIM_FLAGS = 0x0001;
constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
constexpr DWORD SHIDIF_SIPDOWN = 0x0008;
constexpr DWORD SHIDIF_FULLSCREENNOMENUBAR = 0x0010;
constexpr DWORD SHIDIF_EMPTYMENU = 0x0020;

// Sizes a dialog to the work area (above its menu bar, if it has one) when
// SHIDIF_SIZEDLG or SHIDIF_SIZEDLGFULLSCREEN is asked for. FALSE for a bad
// record or a dialog that is not a window.
BOOL SHInitDialog(SHINITDLGINFO* info);
