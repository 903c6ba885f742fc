// "TestItem.dll": a Today item that records what the Today screen sends it.
// Every entry call makes a new item window; the log is shared by all.
#pragma once

#include <vector>

#include "platform/api/windows.h"

struct TestItemEvent {
  HWND item = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
};

struct TestItemLog {
  std::vector<TestItemEvent> events;
  DWORD height = 30;                 // put into cyp (answering 1) whenever cyp differs
  LRESULT queryAnswer = 0;           // answered to later queries
  LRESULT navigationAnswer = 0;      // answered to WM_TODAYCUSTOM_USERNAVIGATION
  int Count(HWND item, UINT message) const {
    int n = 0;
    for (const TestItemEvent& e : events)
      if ((item == nullptr || e.item == item) && e.message == message) ++n;
    return n;
  }
};

// Exported by name "TestItemLog".
using TestItemLogProc = TestItemLog* (*)();
