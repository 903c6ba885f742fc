// PeldaToday.dll loaded into a small Today screen of the test's own: the
// refresh query and notice, the history reload rules, the install folder,
// the two windows, taps and the painted strip.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/calendar_dates.h"
#include "platform/api/windows.h"
#include "platform/core/core.h"
#include "platform/core/frontend.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/services.h"
#include "tests/support/window_device.h"

namespace fs = std::filesystem;

namespace {

constexpr const WCHAR* PLUGIN_PATH = u"\\Program Files\\Pelda\\PeldaToday.dll";
constexpr const WCHAR* PLUGIN_CLASS = u"NembrelPeldaTodayPlugIn";
// The painted pixels are compared with this exact colour, so it has to match the one the plug-in
// draws its circles in.
constexpr COLORREF MARKER = RGB(255, 100, 100);
constexpr COLORREF HOST_BACKGROUND = RGB(250, 250, 250);
constexpr COLORREF HOST_HIGHLIGHT = RGB(0, 0, 160);

// What the test Today screen saw from the item.
struct HostLog {
  std::vector<HWND> tookSelection;
  int watermarks = 0;
};
// Global because HostProc is a plain callback with no way to reach the fixture. Boot clears it, so
// no test sees another's entries.
HostLog g_host;

// Plays the Today screen for the item: it answers colour questions, paints the background when
// asked and records which window took the selection. A colour it does not know, the plain text
// colour included, is answered with 0, black.
LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TODAYM_GETCOLOR:
      return wParam == TODAYCOLOR_HIGHLIGHT ? HOST_HIGHLIGHT
                                            : (wParam == TODAYCOLOR_HIGHLIGHTEDTEXT ? RGB(255, 255, 255) : 0);
    case TODAYM_DRAWWATERMARK: {
      auto* info = reinterpret_cast<TODAYDRAWWATERMARKINFO*>(lParam);
      HBRUSH brush = CreateSolidBrush(HOST_BACKGROUND);
      FillRect(info->hdc, &info->rc, brush);
      DeleteObject(brush);
      ++g_host.watermarks;
      return 1;
    }
    case TODAYM_TOOKSELECTION:
      g_host.tookSelection.push_back(reinterpret_cast<HWND>(wParam));
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

struct DeviceParams {
  int dpi = 96;
  LANGID language = 0x0409;
  // The third field of SYSTEMTIME is the day of the week, left at 0 here; the 5 after it is the
  // day of the month and the 10 is the hour.
  SYSTEMTIME clock = {2009, 3, 0, 5, 10, 0, 0, 0};   // Thursday 5 March 2009, day 38415
};

class PlugIn : public ::testing::Test {
 protected:
  void SetUp() override { Boot(DeviceParams()); }
  void TearDown() override { Shutdown(); }

  // Brings up a device with the plug-in installed but not loaded, so a test can still change files
  // or the registry before Load. The modules and the install folder value must be in place by
  // then, because the plug-in refuses to load without a valid folder. The host window grows with
  // the resolution: 240 x 294 at 96 dpi, 480 x 588 at 192.
  void Boot(const DeviceParams& params) {
    device::Settings settings = test_support::VirtualClockSettings();
    settings.clockStart = params.clock;
    settings.dpiX = settings.dpiY = params.dpi;
    settings.uiLanguage = params.language;
    ASSERT_TRUE(device_.Start("today", settings));   // no scripted steps: a wait shuts down
    g_host = HostLog();
    folder_ = device_.HostPath("Program Files/Pelda");
    fs::create_directories(folder_);
    for (const char* module : {"PeldaToday.dll", "ENU.dll", "CHS.dll", "CHT.dll"})
      fs::copy_file(fs::path(PELDA_ROM_DIR) / module, folder_ / module);
    SetInstallFolder(u"\\Program Files\\Pelda");
    WNDCLASS wc;
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = u"TestTodayHost";
    RegisterClass(&wc);
    host_ = CreateWindowEx(0, wc.lpszClassName, u"Desktop", WS_POPUP | WS_VISIBLE, 0, 26, params.dpi * 240 / 96,
                           params.dpi * 294 / 96, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host_, nullptr);
  }

  // The host window goes first, taking its child item along while the plug-in's code is still
  // loaded; then the library, then the device. Clearing module_ keeps a second call from freeing
  // it twice, which matters because some tests shut down and boot again before TearDown runs.
  void Shutdown() {
    if (host_ != nullptr && IsWindow(host_)) DestroyWindow(host_);
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
    device_.Stop();
  }

  static void SetInstallFolder(const std::u16string& folder) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Nembrel\\Cyndrel", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, &disposition),
              ERROR_SUCCESS);
    // A null name writes the key's default value. The size is in bytes and counts the terminator,
    // so an empty folder is stored as two bytes, not as a missing value.
    RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                  static_cast<DWORD>((folder.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
  }

  // Replaces the whole data file. With no bytes it leaves an empty file, which is not the same as
  // having none.
  void WriteBytes(const std::vector<unsigned char>& bytes) {
    std::ofstream out(folder_ / "MCDates.dat", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Stores each day as 16 bits, low byte first: 38415 is 0x960F and becomes 0x0F, 0x96. A day must
  // lie in 0..65535 to survive this.
  void WriteDays(const std::vector<int>& days) {
    std::vector<unsigned char> bytes;
    for (int d : days) {
      bytes.push_back(static_cast<unsigned char>(d & 0xFF));
      bytes.push_back(static_cast<unsigned char>(d >> 8));
    }
    WriteBytes(bytes);
  }

  // Loads the plug-in and creates its item in the test Today screen.
  bool Load() {
    module_ = LoadLibrary(PLUGIN_PATH);
    if (module_ == nullptr) return false;
    // The entry point is looked up by its ordinal, 240, as the library does not export it by name.
    auto init = reinterpret_cast<PFNCUSTOMINITIALIZEITEM>(GetProcAddress(module_, MAKEINTRESOURCEA(240)));
    if (init == nullptr) return false;
    item_ = init(&record_, host_);
    return item_ != nullptr;
  }
  // Sent, not posted, so the answer is the item's own: 1 when the screen should refresh it, 0 when
  // nothing changed. The item may also fill in record_.cyp on the way.
  LRESULT Query() { return SendMessage(item_, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&record_), 0); }
  // FindWindow sees top-level windows only, so it finds the notification window and not the item,
  // a child of the same class. The loop then runs until idle, so the notice has been handled on
  // return.
  static void PostNotice(WPARAM wParam = 4737, LPARAM lParam = 2096, UINT message = WM_USER) {
    PostMessage(FindWindow(PLUGIN_CLASS, nullptr), message, wParam, lParam);
    core::RunUntilIdle();
  }
  // Sizes the item as the Today screen would and paints it.
  void Show() {
    // The height comes from record_.cyp, so a Query has to come first; with a height of 0 there is
    // nothing to paint. Running until idle delivers the paint message.
    MoveWindow(item_, 0, 0, 240 * device::CurrentSettings().dpiX / 96, static_cast<int>(record_.cyp), TRUE);
    InvalidateRect(item_, nullptr, TRUE);
    core::RunUntilIdle();
  }
  // A pixel of the item, in its own coordinates.
  COLORREF ItemPixel(int x, int y) const {
    POINT p = {x, y};
    // The framebuffer covers the whole screen, so the item's own coordinates have to be shifted by
    // its position.
    ClientToScreen(item_, &p);
    return core::ScreenFramebuffer().ColorAt(p.x, p.y);
  }
  // The first column's circle, if drawn, covers its centre: 3 + 6 pixels
  // right of the text area's left edge (28) and at half the item's height.
  bool FirstColumnCircled() const { return ItemPixel(28 + 3 + 6, 11) == MARKER; }

  test_support::WindowDevice device_;
  fs::path folder_;
  HWND host_ = nullptr;
  HMODULE module_ = nullptr;
  HWND item_ = nullptr;
  TODAYLISTITEM record_;
};

// Must stay in step with the default clock in DeviceParams, as the strip's first column is the
// current day.
constexpr int TODAY = 38415;   // 2009-03-05

TEST_F(PlugIn, TheFirstQueryReloadsAndSetsTheItemHeight) {
  ASSERT_TRUE(Load());
  EXPECT_EQ(Query(), 1);
  EXPECT_EQ(record_.cyp, 20u);
  EXPECT_EQ(Query(), 0) << "nothing changed since";
  record_.cyp = 0;
  EXPECT_EQ(Query(), 1) << "an unset height is always answered";
  EXPECT_EQ(record_.cyp, 20u);
}

TEST_F(PlugIn, TheFirstQueryReloadsEvenWithAHeightAlreadySet) {
  ASSERT_TRUE(Load());
  // A height that is already set is kept; the query fills in only a zero. The answer is still 1
  // because the first reload is pending.
  record_.cyp = 33;
  EXPECT_EQ(Query(), 1);
  EXPECT_EQ(record_.cyp, 33u);
  EXPECT_EQ(Query(), 0);
}

TEST_F(PlugIn, AQueryWithoutARecordAnswersZeroAndKeepsAPendingReload) {
  ASSERT_TRUE(Load());
  EXPECT_EQ(SendMessage(item_, WM_TODAYCUSTOM_QUERYREFRESHCACHE, 0, 0), 0);
  EXPECT_EQ(record_.cyp, 0u);
  EXPECT_EQ(Query(), 1) << "the null query did not take the first reload";
}

TEST_F(PlugIn, TwoNoticesCauseOneReload) {
  ASSERT_TRUE(Load());
  Query();
  // The file is written after the first query has used up the initial reload, so a circle can only
  // come from the reload the notices asked for.
  WriteDays({TODAY});
  PostNotice();
  PostNotice();
  EXPECT_EQ(Query(), 1);
  EXPECT_EQ(Query(), 0);
  Show();
  EXPECT_TRUE(FirstColumnCircled()) << "the reload read the new file";
}

TEST_F(PlugIn, NoticesWithOtherParametersAreIgnored) {
  ASSERT_TRUE(Load());
  Query();
  // Each case departs from the accepted notice, WM_USER with 4737 and 2096, in a parameter or the
  // message number, so a loosened check fails here.
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  } cases[] = {{WM_USER, 4737, 2097}, {WM_USER, 4736, 2096}, {WM_USER, 0, 0}, {WM_USER + 1, 4737, 2096}};
  for (const Case& c : cases) {
    PostNotice(c.wParam, c.lParam, c.message);
    EXPECT_EQ(Query(), 0) << c.message << " " << c.wParam << " " << c.lParam;
  }
  // The item window is of the same class but is not the one that listens.
  PostMessage(item_, WM_USER, 4737, 2096);
  core::RunUntilIdle();
  EXPECT_EQ(Query(), 0);
}

TEST_F(PlugIn, ANewDayReloadsWithoutANotice) {
  ASSERT_TRUE(Load());
  Query();
  Show();
  EXPECT_FALSE(FirstColumnCircled());
  // Tomorrow's day is recorded. After the clock moves on by 24 hours, 86,400,000 milliseconds,
  // that day is today and falls in the first column.
  WriteDays({TODAY + 1});
  EXPECT_EQ(Query(), 0) << "the file alone is not looked at";
  kernel::AdvanceClock(24u * 3600u * 1000u);
  EXPECT_EQ(Query(), 1);
  Show();
  EXPECT_TRUE(FirstColumnCircled());
}

TEST_F(PlugIn, TheShellsReadyEventHoldsQueriesBack) {
  // Manual reset and not yet signalled, so it stays set after SetEvent however often it is
  // checked. It has to exist before the first query; the other tests create no such event and
  // their queries are answered.
  HANDLE ready = CreateEvent(nullptr, TRUE, FALSE, SHELL_API_READY_EVENT);
  ASSERT_TRUE(Load());
  EXPECT_EQ(Query(), 0);
  EXPECT_EQ(record_.cyp, 0u);
  SetEvent(ready);
  EXPECT_EQ(Query(), 1);
  CloseHandle(ready);
}

TEST_F(PlugIn, HistoryReloadRules) {
  // The bytes are 16-bit days, low byte first, counted from 1 January 1904 as 0. 0xB532 is 46386,
  // the last day of 2030, and 0xB533 the day after; 0x5E2A is 24106, the last day of 1969. In both
  // rejected files the valid first entry is today, so the missing circle shows that one bad day
  // discards the whole history.
  struct Case {
    const char* what;
    SYSTEMTIME clock;
    std::vector<unsigned char> bytes;
    bool circled;
  } cases[] = {
      {"today recorded", {2009, 3, 0, 5}, {0x0F, 0x96}, true},
      {"an odd last byte is ignored", {2009, 3, 0, 5}, {0x0F, 0x96, 0x77}, true},
      {"31 December 2030 loads", {2030, 12, 0, 31}, {0x32, 0xB5}, true},
      {"1 January 2031 empties the history", {2009, 3, 0, 5}, {0x0F, 0x96, 0x33, 0xB5}, false},
      {"a day before 1970 empties it", {2009, 3, 0, 5}, {0x0F, 0x96, 0x2A, 0x5E}, false},
      {"an empty file", {2009, 3, 0, 5}, {}, false},
  };
  for (const Case& c : cases) {
    // SetUp has already booted a device, so each case ends the running one first and starts with
    // its own clock.
    Shutdown();
    DeviceParams params;
    params.clock = c.clock;
    params.clock.wHour = 10;
    Boot(params);
    WriteBytes(c.bytes);
    ASSERT_TRUE(Load()) << c.what;
    // Boot does not reset record_, so later cases can start with a height already set; the first
    // query after loading reloads regardless.
    Query();
    Show();
    EXPECT_EQ(FirstColumnCircled(), c.circled) << c.what;
  }
}

// With a start seven days ago and the next one recorded 37 days after it,
// today is day 8 of a recorded cycle: fertile under the fixed-days rule
// (days 8 to 19), not under the calendar rule (days 19 to 26 of a 37-day
// cycle). A fertile day's label is drawn in red. Four bytes of "Options" are the settings word
// whatever type they were stored with.
TEST_F(PlugIn, AFourByteOptionsValueOfAnyTypeIsTheSettingsWord) {
  // The bytes 00 00 02 00 read as the little-endian word 0x00020000. The last case begins with the
  // same four bytes, so only its length can be what rules it out.
  struct Case {
    const char* what;
    DWORD type;   // REG_NONE with no bytes: no value at all
    std::vector<BYTE> bytes;
    bool fertileToday;
  } cases[] = {
      {"no value", REG_NONE, {}, false},
      {"fixed days as a DWORD", REG_DWORD, {0x00, 0x00, 0x02, 0x00}, true},
      {"fixed days as binary bytes", REG_BINARY, {0x00, 0x00, 0x02, 0x00}, true},
      {"eight binary bytes are not the word", REG_BINARY, {0x00, 0x00, 0x02, 0x00, 0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shutdown();
    Boot(DeviceParams());
    WriteDays({TODAY - 7, TODAY + 30});
    // Empty bytes stand for no value at all, so nothing is written. The key can be opened without
    // creating it because Boot made it for the install folder.
    if (!c.bytes.empty()) {
      HKEY key = nullptr;
      ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Nembrel\\Cyndrel", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
      ASSERT_EQ(RegSetValueEx(key, u"Options", 0, c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size())),
                ERROR_SUCCESS);
      RegCloseKey(key);
    }
    ASSERT_TRUE(Load());
    Query();
    Show();
    // Red ink in the first column's label (the text area begins 28 pixels
    // in); the glyphs' edges are blended with the background.
    bool red = false;
    for (int y = 0; y < 20; ++y) {
      for (int x = 28; x < 48; ++x) {
        const COLORREF ink = ItemPixel(x, y);
        // The limits single out the label's red. The background of 250 fails on green and blue,
        // black text fails on red, and the circle colour fails because its green and blue are 100.
        red = red || (GetRValue(ink) > 240 && GetGValue(ink) < 64 && GetBValue(ink) < 64);
      }
    }
    EXPECT_EQ(red, c.fertileToday);
  }
}

TEST_F(PlugIn, AMissingInstallFolderKeepsThePlugInFromLoading) {
  for (const std::u16string& folder : {std::u16string(u""), std::u16string(u"\\Nowhere")}) {
    // The library file stays at PLUGIN_PATH throughout, so a null result comes from the folder
    // value and not from a missing file. The last check removes the value altogether.
    SetInstallFolder(folder);
    EXPECT_EQ(LoadLibrary(PLUGIN_PATH), nullptr) << "folder \"" << folder.size() << "\"";
  }
  HKEY key = nullptr;
  RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Nembrel\\Cyndrel", 0, KEY_ALL_ACCESS, &key);
  RegDeleteValue(key, nullptr);
  RegCloseKey(key);
  EXPECT_EQ(LoadLibrary(PLUGIN_PATH), nullptr);
}

TEST_F(PlugIn, TheFolderWithOrWithoutATrailingBackslashGivesTheSamePaths) {
  WriteDays({TODAY});
  // The temporary stream closes at the end of the statement, so the file is on the disk before the
  // tap looks for it.
  std::ofstream(folder_ / "Pelda.exe") << "not really a program";
  for (const std::u16string& folder : {std::u16string(u"\\Program Files\\Pelda"), std::u16string(u"\\Program Files\\Pelda\\")}) {
    SetInstallFolder(folder);
    ASSERT_TRUE(Load());
    Query();
    Show();
    EXPECT_TRUE(FirstColumnCircled()) << "the data file was found";
    EXPECT_EQ(SendMessage(item_, WM_LBUTTONUP, 0, 0), 1);
    EXPECT_TRUE(core::HasPendingProgramStart()) << "the program was started";
    DestroyWindow(item_);
    FreeLibrary(module_);
    module_ = nullptr;
    // The start left pending by this round must be cleared, or the next round's check could pass
    // on it. The item and library go first, while the window code is still loaded; the front end,
    // window class and host window are then set up again.
    core::ResetForTests();
    core::SetFrontEnd(&device_.frontEnd);
    WNDCLASS wc;
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = u"TestTodayHost";
    RegisterClass(&wc);
    host_ = CreateWindowEx(0, wc.lpszClassName, u"Desktop", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr,
                           nullptr, nullptr);
  }
}

TEST_F(PlugIn, ATapTakesTheSelectionAndStartsTheProgramWhenItIsThere) {
  ASSERT_TRUE(Load());
  Query();
  SendMessage(item_, WM_LBUTTONDOWN, 0, 0);
  // Gives the selection message time to arrive should it be posted rather than sent.
  core::RunUntilIdle();
  ASSERT_EQ(g_host.tookSelection.size(), 1u);
  EXPECT_EQ(g_host.tookSelection[0], item_);
  // No "Pelda.exe" in the folder: the shell is asked and nothing starts.
  EXPECT_EQ(SendMessage(item_, WM_LBUTTONUP, 0, 0), 1);
  EXPECT_FALSE(core::HasPendingProgramStart());
  std::ofstream(folder_ / "Pelda.exe") << "not really a program";
  // The action message is expected to start the program just as lifting the stylus does. The only
  // change since the failed tap is the file's presence.
  EXPECT_EQ(SendMessage(item_, WM_TODAYCUSTOM_ACTION, 0, 0), 1);
  EXPECT_TRUE(core::HasPendingProgramStart());
}

TEST_F(PlugIn, SelectionPaintsTheHighlightBehindTheStrip) {
  ASSERT_TRUE(Load());
  Query();
  Show();
  // At 96 dpi the icon starts at (2, 2) and the text at x = 28, so pixel (1, 1) shows bare
  // background. Each change of selection is followed by Show, so the pixel read is freshly
  // painted.
  EXPECT_EQ(ItemPixel(1, 1), HOST_BACKGROUND) << "the Today screen's watermark";
  EXPECT_EQ(SendMessage(item_, WM_TODAYCUSTOM_RECEIVEDSELECTION, 0, 0), 1);
  Show();
  EXPECT_EQ(ItemPixel(1, 1), HOST_HIGHLIGHT);
  EXPECT_EQ(SendMessage(item_, WM_TODAYCUSTOM_LOSTSELECTION, 0, 0), 1);
  Show();
  EXPECT_EQ(ItemPixel(1, 1), HOST_BACKGROUND);
}

TEST_F(PlugIn, DestroyingTheItemDestroysTheNotificationWindowAndAnEntryCallMakesBothAgain) {
  ASSERT_TRUE(Load());
  HWND notification = FindWindow(PLUGIN_CLASS, nullptr);
  ASSERT_NE(notification, nullptr);
  EXPECT_NE(notification, item_);
  EXPECT_EQ(GetParent(item_), host_);
  // Destroying the item alone must also remove the notification window, which is a separate
  // top-level window and not its child. The library stays loaded, so the same entry point can then
  // build the pair anew.
  DestroyWindow(item_);
  EXPECT_FALSE(IsWindow(notification));
  EXPECT_EQ(FindWindow(PLUGIN_CLASS, nullptr), nullptr);
  auto init = reinterpret_cast<PFNCUSTOMINITIALIZEITEM>(GetProcAddress(module_, MAKEINTRESOURCEA(240)));
  item_ = init(&record_, host_);
  ASSERT_NE(item_, nullptr);
  EXPECT_NE(FindWindow(PLUGIN_CLASS, nullptr), nullptr);
  EXPECT_EQ(GetProcAddress(module_, "InitializeCustomItem"), nullptr) << "exported by ordinal only";
}

TEST_F(PlugIn, UnloadingWithTheItemStillUpTakesItsWindowsAlong) {
  ASSERT_TRUE(Load());
  Query();
  // The handle is fetched before unloading, as the window can no longer be found by class
  // afterwards. Clearing module_ keeps Shutdown from freeing the library again.
  HWND notification = FindWindow(PLUGIN_CLASS, nullptr);
  FreeLibrary(module_);
  module_ = nullptr;
  EXPECT_FALSE(IsWindow(item_));
  EXPECT_FALSE(IsWindow(notification));
  core::RunUntilIdle();   // nothing is left to call into the unloaded code
}

class PlugInAt192Dpi : public PlugIn {
 protected:
  // Replaces the base SetUp, so the device starts just once and at this resolution from the
  // beginning. The item's 20 pixels at 96 dpi then become 20 x 192 / 96 = 40.
  void SetUp() override {
    DeviceParams params;
    params.dpi = 192;
    Boot(params);
  }
};

TEST_F(PlugInAt192Dpi, TheItemIsFortyPixelsHigh) {
  ASSERT_TRUE(Load());
  EXPECT_EQ(Query(), 1);
  EXPECT_EQ(record_.cyp, 40u);
}

}  // namespace
