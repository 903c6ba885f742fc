// "RecordStart.exe": a stand-in for the calendar's Edit dates road in the
// device tests. Like the calendar it shows a window (which takes the front
// from the Today screen), records 25 March 2009 as a period start the way
// the calendar stores it (the whole data file rewritten), posts the refresh
// notice to the Today item, runs its message loop dry and ends.
#include "platform/api/windows.h"

namespace {

int RecordStartMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = u"RecordStartWindow";
  RegisterClass(&wc);
  HWND window = CreateWindowEx(0, wc.lpszClassName, u"Record start", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr,
                               nullptr, instance, nullptr);
  // Day numbers 38383 (2009-02-01), 38411 (2009-03-01) and 38435
  // (2009-03-25), little-endian.
  const BYTE days[] = {0xEF, 0x95, 0x0B, 0x96, 0x23, 0x96};
  HANDLE file = CreateFile(u"\\Program Files\\Pelda\\MCDates.dat", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DestroyWindow(window);
    return 1;
  }
  DWORD written = 0;
  const BOOL ok = WriteFile(file, days, sizeof days, &written, nullptr);
  CloseHandle(file);
  if (!ok || written != sizeof days) {
    DestroyWindow(window);
    return 1;
  }
  HWND plugin = FindWindow(u"NembrelPeldaTodayPlugIn", nullptr);
  if (plugin != nullptr) PostMessage(plugin, WM_USER, 4737, 2096);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  DestroyWindow(window);
  return 0;
}

const ModuleDescriptor g_descriptor = {nullptr, nullptr, RecordStartMain, {}};

}  // namespace

extern "C" const ModuleDescriptor* PocketPCModule() { return &g_descriptor; }
