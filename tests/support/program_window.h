// The opening and the message loop of a test program (a module the tests
// boot on the device, such as Gallery.exe or Probe.exe): one window class
// on a white background, its one visible window at the default place and
// size, and the loop that runs until WM_QUIT.
#pragma once

#include "platform/api/gdi.h"
#include "platform/api/user.h"

namespace test_support {

// Registers className with proc and makes the program's window; nullptr
// when either fails.
inline HWND CreateProgramWindow(HINSTANCE instance, WNDPROC proc, LPCWSTR className, LPCWSTR title) {
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hbrBackground = GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = className;
  if (!RegisterClass(&wc)) return nullptr;
  return CreateWindowEx(0, className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        nullptr, nullptr, instance, nullptr);
}

// Translates and dispatches the thread's messages until WM_QUIT; its
// wParam is the program's exit code.
inline int RunMessageLoop() {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace test_support
