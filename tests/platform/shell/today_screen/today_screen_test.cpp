// The Today screen host: its items from the registry, their layout by height,
// the refresh cycle, selection, keys, its answers to the items, its header.
#include "platform/shell/today_screen.h"

#include <filesystem>

#include "platform/kernel/device_settings.h"
#include "platform/kernel/services.h"
#include "shell_device.h"
#include "test_item.h"

namespace {

// Every test gets its own copy of the item module in the device folder. A test registers its items
// first and then calls Start(), which creates the screen and finds the log that all items of the
// module write to. A test steers the items by changing fields of that same log, so a change
// applies to every item at once.
class TodayScreen : public ShellDevice {
 protected:
  void SetUp() override {
    ShellDevice::SetUp();
    // copy_file throws when the module is not there or the target already exists, so this relies
    // on a fresh device folder for each test.
    std::filesystem::copy_file(TEST_ITEM_MODULE, HostPath("TestItem.dll"));
  }
  void TearDown() override {
    // The screen goes before the device under it. One test has already destroyed the screen by
    // now, so a second destroy has to be accepted.
    shell::DestroyTodayScreen();
    ShellDevice::TearDown();
  }
  // Creates the screen and gets at the items' shared log.
  HWND Start() {
    HWND screen = shell::CreateTodayScreen();
    core::RunUntilIdle();
    HMODULE module = GetModuleHandle(u"TestItem.dll");
    // GetModuleHandle finds only a module that an item has already loaded and adds no reference,
    // so the unload test still sees the module go. Without a loaded item log_ stays null.
    if (module != nullptr) log_ = reinterpret_cast<TestItemLogProc>(GetProcAddress(module, "TestItemLog"))();
    return screen;
  }
  static RECT ScreenRect(HWND hwnd) {
    RECT r = {};
    GetWindowRect(hwnd, &r);
    return r;
  }
  static void PressKey(UINT key) {
    // Down and up are both queued before the loop runs, so the whole key press has been handled
    // when this returns.
    core::InjectKey(key, true);
    core::InjectKey(key, false);
    core::RunUntilIdle();
  }
  // Changes an item that RegisterTodayItem has already written: the key is opened if it exists,
  // and only these two values are replaced.
  static void WriteItem(LPCWSTR name, DWORD enabled, DWORD type) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    const std::u16string path = std::u16string(shell::kTodayItemsKey) + u"\\" + name;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition);
    RegSetValueEx(key, u"Enabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enabled), 4);
    RegSetValueEx(key, u"Type", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&type), 4);
    RegCloseKey(key);
  }
  TestItemLog* log_ = nullptr;
};

TEST_F(TodayScreen, ItemsStackBelowTheHeaderInTheirOrder) {
  ASSERT_TRUE(shell::RegisterTodayItem(u"Second", u"\\TestItem.dll", 2));
  ASSERT_TRUE(shell::RegisterTodayItem(u"First", u"\\TestItem.dll", 1));
  // The three items with order 0 would come before First if they were accepted. Each drops out for
  // its own reason: a module that does not exist, Enabled 0, or type 2.
  ASSERT_TRUE(shell::RegisterTodayItem(u"Missing", u"\\Nowhere.dll", 0));
  ASSERT_TRUE(shell::RegisterTodayItem(u"Disabled", u"\\TestItem.dll", 0));
  WriteItem(u"Disabled", 0, 4);
  ASSERT_TRUE(shell::RegisterTodayItem(u"NotCustom", u"\\TestItem.dll", 0));
  WriteItem(u"NotCustom", 1, 2);
  HWND screen = Start();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(ScreenRect(screen).top, 26) << "under the task bar";
  EXPECT_EQ(ScreenRect(screen).bottom, 320);
  const auto items = shell::TodayItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, u"First");
  EXPECT_EQ(items[1].name, u"Second");
  // Window rectangles are in screen coordinates, so the 26 rows above the screen count too. With
  // items 30 high, First covers header to header + 30 and Second starts right there.
  const int header = 26 + shell::TodayHeaderHeight();
  const RECT first = ScreenRect(items[0].window);
  const RECT second = ScreenRect(items[1].window);
  EXPECT_EQ(first.top, header);
  EXPECT_EQ(first.bottom, header + 30) << "as high as its cyp";
  EXPECT_EQ(second.top, header + 30);
  EXPECT_EQ(second.right - second.left, 240);
}

TEST_F(TodayScreen, EveryTwoSecondsItemsAreAskedAndThoseThatChangedRepaint) {
  shell::RegisterTodayItem(u"Item", u"\\TestItem.dll", 0);
  Start();
  ASSERT_NE(log_, nullptr);
  HWND item = shell::TodayItems().at(0).window;
  // Creating the screen has already queried and painted the item, so later checks compare with
  // these counts and not with zero.
  const int queries = log_->Count(item, WM_TODAYCUSTOM_QUERYREFRESHCACHE);
  EXPECT_GE(queries, 1);
  const int paints = log_->Count(item, WM_PAINT);
  // Moves the clock by exactly one refresh period, so one more query is due; the loop then
  // delivers it.
  kernel::AdvanceClock(shell::kTodayRefreshMs);
  core::RunUntilIdle();
  EXPECT_EQ(log_->Count(item, WM_TODAYCUSTOM_QUERYREFRESHCACHE), queries + 1);
  EXPECT_EQ(log_->Count(item, WM_PAINT), paints) << "an item answering 0 is not repainted";
  // The item now reports a change and a new height together. Exactly one more paint is expected,
  // so the move to the new height must not cost a second one.
  log_->queryAnswer = 1;
  log_->height = 50;
  kernel::AdvanceClock(shell::kTodayRefreshMs);
  core::RunUntilIdle();
  EXPECT_EQ(log_->Count(item, WM_PAINT), paints + 1);
}

TEST_F(TodayScreen, ANewHeightMovesTheItemsBelow) {
  shell::RegisterTodayItem(u"A", u"\\TestItem.dll", 1);
  shell::RegisterTodayItem(u"B", u"\\TestItem.dll", 2);
  Start();
  const auto items = shell::TodayItems();
  ASSERT_EQ(items.size(), 2u);
  const int header = 26 + shell::TodayHeaderHeight();
  EXPECT_EQ(ScreenRect(items[1].window).top, header + 30);
  // Both items read this height, so both grow: A ends at header + 45, and B runs from there to
  // header + 90. queryAnswer is left alone, so the height by itself has to cause the new layout.
  log_->height = 45;
  kernel::AdvanceClock(shell::kTodayRefreshMs);
  core::RunUntilIdle();
  EXPECT_EQ(ScreenRect(items[0].window).bottom, header + 45);
  EXPECT_EQ(ScreenRect(items[1].window).top, header + 45);
  EXPECT_EQ(ScreenRect(items[1].window).bottom, header + 90);
}

TEST_F(TodayScreen, TakingTheSelectionMovesItBetweenItems) {
  shell::RegisterTodayItem(u"A", u"\\TestItem.dll", 1);
  shell::RegisterTodayItem(u"B", u"\\TestItem.dll", 2);
  HWND screen = Start();
  // This is a copy from before any selection. Its window handles stay usable, but the selected
  // flag has to be read from a new TodayItems() call.
  const auto items = shell::TodayItems();
  ASSERT_EQ(items.size(), 2u);
  // The message is posted, as the item's window in wParam, and takes effect only when the loop
  // runs.
  PostMessage(screen, TODAYM_TOOKSELECTION, reinterpret_cast<WPARAM>(items[1].window), 0);
  core::RunUntilIdle();
  EXPECT_EQ(log_->Count(items[1].window, WM_TODAYCUSTOM_RECEIVEDSELECTION), 1);
  EXPECT_TRUE(shell::TodayItems()[1].selected);
  PostMessage(screen, TODAYM_TOOKSELECTION, reinterpret_cast<WPARAM>(items[0].window), 0);
  core::RunUntilIdle();
  // The item that had the selection is told it lost it, and the new one that it received it, once
  // each.
  EXPECT_EQ(log_->Count(items[1].window, WM_TODAYCUSTOM_LOSTSELECTION), 1);
  EXPECT_EQ(log_->Count(items[0].window, WM_TODAYCUSTOM_RECEIVEDSELECTION), 1);
  EXPECT_TRUE(shell::TodayItems()[0].selected);
  EXPECT_FALSE(shell::TodayItems()[1].selected);
}

TEST_F(TodayScreen, UpAndDownAreOfferedToTheItemFirstThenMoveTheSelection) {
  shell::RegisterTodayItem(u"A", u"\\TestItem.dll", 1);
  shell::RegisterTodayItem(u"B", u"\\TestItem.dll", 2);
  Start();
  const auto items = shell::TodayItems();
  ASSERT_EQ(items.size(), 2u);
  // Nothing is selected yet, so this key goes to no item; that is why the count after the second
  // Down is 1 and not 2.
  PressKey(VK_DOWN);
  EXPECT_TRUE(shell::TodayItems()[0].selected) << "the first key selects the first item";
  PressKey(VK_DOWN);
  EXPECT_EQ(log_->Count(items[0].window, WM_TODAYCUSTOM_USERNAVIGATION), 1);
  EXPECT_TRUE(shell::TodayItems()[1].selected);
  // From here an item answers that it used the key, so Up must leave the selection on B. Setting
  // the answer back to 0 lets the next Up move it to A.
  log_->navigationAnswer = 1;
  PressKey(VK_UP);
  EXPECT_TRUE(shell::TodayItems()[1].selected) << "the item used the key itself";
  log_->navigationAnswer = 0;
  PressKey(VK_UP);
  EXPECT_TRUE(shell::TodayItems()[0].selected);
  // The selection stops at the top and does not wrap round to B.
  PressKey(VK_UP);
  EXPECT_TRUE(shell::TodayItems()[0].selected) << "nothing above the first item";
  // Return reaches the selected item alone, as an action.
  PressKey(VK_RETURN);
  EXPECT_EQ(log_->Count(items[0].window, WM_TODAYCUSTOM_ACTION), 1);
  EXPECT_EQ(log_->Count(items[1].window, WM_TODAYCUSTOM_ACTION), 0);
}

TEST_F(TodayScreen, AnswersColoursAndSignalsTheShellReadyEvent) {
  HWND screen = Start();
  EXPECT_EQ(static_cast<COLORREF>(SendMessage(screen, TODAYM_GETCOLOR, TODAYCOLOR_TEXT, 0)), RGB(0, 0, 0));
  EXPECT_EQ(static_cast<COLORREF>(SendMessage(screen, TODAYM_GETCOLOR, TODAYCOLOR_HIGHLIGHT, 0)),
            GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(static_cast<COLORREF>(SendMessage(screen, TODAYM_GETCOLOR, TODAYCOLOR_HIGHLIGHTEDTEXT, 0)),
            RGB(255, 255, 255));
  // OpenEvent never creates an event, so a handle here proves that the shell made it.
  HANDLE ready = OpenEvent(SYNCHRONIZE, FALSE, SHELL_API_READY_EVENT);
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(WaitForSingleObject(ready, 0), WAIT_OBJECT_0);
  // An auto-reset event would have been cleared by the first wait, and this one would time out.
  EXPECT_EQ(WaitForSingleObject(ready, 0), WAIT_OBJECT_0) << "manual reset: it stays signalled";
  CloseHandle(ready);
}

TEST_F(TodayScreen, TheWatermarkIsTheScreensOwnBackgroundBehindTheItem) {
  shell::RegisterTodayItem(u"A", u"\\TestItem.dll", 1);
  HWND screen = Start();
  HWND item = shell::TodayItems().at(0).window;
  HDC dc = GetDC(item);
  TODAYDRAWWATERMARKINFO info;
  info.hdc = dc;
  // The rectangle is in the item's own coordinates, 30 rows from 0 to 29. The screen has to add
  // the item's position to pick the right part of its background.
  info.rc = {0, 0, 240, 30};
  info.hwnd = item;
  SendMessage(screen, TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&info));
  RECT client = {};
  GetClientRect(screen, &client);
  // Client coordinates of the screen, so the 26 rows of the task bar are not added here: item row
  // 0 is client row top, and row 29 is top + 29.
  const int top = shell::TodayHeaderHeight();
  EXPECT_EQ(GetPixel(dc, 5, 0), shell::TodayBackgroundAt(top, client.bottom));
  EXPECT_EQ(GetPixel(dc, 5, 29), shell::TodayBackgroundAt(top + 29, client.bottom));
  ReleaseDC(item, dc);
  // With a single flat colour the two pixel checks would pass even if the item's position were
  // ignored.
  EXPECT_NE(shell::TodayBackgroundAt(0, client.bottom), shell::TodayBackgroundAt(client.bottom, client.bottom))
      << "a gradient";
}

TEST_F(TodayScreen, DestroyingTheScreenUnloadsItsItems) {
  shell::RegisterTodayItem(u"A", u"\\TestItem.dll", 1);
  Start();
  // The handle is taken now because the list is empty once the screen is gone.
  HWND item = shell::TodayItems().at(0).window;
  shell::DestroyTodayScreen();
  EXPECT_FALSE(IsWindow(item));
  // A null handle means that the last reference to the module was released, not just that the
  // window was closed.
  EXPECT_EQ(GetModuleHandle(u"TestItem.dll"), nullptr);
  EXPECT_TRUE(shell::TodayItems().empty());
}

TEST(TodayHeader, DateAndOwnerLinesInEachLanguage) {
  // SYSTEMTIME puts the day of the week before the day, so 12, 3, 16 is December, Wednesday, the
  // 16th.
  const SYSTEMTIME date = {2026, 12, 3, 16, 9, 30, 0, 0};
  EXPECT_EQ(shell::TodayDateText(date, 0x0409), u"Wednesday, December 16, 2026");
  EXPECT_EQ(shell::TodayDateText(date, 0x0804), u"2026年12月16日 星期三");
  EXPECT_EQ(shell::TodayDateText(date, 0x0404), u"2026年12月16日 星期三");
  // Sunday is day 0, the low end of the weekday range, and a one-digit day is written without a
  // leading zero.
  const SYSTEMTIME sunday = {2009, 3, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(shell::TodayDateText(sunday, 0x0409), u"Sunday, March 1, 2009");
}

TEST_F(TodayScreen, OwnerLineNamesTheRegisteredOwner) {
  // No owner name has been written yet, so each language shows its own default.
  EXPECT_EQ(shell::TodayOwnerText(0x0409), u"Owner: Pocket PC user");
  EXPECT_EQ(shell::TodayOwnerText(0x0804), u"所有者: Pocket PC 用户");
  EXPECT_EQ(shell::TodayOwnerText(0x0404), u"擁有者: Pocket PC 使用者");
  HKEY key = nullptr;
  DWORD disposition = 0;
  RegCreateKeyEx(HKEY_CURRENT_USER, u"ControlPanel\\Owner", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition);
  const std::u16string name = u"Ada";
  // The size is in bytes and includes the terminator: three letters and a null, two bytes each,
  // make 8.
  RegSetValueEx(key, u"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()), 8);
  RegCloseKey(key);
  // Asked again after the write, so a name remembered from the calls above would fail here.
  EXPECT_EQ(shell::TodayOwnerText(0x0409), u"Owner: Ada");
  EXPECT_EQ(shell::TodayOwnerText(0x0804), u"所有者: Ada");
}

}  // namespace
