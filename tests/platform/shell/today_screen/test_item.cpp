/*
 * Logs the paint and Today messages that its windows receive, and answers queries and navigation
 * with values a test sets in the same log. Attaching registers the window class and keeps the
 * instance, both of which the exported entry needs to create a window, so it must come first.
 */
#include "test_item.h"

namespace {

TestItemLog g_log;
HINSTANCE g_instance = nullptr;

bool Recorded(UINT message) {
  // Relies on the custom message ids lying in one unbroken range.
  return message == WM_PAINT || (message >= WM_TODAYCUSTOM_CLEARCACHE && message <= WM_TODAYCUSTOM_ACTION);
}

LRESULT ItemProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Recorded(message)) g_log.events.push_back({hwnd, message, wParam});
  switch (message) {
    case WM_TODAYCUSTOM_QUERYREFRESHCACHE: {
      auto* item = reinterpret_cast<TODAYLISTITEM*>(wParam);
      // With height 30 and cyp 0, the first query sets 30 and answers 1; the next finds them equal
      // and gets queryAnswer.
      if (item->cyp != g_log.height) {
        item->cyp = g_log.height;
        return 1;
      }
      return g_log.queryAnswer;
    }
    case WM_TODAYCUSTOM_USERNAVIGATION:
      return g_log.navigationAnswer;
    case WM_TODAYCUSTOM_RECEIVEDSELECTION:
    case WM_TODAYCUSTOM_LOSTSELECTION:
    case WM_TODAYCUSTOM_ACTION:
      return 1;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

BOOL TestItemMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_instance = instance;
    WNDCLASS wc;
    wc.lpfnWndProc = ItemProc;
    wc.hInstance = instance;
    wc.lpszClassName = u"TestTodayItem";
    RegisterClass(&wc);
  } else if (reason == DLL_PROCESS_DETACH) {
    // The class points at a procedure in this module, so it must not outlast it.
    UnregisterClass(u"TestTodayItem", instance);
  }
  return TRUE;
}

HWND InitializeItem(TODAYLISTITEM*, HWND parent) {
  return CreateWindowEx(0, u"TestTodayItem", u"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 0, parent, nullptr, g_instance,
                        nullptr);
}

TestItemLog* Log() { return &g_log; }

const ModuleDescriptor g_descriptor = {
    nullptr,
    TestItemMain,
    nullptr,
    {{nullptr, ORDINAL_INITIALIZEITEM, reinterpret_cast<FARPROC>(InitializeItem)},
     {"TestItemLog", 0, reinterpret_cast<FARPROC>(Log)}},
};

}  // namespace

extern "C" const ModuleDescriptor* PocketPCModule() { return &g_descriptor; }
