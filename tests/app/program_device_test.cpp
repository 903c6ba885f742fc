// The program's start-up, messages and exit on the device.
#include <gtest/gtest.h>

#include "app/screen_metrics.h"
#include "tests/support/device_runner.h"
#include "view/view_layout.h"

namespace {

constexpr DayNumber MARCH_1_2009 = 38411;

using test_support::DeviceConfig;
using DeviceSession = test_support::DeviceRunner;
using test_support::HasControl;
using test_support::HasMessageBox;
using test_support::HasWindowText;
using test_support::Json;
using test_support::RunsCalendar;

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::ModulesBuilt()) GTEST_SKIP() << "pocketpc or the calendar's modules are not built";
  }
};

TEST(FontHeightTest, PointsBecomeNegativePixelHeights) {
  struct Case {
    int points, dpi, height;
  } cases[] = {{9, 96, -12}, {8, 96, -11}, {7, 96, -9}, {9, 192, -24}, {9, 131, -16}, {7, 131, -13}};
  for (const Case& c : cases) EXPECT_EQ(FontHeightForPoints(c.points, c.dpi), c.height) << c.points << "pt at " << c.dpi;
}

TEST_F(ProgramTest, StartsOnTodaysMonthWithoutAnyMessage) {
  DeviceSession device("start");
  DeviceConfig config;
  config.clock = "2009-03-31 23:59:00";
  ASSERT_EQ(device.Run(config, {"DUMP start", "SHOT start"}), 0) << device.Output();
  const std::optional<Json> dump = device.Dump("start");
  EXPECT_FALSE(HasMessageBox(dump)) << device.DumpText("start");
  EXPECT_TRUE(HasWindowText(dump, "Pelda"));   // the frame, titled by string 128
  POINT origin{};
  ASSERT_TRUE(device.ViewOrigin("start", origin));
  // 31 March is framed as today: cell 30 of March 2009 (the 1st is a Sunday).
  const test_support::Picture shot = device.Shot("start");
  const RECT today = ViewLayout::Compute({}).Cell(30);
  EXPECT_EQ(shot.At(today.left + origin.x, today.top + origin.y), RGB(0, 0, 0));
  EXPECT_EQ(shot.At(today.left + 1 + origin.x, today.top + 1 + origin.y), RGB(0, 0, 0));
}

TEST_F(ProgramTest, AnInvalidDateInTheDataFileIsReportedBeforeTheWindowShows) {
  DeviceSession device("invalid");
  device.WriteDates({MARCH_1_2009, 24106});   // 24106 is before 1970: the file is refused
  ASSERT_EQ(device.Run({}, {"DUMP box", "key enter", "DUMP after"}), 0) << device.Output();
  const std::optional<Json> box = device.Dump("box");
  EXPECT_TRUE(HasMessageBox(box)) << device.DumpText("box");
  // The frame is not visible while the message waits.
  ASSERT_TRUE(box);
  EXPECT_FALSE(test_support::FindWindow(*box, [](const Json& w) {
    return test_support::ClassOf(w).rfind("Afx:", 0) == 0 && test_support::TextOf(w) == "Pelda" &&
           w.value("visible", false);
  })) << device.DumpText("box");
  const std::optional<Json> after = device.Dump("after");
  EXPECT_FALSE(HasMessageBox(after)) << device.DumpText("after");
  EXPECT_TRUE(RunsCalendar(after));
}

// A program file cut short is refused by the loader before it is mapped:
// the start fails with "bad exe format" (193) and the device ends cleanly
// instead of dying of a bus error inside the loader.
TEST_F(ProgramTest, AProgramFileCutShortFailsToStartWithoutACrash) {
  DeviceSession device("cut");
  device.CutModule("Pelda.exe", 4096);
  EXPECT_EQ(device.Run({}, {"DUMP after"}), 1) << device.Output();
  EXPECT_NE(device.Output().find("cannot start"), std::string::npos) << device.Output();
  EXPECT_NE(device.Output().find("error 193"), std::string::npos) << device.Output();
}

TEST_F(ProgramTest, AClockOutOfRangeIsReportedOnceAfterThePaintNotAtEveryRepaint) {
  DeviceSession device("clock");
  DeviceConfig config;
  config.clock = "2031-12-31 10:00:00";   // the last day the clock conversion refuses
  const ViewLayout layout = ViewLayout::Compute({});
  const RECT next = layout.NextButton(), prev = layout.PrevButton();
  ASSERT_EQ(device.Run(config, {"DUMP first", "key enter", "DUMP closed", "DUMP where"}), 0) << device.Output();
  EXPECT_TRUE(HasMessageBox(device.Dump("first"))) << device.DumpText("first");
  const std::optional<Json> closed = device.Dump("closed");
  ASSERT_TRUE(closed) << "no dump after the box was closed: " << device.DumpText("closed");
  EXPECT_FALSE(HasMessageBox(closed)) << device.DumpText("closed");
  POINT origin{};
  ASSERT_TRUE(device.ViewOrigin("where", origin));
  auto tap = [&](const RECT& r) {
    return "tap " + std::to_string(r.left + 5 + origin.x) + " " + std::to_string(r.top + 5 + origin.y);
  };
  // Repaints after the box was closed (month changes) open no new box, also
  // once the clock's seconds, which the message's text holds, have moved on.
  ASSERT_EQ(device.Run(config, {"key enter", "wait 5000", tap(next), "wait 3000", tap(prev), "DUMP repainted"}), 0)
      << device.Output();
  const std::optional<Json> repainted = device.Dump("repainted");
  ASSERT_TRUE(repainted) << "no dump after the repaints: " << device.DumpText("repainted");
  EXPECT_FALSE(HasMessageBox(repainted)) << device.DumpText("repainted");
  EXPECT_TRUE(RunsCalendar(repainted));
}

// The range message names the clock's seconds and the first refused second,
// both unsigned 32-bit values past 2^31 on the last day of 2031: they show as
// the positive numbers they are, in every language, and the window dump
// holds the box's text.
TEST_F(ProgramTest, TheRangeMessageShowsItsNumbersUnsigned) {
  const struct {
    const char* language;
    const char* text;
  } cases[] = {
      {"0x0409", "A date is outside the range the calendar can handle (4039322401, 4039286400)."},
      {"0x0804", "日期超出了日历能处理的范围（4039322401，4039286400）。"},
      {"0x0404", "日期超出了日曆能處理的範圍（4039322401，4039286400）。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    DeviceSession device(std::string("unsigned-") + c.language);
    DeviceConfig config;
    config.language = c.language;
    config.clock = "2031-12-31 10:00:00";
    ASSERT_EQ(device.Run(config, {"DUMP box"}), 0) << device.Output();
    const std::optional<Json> box = device.Dump("box");
    ASSERT_TRUE(HasMessageBox(box)) << device.DumpText("box");
    const Json* message = test_support::FindControl(*box, 0xFFFF, "static");
    ASSERT_NE(message, nullptr) << "the dump shows the box's text";
    EXPECT_EQ((*message).at("text").get<std::string>(), c.text);
  }
}

TEST_F(ProgramTest, ExitFromTheMenuEndsTheProgramAndTheDialogsOpenAndClose) {
  DeviceSession device("commands");
  // The dialogs' right soft key (Cancel) closes them from inside their own
  // modal loops.
  ASSERT_EQ(device.Run({}, {"key softkey1", "DUMP edit", "key softkey2", "DUMP afterEdit",
                            "key softkey2", "key up", "key up", "key up", "key enter", "DUMP options", "key softkey2",
                            "key softkey2", "key up", "key up", "key enter", "DUMP info", "key enter",
                            "key softkey2", "key up", "key enter", "DUMP exited"}),
            0)
      << device.Output();
  EXPECT_TRUE(HasControl(device.Dump("edit"), 1000)) << "Edit dates' list";
  const std::optional<Json> afterEdit = device.Dump("afterEdit");
  ASSERT_TRUE(afterEdit) << "no dump after cancelling: " << device.DumpText("afterEdit");
  EXPECT_FALSE(HasControl(afterEdit, 1000)) << "closed by cancelling";
  EXPECT_TRUE(HasControl(device.Dump("options"), 1011)) << "Options' combo box";
  EXPECT_NE(device.DumpText("info").find("About Pelda"), std::string::npos) << device.DumpText("info");
  const std::optional<Json> exited = device.Dump("exited");
  ASSERT_TRUE(exited) << "no dump after the exit: " << device.DumpText("exited");
  EXPECT_FALSE(RunsCalendar(exited)) << device.DumpText("exited");
}

}  // namespace
