// The Today screen's window: loading its items, the refresh cycle, layout,
// selection and keys, and its answers to the items.
#include "platform/shell/today_screen.h"

#include <algorithm>

#include "platform/api/gdi.h"
#include "platform/api/kernel.h"
#include "platform/api/user.h"
#include "platform/controls/device_texts.h"
#include "platform/core/core.h"
#include "platform/kernel/dpi_scaling.h"
#include "platform/shell/today_screen_state.h"

namespace shell {
namespace {

constexpr UINT_PTR kRefreshTimer = 1;
constexpr int kHeaderHeightAt96Dpi = 44;
constexpr int kMarginAt96Dpi = 6;

using device::ScaleY;

// A client rectangle starts at 0, so its bottom is the height; it stays 0 when the call fails.
int ClientHeight(HWND hwnd) {
  RECT client = {};
  GetClientRect(hwnd, &client);
  return client.bottom;
}

// Gives -1 for a window that is not a loaded item, which lets TODAYM_TOOKSELECTION ignore
// strangers.
int IndexOfWindow(HWND item) {
  const TodayScreenState& state = TodayState();
  for (std::size_t i = 0; i < state.items.size(); ++i)
    if (state.items[i]->record.hwndCustom == item) return static_cast<int>(i);
  return -1;
}

// Takes the system font as a pattern and changes just height and weight. The caller owns the
// result; WM_DESTROY deletes both header fonts.
HFONT MakeFont(int heightAt96Dpi, int weight) {
  LOGFONT font = {};
  GetObject(GetStockObject(SYSTEM_FONT), sizeof font, &font);
  font.lfHeight = -ScaleY(heightAt96Dpi);
  font.lfWeight = weight;
  return CreateFontIndirect(&font);
}

// Loads the items in the order ListTodayItems gives, which later becomes the order on screen and
// of the selection. An item that fails at any step is dropped and its module released, so each
// entry in state.items had a live window when it was added.
void LoadItems(HWND screen) {
  TodayScreenState& state = TodayState();
  for (const TodayItemEntry& entry : ListTodayItems()) {
    HMODULE module = LoadLibrary(entry.dllPath.c_str());
    if (module == nullptr) continue;   // a failed attach: the item is skipped
    auto init = reinterpret_cast<PFNCUSTOMINITIALIZEITEM>(GetProcAddress(module, MAKEINTRESOURCEA(ORDINAL_INITIALIZEITEM)));
    if (init == nullptr) {
      FreeLibrary(module);
      continue;
    }
    // Held by pointer, so the record passed to the item's entry keeps its address while the list
    // grows; RefreshTodayItems later sends that same address.
    auto item = std::make_unique<TodayItem>();
    // The 32 includes the closing zero; ListTodayItems has already left out names longer than 31
    // characters.
    lstrcpyn(item->record.szName, entry.name.c_str(), 32);
    lstrcpyn(item->record.szDLLPath, entry.dllPath.c_str(), MAX_PATH);
    item->record.tlit = TLIT_CUSTOM;
    item->record.dwOrder = entry.order;
    item->record.fEnabled = TRUE;
    item->record.hinstDLL = module;
    item->module = module;
    item->record.hwndCustom = init(&item->record, screen);
    if (item->record.hwndCustom == nullptr || !IsWindow(item->record.hwndCustom)) {
      FreeLibrary(module);
      continue;
    }
    state.items.push_back(std::move(item));
  }
}

void UnloadItems() {
  TodayScreenState& state = TodayState();
  // Windows first: an item's window procedure lives in its module.
  for (auto& item : state.items)
    if (item->record.hwndCustom != nullptr && IsWindow(item->record.hwndCustom)) DestroyWindow(item->record.hwndCustom);
  // One release for each LoadLibrary, so two items sharing a module are counted correctly.
  for (auto& item : state.items) FreeLibrary(item->module);
  state.items.clear();
  // An index kept past the clear would point into an empty list.
  state.selected = -1;
}

// Items stack below the header in their order, each as high as its cyp.
void LayoutItems() {
  // Heights come from the records, so this has to run after the items were asked for them. With a
  // header of 44 and items 20 and 30 high, the tops are 44 and 64; an item of height 0 takes no
  // room.
  TodayScreenState& state = TodayState();
  RECT client = {};
  GetClientRect(state.window, &client);
  int y = TodayHeaderHeight();
  for (auto& item : state.items) {
    const int height = static_cast<int>(item->record.cyp);
    RECT now = {};
    GetWindowRect(item->record.hwndCustom, &now);
    // The window rectangle is in screen coordinates, while MoveWindow expects the parent's client
    // coordinates. An item already in place is left alone, which spares it a repaint every
    // refresh.
    POINT topLeft = {now.left, now.top};
    ScreenToClient(state.window, &topLeft);
    if (topLeft.x != 0 || topLeft.y != y || now.right - now.left != client.right || now.bottom - now.top != height)
      MoveWindow(item->record.hwndCustom, 0, y, client.right, height, TRUE);
    y += height;
  }
}

// Index -1 would clear the selection; how reaches the new item as the key that led to it, or 0
// when the item asked for the selection itself.
void Select(int index, WPARAM how) {
  TodayScreenState& state = TodayState();
  if (index == state.selected) return;
  const int previous = state.selected;
  // Set before the messages go out, so an item that calls back into the screen from its handler
  // meets the new selection.
  state.selected = index;
  if (previous >= 0 && previous < static_cast<int>(state.items.size())) {
    HWND old = state.items[previous]->record.hwndCustom;
    SendMessage(old, WM_TODAYCUSTOM_LOSTSELECTION, 0, 0);
    InvalidateRect(old, nullptr, TRUE);
  }
  if (index >= 0) {
    HWND now = state.items[index]->record.hwndCustom;
    SendMessage(now, WM_TODAYCUSTOM_RECEIVEDSELECTION, how, 0);
    InvalidateRect(now, nullptr, TRUE);
  }
}

// The up and down keys: the selected item may use them itself; otherwise
// the selection moves to the neighbouring item (none past either end).
void Navigate(UINT key) {
  TodayScreenState& state = TodayState();
  if (state.items.empty()) return;
  if (state.selected >= 0 &&
      SendMessage(state.items[state.selected]->record.hwndCustom, WM_TODAYCUSTOM_USERNAVIGATION, key, 0) != 0)
    return;
  // With three items and nothing selected, down picks 0 and up picks 2. Down on item 2 gives 2
  // again, and Select then returns without sending anything.
  const int last = static_cast<int>(state.items.size()) - 1;
  int next = state.selected;
  if (key == VK_DOWN) next = state.selected < 0 ? 0 : std::min(state.selected + 1, last);
  if (key == VK_UP) next = state.selected < 0 ? last : std::max(state.selected - 1, 0);
  Select(next, key);
}

void PaintHeader(HWND hwnd) {
  TodayScreenState& state = TodayState();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == nullptr) return;
  SYSTEMTIME now;
  GetLocalTime(&now);
  const LANGID language = GetUserDefaultUILanguage();
  const std::u16string date = TodayDateText(now, language);
  const std::u16string owner = TodayOwnerText(language);
  RECT client = {};
  GetClientRect(hwnd, &client);
  controls::look::TodayHeader header;
  header.date = date;
  header.owner = owner;
  header.dateFont = state.dateFont;
  header.ownerFont = state.ownerFont;
  header.ink = TodayColor(TODAYCOLOR_TEXT);
  header.rule = TodayColor(TODAYCOLOR_HIGHLIGHT);
  controls::look::DrawTodayHeader(dc, gdi::Rect(client), TodayHeaderHeight(), ScaleY(kMarginAt96Dpi), header);
  EndPaint(hwnd, &ps);
}

void DrawWatermark(HWND screen, const TODAYDRAWWATERMARKINFO* info) {
  if (info == nullptr || info->hdc == nullptr) return;
  // The item's device context starts at the item's top left; the background
  // is a function of the Today screen's own client height.
  POINT origin = {0, 0};
  if (info->hwnd != nullptr) MapWindowPoints(info->hwnd, screen, &origin, 1);
  controls::look::DrawTodayBackground(info->hdc, gdi::Rect(info->rc), origin.y, ClientHeight(screen));
}

LRESULT TodayScreenProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TodayScreenState& state = TodayState();
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client = {};
      GetClientRect(hwnd, &client);
      controls::look::DrawTodayBackground(reinterpret_cast<HDC>(wParam), gdi::Rect(client), 0, client.bottom);
      return 1;
    }
    case WM_PAINT:
      PaintHeader(hwnd);
      return 0;
    case WM_TIMER:
      if (wParam == kRefreshTimer) RefreshTodayItems();
      return 0;
    case WM_ACTIVATE:
      // Back in front (a program ended or was left): the items may be stale.
      if (LOWORD(wParam) != WA_INACTIVE && hwnd == state.window && !state.items.empty()) {
        SetFocus(hwnd);
        RefreshTodayItems();
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN) {
        Navigate(static_cast<UINT>(wParam));
        return 0;
      }
      if (wParam == VK_RETURN) {
        if (state.selected >= 0)
          SendMessage(state.items[state.selected]->record.hwndCustom, WM_TODAYCUSTOM_ACTION, 0, 0);
        return 0;
      }
      break;
    case TODAYM_GETCOLOR:
      return static_cast<LRESULT>(TodayColor(wParam));
    case TODAYM_DRAWWATERMARK:
      DrawWatermark(hwnd, reinterpret_cast<const TODAYDRAWWATERMARKINFO*>(lParam));
      return 1;
    case TODAYM_TOOKSELECTION: {
      const int index = IndexOfWindow(reinterpret_cast<HWND>(wParam));
      if (index >= 0) {
        SetFocus(hwnd);
        Select(index, 0);
      }
      return 0;
    }
    case WM_DESTROY:
      // The items' windows go with this one, after this message; their
      // modules are unloaded by DestroyTodayScreen once they are gone.
      KillTimer(hwnd, kRefreshTimer);
      if (state.dateFont != nullptr) DeleteObject(state.dateFont);
      if (state.ownerFont != nullptr) DeleteObject(state.ownerFont);
      state.dateFont = state.ownerFont = nullptr;
      if (state.window == hwnd) state.window = nullptr;
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

// One instance, built on first use, shared by all the functions here.
TodayScreenState& TodayState() {
  static TodayScreenState state;
  return state;
}

int TodayHeaderHeight() { return ScaleY(kHeaderHeightAt96Dpi); }

HWND TodayScreenWindow() { return TodayState().window; }

// Resets the record without calling DestroyWindow or FreeLibrary itself; DestroyTodayScreen is the
// orderly way down.
void ForgetTodayScreen() { TodayState() = TodayScreenState(); }

HWND CreateTodayScreen() {
  TodayScreenState& state = TodayState();
  if (state.window != nullptr && IsWindow(state.window)) return state.window;
  // Items wait for this event before they read anything; it is signalled
  // once they are all loaded.
  state.readyEvent = CreateEvent(nullptr, TRUE, FALSE, SHELL_API_READY_EVENT);
  WNDCLASS existing;
  if (!GetClassInfo(nullptr, kTodayScreenClass, &existing)) {
    WNDCLASS wc;
    wc.lpfnWndProc = TodayScreenProc;
    wc.lpszClassName = kTodayScreenClass;
    RegisterClass(&wc);
  }
  const gdi::Rect area = core::WorkArea();
  state.window = CreateWindowEx(0, kTodayScreenClass, controls::DeviceText(controls::kTextDesktop).c_str(), WS_POPUP | WS_VISIBLE, area.left, area.top,
                                area.right - area.left, area.bottom - area.top, nullptr, nullptr, nullptr, nullptr);
  if (state.window == nullptr) return nullptr;
  state.dateFont = MakeFont(13, 700);
  state.ownerFont = MakeFont(11, 400);
  // The starting count against which TodayScreenIdle notices that a program ended.
  state.processCount = core::RunningProcesses().size();
  LoadItems(state.window);
  if (state.readyEvent != nullptr) SetEvent(state.readyEvent);
  SetTimer(state.window, kRefreshTimer, kTodayRefreshMs, nullptr);
  SetForegroundWindow(state.window);
  SetFocus(state.window);
  RefreshTodayItems();
  return state.window;
}

void DestroyTodayScreen() {
  TodayScreenState& state = TodayState();
  // Runs first because it needs the item list, which the reset at the end empties. It checks each
  // window, so it also copes with items that already went with the screen.
  UnloadItems();
  if (state.window != nullptr && IsWindow(state.window)) DestroyWindow(state.window);
  if (state.readyEvent != nullptr) CloseHandle(state.readyEvent);
  state = TodayScreenState();
}

void RefreshTodayItems() {
  TodayScreenState& state = TodayState();
  if (state.window == nullptr) return;
  // Three passes: ask all items, lay them out, then repaint. An answer may change the item's
  // height, and that moves everything below it, so layout waits for the last answer.
  std::vector<HWND> changed;
  for (auto& item : state.items)
    if (SendMessage(item->record.hwndCustom, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&item->record),
                    0) != 0)
      changed.push_back(item->record.hwndCustom);
  LayoutItems();
  for (HWND hwnd : changed) InvalidateRect(hwnd, nullptr, TRUE);
  // The header shows the date: a new day repaints it.
  SYSTEMTIME now;
  GetLocalTime(&now);
  // Packs the date into one number that differs for each day: 16 December 2026 gives 0x07EA0C10.
  const DWORD day = (static_cast<DWORD>(now.wYear) << 16) | (now.wMonth << 8) | now.wDay;
  if (day != state.headerDay) {
    state.headerDay = day;
    const RECT header = {0, 0, 0x7FFF, TodayHeaderHeight()};
    InvalidateRect(state.window, &header, TRUE);
  }
}

bool TodayScreenIdle() {
  TodayScreenState& state = TodayState();
  if (state.window == nullptr || !IsWindow(state.window)) return false;
  const std::size_t count = core::RunningProcesses().size();
  const bool programEnded = count < state.processCount;
  // Stored before the early return, so a drop in the count is noticed once.
  state.processCount = count;
  // The screen comes forward when the last program has gone: from 2 to 1 nothing happens, from 1
  // to 0 it does.
  if (!programEnded || count != 0) return false;
  SetForegroundWindow(state.window);
  SetFocus(state.window);
  RefreshTodayItems();
  return true;
}

// A copy taken at the time of the call; its window handles hold just as long as the items stay
// loaded.
std::vector<TodayItemView> TodayItems() {
  std::vector<TodayItemView> out;
  const TodayScreenState& state = TodayState();
  for (std::size_t i = 0; i < state.items.size(); ++i) {
    TodayItemView view;
    view.name = state.items[i]->record.szName;
    view.window = state.items[i]->record.hwndCustom;
    view.cyp = state.items[i]->record.cyp;
    view.selected = static_cast<int>(i) == state.selected;
    out.push_back(view);
  }
  return out;
}

}  // namespace shell
