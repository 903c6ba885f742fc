// The two windows' procedures: the item window answers the Today screen
// (refresh query, selection, taps and the action key); the hidden
// notification window only watches for the program's refresh notice.
#include "model/calendar_dates.h"
#include "today/item_layout.h"
#include "today/plugin_state.h"

namespace {

constexpr int ITEM_HEIGHT = 20;   // 96-dpi pixels

// The Today screen signals its ready event once it is up; until then an item
// must not read anything. No event at all means a shell that never waits.
// The event is set once and never reset while the plug-in is loaded, so
// once it has been seen set no later query opens it again.
bool ShellNotReady() {
  if (g_plugin.shellSeenReady) return false;
  HANDLE ready = OpenEvent(SYNCHRONIZE, FALSE, SHELL_API_READY_EVENT);
  if (ready == nullptr) return false;
  const bool notReady = WaitForSingleObject(ready, 0) == WAIT_TIMEOUT;
  CloseHandle(ready);
  g_plugin.shellSeenReady = !notReady;
  return notReady;
}

void Reload() {
  ReloadSettings();
  ReloadHistory();
  g_plugin.refreshPending = false;
}

LRESULT OnRefreshQuery(WPARAM wParam) {
  auto* item = reinterpret_cast<TODAYLISTITEM*>(wParam);
  if (item == nullptr) return 0;
  if (ShellNotReady()) return 0;
  // The plug-in's build of the conversions is silent: an out-of-range clock
  // gives the fallback dates without a message.
  PackedDate today = 0;
  PackedDateFromSeconds(CurrentDeviceSeconds(), today);
  g_plugin.today = today;
  const DayNumber day = DayNumberFromPackedDate(today);
  LRESULT changed = 0;
  if (day != g_plugin.firstDay) {
    g_plugin.firstDay = day;
    Reload();
    changed = 1;
  } else if (g_plugin.refreshPending) {
    Reload();
    changed = 1;
  }
  if (item->cyp == 0) {
    item->cyp = static_cast<DWORD>(ScaleY(ITEM_HEIGHT));
    return 1;
  }
  return changed;
}

// Starts "Pelda.exe" from the install folder; false when there is no path.
bool LaunchProgram(HWND hwnd) {
  if (!MakeInstallPath(g_plugin.path, u"Pelda.exe")) return false;
  SHELLEXECUTEINFO info;
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = GetParent(hwnd);
  info.lpVerb = u"Open";
  info.lpFile = g_plugin.path;
  info.nShow = SW_SHOW;
  // A failed start is not reported: the plug-in never shows a message.
  ShellExecuteEx(&info);
  // Nothing waits for the program; keeping its handle would only leak it.
  if (info.hProcess != nullptr) CloseHandle(info.hProcess);
  return true;
}

}  // namespace

LRESULT ItemWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnItemCreate(hwnd);
      break;
    case WM_DESTROY:
      if (g_plugin.notificationWindow != nullptr && IsWindow(g_plugin.notificationWindow))
        DestroyWindow(g_plugin.notificationWindow);
      g_plugin.notificationWindow = nullptr;
      // A handle kept after its window is gone could later name another window.
      if (hwnd == g_plugin.itemWindow) g_plugin.itemWindow = nullptr;
      DeleteItemFont();
      return 0;
    case WM_PAINT:
      OnItemPaint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      OnItemEraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_LBUTTONDOWN:
      PostMessage(GetParent(hwnd), TODAYM_TOOKSELECTION, reinterpret_cast<WPARAM>(hwnd), 0);
      break;
    case WM_LBUTTONUP:
    case WM_TODAYCUSTOM_ACTION:
      if (LaunchProgram(hwnd)) return 1;
      break;
    case WM_TODAYCUSTOM_QUERYREFRESHCACHE:
      return OnRefreshQuery(wParam);
    case WM_TODAYCUSTOM_RECEIVEDSELECTION:
      g_plugin.selected = true;
      return 1;
    case WM_TODAYCUSTOM_LOSTSELECTION:
      g_plugin.selected = false;
      return 1;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT NotificationWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == g_plugin.notificationWindow && message == REFRESH_NOTICE_MESSAGE && wParam == REFRESH_NOTICE_WPARAM &&
      lParam == REFRESH_NOTICE_LPARAM)
    g_plugin.refreshPending = true;
  if (message == WM_DESTROY && hwnd == g_plugin.notificationWindow) g_plugin.notificationWindow = nullptr;
  return DefWindowProc(hwnd, message, wParam, lParam);
}
