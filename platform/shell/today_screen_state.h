// The Today screen's own table: its window, its loaded items and the
// selection. Shared by the files of the Today screen only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/shell/today_screen.h"

namespace shell {

// An item as the registry lists it.
struct TodayItemEntry {
  std::u16string name;
  std::u16string dllPath;
  DWORD order = 0;
};

// The enabled custom items of the registry, by "Order" (then name).
std::vector<TodayItemEntry> ListTodayItems();

// A loaded item. The record's address is handed to the item, so items are
// held by pointer and never move.
struct TodayItem {
  TODAYLISTITEM record;
  HMODULE module = nullptr;
};

struct TodayScreenState {
  HWND window = nullptr;
  HANDLE readyEvent = nullptr;
  std::vector<std::unique_ptr<TodayItem>> items;
  int selected = -1;                // index into items; -1: none
  std::size_t processCount = 0;     // running programs at the last idle check
  DWORD headerDay = 0;              // the date the header shows, (year << 16) | (month << 8) | day
  HFONT dateFont = nullptr;
  HFONT ownerFont = nullptr;
};

TodayScreenState& TodayState();

// Forgets the Today screen without unloading its items or destroying its
// window: the kernel's and the window system's resets drop those.
void ForgetTodayScreen();

}  // namespace shell
