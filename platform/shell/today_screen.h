// The Today screen: the device's home screen under the task bar. A top-level
// window over the whole work area with a header (today's date and the owner)
// and the Today items stacked below it.
//
// Items are plug-in modules listed in the registry under HKEY_LOCAL_MACHINE
// "Software\Microsoft\Today\Items\<name>" with the values "DLL" (REG_SZ,
// device path), "Order" (DWORD), "Enabled" (DWORD 1) and "Type" (DWORD 4).
// Each is loaded (a failed attach skips it), its entry by ordinal 240 creates
// its window, and its height and freshness are asked with
// WM_TODAYCUSTOM_QUERYREFRESHCACHE every two seconds of device time and
// whenever the Today screen comes back to the front (a program ended). The
// screen answers the items' TODAYM_ messages, moves the selection with the
// up and down keys and sends the action key to the selected item.
#pragma once

#include <string>
#include <vector>

#include "platform/api/todaycmn.h"
#include "platform/api/wintypes.h"
#include "platform/controls/look_shell.h"

namespace shell {

inline constexpr const WCHAR* kTodayScreenClass = u"DesktopExplorerWindow";
inline constexpr const WCHAR* kTodayItemsKey = u"Software\\Microsoft\\Today\\Items";
constexpr UINT kTodayRefreshMs = 2000;

// Lists an item in the registry (HKEY_LOCAL_MACHINE), enabled, of type 4.
// Writes only values that differ, so a boot does not rewrite the hive.
bool RegisterTodayItem(LPCWSTR name, LPCWSTR dllPath, DWORD order);

// Creates the Today screen (once: an existing one is returned), loads its
// items, signals "SYSTEM/ShellAPIReady" and asks the items for their
// content. Null when the window cannot be made.
HWND CreateTodayScreen();
// Destroys the window and unloads the items' modules (tests, shutdown).
void DestroyTodayScreen();
HWND TodayScreenWindow();

// Asks every item WM_TODAYCUSTOM_QUERYREFRESHCACHE, lays the items out by
// their heights and repaints those that answered 1.
void RefreshTodayItems();

// For the device's idle hook: when a program has ended since the last call,
// brings the Today screen to the front and refreshes it. True when it did.
bool TodayScreenIdle();

// What the Today screen shows, for tests and tools.
struct TodayItemView {
  std::u16string name;
  HWND window = nullptr;
  DWORD cyp = 0;
  bool selected = false;
};
std::vector<TodayItemView> TodayItems();
// Height of the header (the date and owner lines) in pixels.
int TodayHeaderHeight();
// The header's first line for a date in the device's language, e.g.
// "Wednesday, December 16, 2026".
std::u16string TodayDateText(const SYSTEMTIME& date, LANGID language);
// The header's second line, e.g. "Owner: Pocket PC user".
std::u16string TodayOwnerText(LANGID language);

// The Today screen's colours (TODAYM_GETCOLOR) and its background at a
// height of its client area (the look paints it, and TODAYM_DRAWWATERMARK
// the same behind an item).
COLORREF TodayColor(WPARAM index);
using controls::look::TodayBackgroundAt;

}  // namespace shell
