// The keys reach everything in the dialogs: Space toggles the focused check
// box, Shift+Tab walks back, the arrows never leave the focus on a static
// text, and Edit dates keeps the focus on Add where a pick or a delete would
// otherwise leave it nowhere.
//
// The device's clock says 9 March 2009 (day 38419) in every run.
#include <gtest/gtest.h>

#include "tests/app/dialog_device.h"

namespace dialog_test {
namespace {

constexpr DayNumber TODAY = 38419;   // 2009-03-09

const Json* Focused(const Json& dump) {
  return test_support::FindWindow(dump, [](const Json& w) { return w.value("focused", false); });
}

int FocusedId(const std::optional<Json>& dump) {
  const Json* w = dump ? Focused(*dump) : nullptr;
  return w == nullptr ? -1 : static_cast<int>((*w).at("id").get<std::int64_t>());
}

class DialogKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CalendarModulesBuilt()) GTEST_SKIP() << "pocketpc or the calendar's modules are not built";
  }
};

// In Options, Tab reaches each check box; Space there toggles it and
// Shift+Tab goes back to where Tab came from. The Traditional Chinese
// template has a second check box, the era years.
TEST_F(DialogKeysTest, SpaceTogglesTheFocusedCheckBoxAndShiftTabGoesBack) {
  const struct {
    const char* language;
    int box;
  } cases[] = {{"0x0409", 1010}, {"0x0804", 1010}, {"0x0404", 1010}, {"0x0404", 1014}};
  const std::vector<std::string> open = {"key softkey2", "key down", "key enter"};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.box));
    Config config;
    config.language = c.language;
    // Where Tab reaches the box.
    Device probe(std::string("tabs-") + c.language);
    std::vector<std::string> lines = open;
    constexpr int kTabs = 12;
    for (int i = 0; i < kTabs; ++i) lines.insert(lines.end(), {"key tab", "DUMP t" + std::to_string(i)});
    ASSERT_EQ(probe.Run(config, lines), 0) << probe.Output();
    int tabs = -1;
    for (int i = 0; i < kTabs && tabs < 0; ++i)
      if (FocusedId(probe.Dump("t" + std::to_string(i))) == c.box) tabs = i + 1;
    ASSERT_GT(tabs, 1) << "Tab reaches the check box";
    const int before = FocusedId(probe.Dump("t" + std::to_string(tabs - 2)));

    Device device(std::string("space-") + c.language);
    lines = open;
    for (int i = 0; i < tabs; ++i) lines.push_back("key tab");
    lines.insert(lines.end(), {"DUMP at", "key space", "DUMP toggled", "key space", "DUMP back", "key shift+tab",
                               "DUMP previous", "key tab", "DUMP again"});
    ASSERT_EQ(device.Run(config, lines), 0) << device.Output();
    const std::optional<Json> at = device.Dump("at"), toggled = device.Dump("toggled"), back = device.Dump("back");
    ASSERT_TRUE(at && toggled && back);
    const Json* box = FindControl(*at, c.box);
    ASSERT_NE(box, nullptr);
    const std::int64_t checked = (*box).at("checked").get<std::int64_t>();
    EXPECT_EQ((*FindControl(*toggled, c.box)).at("checked").get<std::int64_t>(), checked == 0 ? 1 : 0);
    EXPECT_EQ((*FindControl(*back, c.box)).at("checked").get<std::int64_t>(), checked);
    EXPECT_EQ(FocusedId(device.Dump("previous")), before) << "Shift+Tab goes back";
    EXPECT_EQ(FocusedId(device.Dump("again")), c.box);
  }
}

// Up and Down in About move only between controls that take keys: the
// focus never rests on one of its static texts.
TEST_F(DialogKeysTest, ArrowsInAboutNeverFocusAStaticText) {
  Device device("about");
  std::vector<std::string> lines = {"key softkey2", "key down", "key down", "key enter", "DUMP open"};
  for (int i = 0; i < 6; ++i) lines.insert(lines.end(), {i % 2 ? "key up" : "key down", "DUMP a" + std::to_string(i)});
  ASSERT_EQ(device.Run(Config{}, lines), 0) << device.Output();
  for (int i = 0; i < 6; ++i) {
    const std::optional<Json> dump = device.Dump("a" + std::to_string(i));
    ASSERT_TRUE(dump) << i;
    const Json* focused = Focused(*dump);
    ASSERT_NE(focused, nullptr) << "something holds the focus after key " << i;
    EXPECT_NE((*focused).at("class").get<std::string>(), "STATIC") << i;
  }
}

// Edit dates: after the last date is deleted (Delete, or Delete all) the
// focus is on Add, not lost with the disabled button; after a refused pick
// (a future day, a listed day) the focus is back on Add, so the next Enter
// opens the picker again instead of closing the dialog.
TEST_F(DialogKeysTest, EditDatesKeepsTheFocusOnAdd) {
  const struct {
    const char* name;
    std::vector<DayNumber> dates;
    std::vector<std::string> keys;   // after Edit dates opened (focus on the list)
  } cases[] = {
      {"delete-last", {TODAY - 3}, {"key tab", "key tab", "key action", "key action"}},
      {"delete-all", {TODAY - 3, TODAY - 30}, {"key tab", "key tab", "key tab", "key action", "key action"}},
      {"future", {TODAY - 3}, {"key tab", "key action", "key right", "key action", "key action"}},
      {"listed", {TODAY - 3}, {"key tab", "key action", "key left", "key left", "key left", "key action", "key action"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Device device(c.name);
    device.WriteDates(c.dates);
    std::vector<std::string> lines = {"key softkey1"};
    lines.insert(lines.end(), c.keys.begin(), c.keys.end());
    lines.insert(lines.end(), {"DUMP end", "key action", "DUMP next"});
    ASSERT_EQ(device.Run(Config{}, lines), 0) << device.Output();
    const std::optional<Json> end = device.Dump("end"), next = device.Dump("next");
    ASSERT_TRUE(end && next);
    EXPECT_EQ(FocusedId(end), 1001) << "Add holds the focus";
    EXPECT_NE(DialogHolding(*next, 1000), nullptr) << "Enter did not close Edit dates";
    EXPECT_NE(FindPicker(*next), nullptr) << "Enter on Add opened the picker";
  }
}

}  // namespace
}  // namespace dialog_test
