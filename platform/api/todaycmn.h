// The Today screen's custom-item interface: the record the Today screen keeps
// for each item, the messages it sends to an item's window and the messages an
// item sends back, and the item entry (exported by ordinal 240).
#pragma once

#include "platform/api/gdi.h"
#include "platform/api/user.h"
#include "platform/api/wintypes.h"

// Kinds of Today item; plug-ins ("custom" items) are the only kind this
// device's Today screen shows.
constexpr DWORD TLIT_CUSTOM = 4;

// One item of the Today screen. The Today screen owns the record (its address
// stays fixed while the item lives); an item reads and sets cyp, its height in
// pixels, when it answers WM_TODAYCUSTOM_QUERYREFRESHCACHE.
struct TODAYLISTITEM {
  WCHAR szName[32] = {};
  DWORD tlit = TLIT_CUSTOM;
  DWORD dwOrder = 0;
  DWORD cyp = 0;
  BOOL fEnabled = FALSE;
  BOOL fOptions = FALSE;
  DWORD grfFlags = 0;
  WCHAR szDLLPath[MAX_PATH] = {};
  HINSTANCE hinstDLL = nullptr;
  HWND hwndCustom = nullptr;
  BOOL fSizeOnDraw = FALSE;
  BYTE* prgbCachedData = nullptr;
  DWORD cbCachedData = 0;
};
using LPTODAYLISTITEM = TODAYLISTITEM*;

// The item entry: creates the item's window as a child of parent and returns
// it (null: no item). Exported by ordinal only.
constexpr WORD ORDINAL_INITIALIZEITEM = 240;
using PFNCUSTOMINITIALIZEITEM = HWND (*)(TODAYLISTITEM* item, HWND parent);

// From the Today screen to an item's window.
constexpr UINT WM_TODAYCUSTOM_CLEARCACHE = WM_USER + 242;          // 1266
constexpr UINT WM_TODAYCUSTOM_QUERYREFRESHCACHE = WM_USER + 243;   // 1267: wParam TODAYLISTITEM*; 1 = repaint me
constexpr UINT WM_TODAYCUSTOM_RECEIVEDSELECTION = WM_USER + 244;   // 1268: wParam the key that moved it (0: a tap)
constexpr UINT WM_TODAYCUSTOM_LOSTSELECTION = WM_USER + 245;       // 1269
constexpr UINT WM_TODAYCUSTOM_USERNAVIGATION = WM_USER + 246;      // 1270: wParam VK_UP/VK_DOWN; nonzero = handled
constexpr UINT WM_TODAYCUSTOM_ACTION = WM_USER + 247;              // 1271: the action key on the selected item

// From an item to the Today screen (its parent window).
constexpr UINT TODAYM_GETCOLOR = WM_USER + 100;        // 1124: wParam a TODAYCOLOR_ index; answers a COLORREF
constexpr UINT TODAYM_DRAWWATERMARK = WM_USER + 101;   // 1125: lParam TODAYDRAWWATERMARKINFO*
constexpr UINT TODAYM_TOOKSELECTION = WM_USER + 102;   // 1126: wParam the item's window

constexpr WPARAM TODAYCOLOR_TEXT = 0x10000004;
constexpr WPARAM TODAYCOLOR_HIGHLIGHT = 0x10000022;
constexpr WPARAM TODAYCOLOR_HIGHLIGHTEDTEXT = 0x10000023;

// What TODAYM_DRAWWATERMARK paints: rc of hdc (in hdc's coordinates), which
// draws for the item window hwnd, gets the Today screen's own background.
struct TODAYDRAWWATERMARKINFO {
  HDC hdc = nullptr;
  RECT rc = {};
  HWND hwnd = nullptr;
};

// The shell signals this manual-reset event once the Today screen is up;
// items wait for it (with time-out 0) before they read anything.
inline constexpr const WCHAR* SHELL_API_READY_EVENT = u"SYSTEM/ShellAPIReady";
