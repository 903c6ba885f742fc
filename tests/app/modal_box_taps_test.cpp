// Taps everywhere around a message box: while a box is up over Edit dates or
// Options, nothing outside it takes the stylus. The dialog's soft-key bar is
// a window of its own, owned by the dialog; a tap on it once closed the
// dialog under the box (the box's answer then went nowhere), or stacked a
// second box on the first.
//
// The device's clock says 9 March 2009 (day 38419) in every run.
#include <gtest/gtest.h>

#include "tests/app/dialog_device.h"

namespace dialog_test {
namespace {

constexpr DayNumber TODAY = 38419;   // 2009-03-09

int CountVisibleBoxes(const Json& dump) {
  int n = 0;
  for (const Json& w : dump.at("windows"))
    n += w.at("visible").get<bool>() && w.at("class").get<std::string>() == "Dialog" &&
         w.at("text").get<std::string>() == "Pelda";
  return n;
}

const Json* VisibleBox(const Json& dump) {
  for (const Json& w : dump.at("windows"))
    if (w.at("visible").get<bool>() && w.at("class").get<std::string>() == "Dialog" &&
        w.at("text").get<std::string>() == "Pelda")
      return &w;
  return nullptr;
}

// A tap on every 10 pixels of the screen outside the box's rectangle.
std::vector<std::string> TapsAround(const RECT& box, int width, int height) {
  std::vector<std::string> taps;
  for (int y = 1; y < height; y += 10)
    for (int x = 1; x < width; x += 10)
      if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) taps.push_back(TapAt(x, y));
  return taps;
}

struct BoxCase {
  const char* name;
  Config config;
  std::vector<DayNumber> dates;
  std::vector<std::string> toBox;   // from boot until the box is up
  int dialogControl;                // a control of the dialog under the box
  std::vector<std::string> answer;  // after the taps: answer the box, end the dialog
  std::optional<std::vector<std::uint8_t>> file;
  std::optional<std::uint32_t> stored;
};

class ModalBoxTapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CalendarModulesBuilt()) GTEST_SKIP() << "pocketpc or the calendar's modules are not built";
  }
};

TEST_F(ModalBoxTapsTest, TapsOutsideAnOpenBoxReachNothing) {
  Config wide;
  wide.screen = "320x240";
  wide.dpi = "131";
  Config landscape;
  landscape.screen = "320x240";
  // Edit dates: the first date selected, Delete asks; Yes deletes it and
  // the OK soft key stores what is left. Options: the fixed-days rule and
  // OK warn; Cancel on the warning, then Cancel on Options, stores nothing.
  const std::vector<std::string> deleteFirst = {"key softkey1", "key tab", "key tab", "key action"};
  const std::vector<std::string> fixedRule = {"key softkey2", "key down", "key enter", "FIXED", "key softkey1"};
  const BoxCase cases[] = {
      {"delete", Config{}, {TODAY - 30, TODAY - 2}, deleteFirst, 1000, {"key action", "key softkey1"},
       FileBytes({TODAY - 2}), std::nullopt},
      {"delete-320x240", wide, {TODAY - 30, TODAY - 2}, deleteFirst, 1000, {"key action", "key softkey1"},
       FileBytes({TODAY - 2}), std::nullopt},
      {"warning", Config{}, {}, fixedRule, 1011, {"key escape", "key softkey2"}, std::nullopt, std::nullopt},
      {"warning-320x240", landscape, {}, fixedRule, 1011, {"key escape", "key softkey2"}, std::nullopt, std::nullopt},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int width = std::atoi(c.config.screen.c_str());
    const int height = std::atoi(c.config.screen.c_str() + c.config.screen.find('x') + 1);
    // Where the fixed-days radio button is, and where the box is, from probes.
    std::vector<std::string> toBox = c.toBox;
    {
      Device probe(std::string("probe-") + c.name);
      if (!c.dates.empty()) probe.WriteDates(c.dates);
      std::vector<std::string> open(toBox.begin(), std::find(toBox.begin(), toBox.end(), "FIXED"));
      open.push_back("DUMP open");
      ASSERT_EQ(probe.Run(c.config, open), 0) << probe.Output();
      const std::optional<Json> dump = probe.Dump("open");
      ASSERT_TRUE(dump);
      for (std::string& line : toBox)
        if (line == "FIXED") {
          const Json* radio = FindControl(*dump, 1013);
          ASSERT_NE(radio, nullptr);
          line = TapCentre(*radio);
        }
    }
    RECT box{};
    {
      Device probe(std::string("probe-box-") + c.name);
      if (!c.dates.empty()) probe.WriteDates(c.dates);
      std::vector<std::string> lines = toBox;
      lines.push_back("DUMP box");
      ASSERT_EQ(probe.Run(c.config, lines), 0) << probe.Output();
      const std::optional<Json> dump = probe.Dump("box");
      ASSERT_TRUE(dump);
      const Json* window = VisibleBox(*dump);
      ASSERT_NE(window, nullptr) << "the box is up";
      box = RectOf(*window);
    }
    Device device(c.name);
    if (!c.dates.empty()) device.WriteDates(c.dates);
    std::vector<std::string> lines = toBox;
    const std::vector<std::string> taps = TapsAround(box, width, height);
    lines.insert(lines.end(), taps.begin(), taps.end());
    lines.push_back("DUMP tapped");
    lines.insert(lines.end(), c.answer.begin(), c.answer.end());
    lines.push_back("DUMP end");
    ASSERT_EQ(device.Run(c.config, lines), 0) << device.Output();
    const std::optional<Json> tapped = device.Dump("tapped"), end = device.Dump("end");
    ASSERT_TRUE(tapped && end);
    EXPECT_EQ(CountVisibleBoxes(*tapped), 1) << "one box, still up";
    EXPECT_NE(DialogHolding(*tapped, c.dialogControl), nullptr) << "the dialog under it is still open";
    EXPECT_EQ(CountVisibleBoxes(*end), 0);
    EXPECT_EQ(DialogHolding(*end, c.dialogControl), nullptr) << "its soft key ended the dialog";
    EXPECT_EQ(device.DataFileBytes(), c.file);
    EXPECT_EQ(device.StoredOptions(), c.stored);
  }
}

}  // namespace
}  // namespace dialog_test
