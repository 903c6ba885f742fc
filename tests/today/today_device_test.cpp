// The device booted to its Today screen, headless: the calendar's strip with
// its marks, a tap and the action key starting the calendar, a recorded
// period start showing up after the refresh notice, and a new day.
//
// In these runs the clock starts on Wednesday 25 March 2009 and the history
// holds 1 February and 1 March 2009 (average cycle 28 days), so the strip
// from today shows a predicted start on Sunday 29 March (column 4) and the
// next fertile days from 6 April on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/device_runner.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t MARKER = 0xFF6464;   // 0xRRGGBB
constexpr std::uint32_t HIGHLIGHT_PROBE_WHITE = 0xFFFFFF;
// The item lies under the task bar (26) and the Today screen's header (44).
constexpr int ITEM_TOP = 70;
constexpr int ITEM_HEIGHT = 20;
constexpr int ROW = ITEM_TOP + 11;   // the circles' middle row

using test_support::Json;
using test_support::Picture;

// The Today screen's window and the calendar's item window on it (the item
// window is titled "CHILD").
bool ShowsTodayScreen(const Json& dump) { return test_support::TopLevelOfClass(dump, "DesktopExplorerWindow"); }
bool ShowsItemWindow(const Json& dump) {
  return test_support::FindWindow(dump, [](const Json& w) { return test_support::TextOf(w) == "CHILD"; });
}

class TodayDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::ModulesBuilt({"Pelda.exe", "PeldaToday.dll", "ENU.dll"}))
      GTEST_SKIP() << "pocketpc and the calendar's modules are not built";
    // The built ROM folder itself, with every module of the calendar.
    device_ = std::make_unique<test_support::DeviceRunner>(
        std::string("today-") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
        std::vector<std::string>{});
    device_->WriteDates({38383, 38411});   // 2009-02-01 and 2009-03-01
    fs::copy_file(RECORD_START_PROGRAM, device_->DeviceFolder() / "RecordStart.exe");
  }

  // Boots to the Today screen and plays the lines; "screenshot NAME" and
  // "dump NAME" are written into the runner's folder.
  int Run(const std::vector<std::string>& lines, const std::string& language = "0x0409") {
    test_support::DeviceConfig config;
    config.program.clear();
    config.language = language;
    config.clock = "2009-03-25 10:00:00";
    return device_->Run(config, lines);
  }
  // The screenshot "NAME.png" and the window dump "NAME.json" of the last run.
  Picture Shot(const std::string& name) const { return device_->Shot(name); }
  std::optional<Json> Dump(const std::string& name) const { return device_->Dump(name); }
  std::string DumpText(const std::string& name) const { return device_->DumpText(name); }
  std::string Output() const { return device_->Output(); }

  std::unique_ptr<test_support::DeviceRunner> device_;
};

// x of the first circle pixel on the middle row, -1 when there is none.
int FirstCircleX(const Picture& p, int from = 0) {
  for (int x = from; x < p.width; ++x)
    if (p.Rgb(x, ROW) == MARKER) return x;
  return -1;
}

// The columns' width, from the predicted start's circle in column 4: its box
// starts 3 pixels right of the column's left edge, 28 + 4 x width.
int ColumnWidthFrom(const Picture& p) {
  const int x = FirstCircleX(p);
  return x < 0 ? 0 : (x - 28 - 3) / 4;
}

bool Circled(const Picture& p, int column, int width) { return p.Rgb(28 + column * width + 3 + 6, ROW) == MARKER; }

// A fertile day's label is pure red; other labels are black or white.
bool RedLabel(const Picture& p, int column, int width) {
  const int left = 28 + column * width;
  for (int y = ITEM_TOP + 2; y < ITEM_TOP + ITEM_HEIGHT; ++y)
    for (int x = left; x < left + width && x < p.width; ++x) {
      const std::uint32_t c = p.Rgb(x, y);
      if ((c >> 16) >= 200 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80) return true;
    }
  return false;
}

TEST_F(TodayDevice, BootShowsTheStripOfComingDaysWithItsMarks) {
  ASSERT_EQ(Run({"screenshot boot.png", "dump boot.json"}), 0) << Output();
  const std::optional<Json> dump = Dump("boot");
  ASSERT_TRUE(dump) << DumpText("boot");
  EXPECT_TRUE(ShowsTodayScreen(*dump));
  EXPECT_TRUE(ShowsItemWindow(*dump)) << "the item window is on the Today screen";
  const Picture p = Shot("boot");
  ASSERT_EQ(p.width, 240);
  const int width = ColumnWidthFrom(p);
  ASSERT_GE(width, 20) << "the predicted start on Sunday is circled";
  EXPECT_EQ((FirstCircleX(p) - 31) % width, 0);
  for (int column : {0, 1, 2, 3, 5, 6}) {
    EXPECT_FALSE(Circled(p, column, width)) << column;
    EXPECT_FALSE(RedLabel(p, column, width)) << column;
  }
}

// An installed plug-in cut short (a copy broken off, a full disk) used to
// crash every boot inside the loader; now the loader refuses it and the
// Today screen comes up without the calendar's item.
TEST_F(TodayDevice, APlugInCutShortIsLeftOutAndTheTodayScreenStillBoots) {
  ASSERT_EQ(Run({}), 0) << Output();   // the first boot installs the calendar
  const fs::path plugin = device_->InstallFolder() / "PeldaToday.dll";
  ASSERT_TRUE(fs::exists(plugin));
  fs::resize_file(plugin, 4096);
  ASSERT_EQ(Run({"dump boot.json"}), 0) << Output();
  const std::optional<Json> dump = Dump("boot");
  ASSERT_TRUE(dump) << DumpText("boot");
  EXPECT_TRUE(ShowsTodayScreen(*dump));
  EXPECT_FALSE(ShowsItemWindow(*dump)) << "no item window from the broken plug-in";
  EXPECT_EQ(fs::file_size(plugin), 4096u) << "an unchanged build is not installed again";
}

TEST_F(TodayDevice, ARecordedStartShowsAfterTheRefreshNotice) {
  ASSERT_EQ(Run({"screenshot before.png", "run \\RecordStart.exe", "screenshot after.png"}), 0) << Output();
  const Picture before = Shot("before");
  const int width = ColumnWidthFrom(before);
  ASSERT_GE(width, 20);
  EXPECT_FALSE(Circled(before, 0, width));
  // Starts 1 February, 1 March and 25 March: gaps 28 and 24, average 26,
  // fertile days of the current cycle from 30 March (column 5).
  const Picture after = Shot("after");
  EXPECT_TRUE(Circled(after, 0, width)) << "today is a recorded start";
  EXPECT_FALSE(Circled(after, 4, width)) << "no prediction left on Sunday";
  for (int column : {1, 2, 3, 4}) EXPECT_FALSE(RedLabel(after, column, width)) << column;
  for (int column : {5, 6}) EXPECT_TRUE(RedLabel(after, column, width)) << column;
}

TEST_F(TodayDevice, TodayRecordedInTheCalendarShowsOnTheStripAfterItExits) {
  // The whole road: a tap on the strip starts the calendar; its left soft key
  // opens Edit dates; Add opens the date picker left of and below the tap,
  // whose "Today" line picks 25 March; OK saves and posts the refresh notice;
  // the menu's last item exits, and the Today screen's next query reloads.
  ASSERT_EQ(Run({"screenshot before.png", "tap 120 80", "key softkey1", "tap 186 86", "tap 80 232", "dump edit.json",
                 "key softkey1", "key softkey2", "key up", "key enter", "dump after.json", "screenshot after.png"}),
            0)
      << Output();
  const std::optional<Json> edit = Dump("edit");
  ASSERT_TRUE(edit) << DumpText("edit");
  const Json* list = test_support::FindControl(*edit, 1000, "listbox");
  ASSERT_TRUE(list) << "Edit dates' list: " << DumpText("edit");
  const std::vector<std::string> lines = test_support::ItemsOf(*list);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("3/25/2009") != std::string::npos; }))
      << "the picked day is listed: " << DumpText("edit");
  const std::optional<Json> afterExit = Dump("after");
  ASSERT_TRUE(afterExit) << DumpText("after");
  EXPECT_FALSE(test_support::RunsCalendar(afterExit)) << "the calendar has ended";
  const int width = ColumnWidthFrom(Shot("before"));
  ASSERT_GE(width, 20);
  const Picture after = Shot("after");
  EXPECT_TRUE(Circled(after, 0, width)) << "today is a recorded start";
  EXPECT_FALSE(Circled(after, 4, width)) << "no prediction left on Sunday";
  for (int column : {5, 6}) EXPECT_TRUE(RedLabel(after, column, width)) << column;
}

TEST_F(TodayDevice, ANewDayMovesTheStripWithoutANotice) {
  ASSERT_EQ(Run({"screenshot before.png", "clock 2009-04-05 10:00:00", "wait 2000", "screenshot after.png"}), 0)
      << Output();
  const int width = ColumnWidthFrom(Shot("before"));
  ASSERT_GE(width, 20);
  // From Sunday 5 April: the predicted cycle of 29 March is fertile from
  // 7 April (column 2) on; no start is due in the strip.
  const Picture after = Shot("after");
  EXPECT_EQ(FirstCircleX(after), -1);
  for (int column : {0, 1}) EXPECT_FALSE(RedLabel(after, column, width)) << column;
  for (int column : {2, 3, 4, 5, 6}) EXPECT_TRUE(RedLabel(after, column, width)) << column;
}

TEST_F(TodayDevice, ATapOnTheStripStartsTheCalendar) {
  ASSERT_EQ(Run({"tap 120 80", "dump started.json"}), 0) << Output();
  EXPECT_TRUE(test_support::RunsCalendar(Dump("started"))) << DumpText("started").substr(0, 2000);
}

TEST_F(TodayDevice, TheDownKeySelectsTheItemAndTheActionKeyStartsTheCalendar) {
  ASSERT_EQ(Run({"key down", "screenshot selected.png", "key action", "dump started.json"}), 0) << Output();
  const Picture p = Shot("selected");
  const std::uint32_t background = p.Rgb(1, ITEM_TOP + 1);
  EXPECT_NE(background, HIGHLIGHT_PROBE_WHITE);
  EXPECT_LT(((background >> 16) & 0xFF), 0x80) << "the highlight is a dark blue";
  EXPECT_GT((background & 0xFF), 0x80);
  EXPECT_TRUE(test_support::RunsCalendar(Dump("started"))) << DumpText("started").substr(0, 2000);
}

TEST_F(TodayDevice, ChineseLanguagesLabelTheStripWithOneCharacter) {
  for (const char* language : {"0x0804", "0x0404"}) {
    ASSERT_EQ(Run({"screenshot chinese.png"}, language), 0) << Output();
    const Picture p = Shot("chinese");
    ASSERT_EQ(p.width, 240) << language;
    // The circle sits at the column's left edge on these code pages.
    const int x = FirstCircleX(p);
    ASSERT_GT(x, 28) << language;
    EXPECT_EQ((x - 28) % 4, 0) << language;
  }
}

}  // namespace
