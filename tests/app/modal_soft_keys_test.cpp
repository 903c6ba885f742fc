// Message boxes inside the dialogs, and the soft keys around them, on the
// device: a box shown from a dialog belongs to that dialog, so when it
// closes the dialog (never the main window behind it) is active again and
// its soft keys confirm or cancel it; what the main window was in the
// middle of (a drop-down menu) ends when a dialog opens.
//
// The device's clock says 9 March 2009 (day 38419) in every run.
#include <gtest/gtest.h>

#include <map>

#include "tests/app/dialog_device.h"

namespace dialog_test {
namespace {

constexpr DayNumber TODAY = 38419;   // 2009-03-09

int CountIn(const Json& windows, int id) {
  int n = 0;
  for (const Json& w : windows) n += (w.at("id").get<std::int64_t>() == id ? 1 : 0) + CountIn(w.at("children"), id);
  return n;
}
int CountControls(const Json& dump, int id) { return CountIn(dump.at("windows"), id); }

int CountVisibleTopLevels(const Json& dump, const std::string& className, const std::string& text = {}) {
  int n = 0;
  for (const Json& w : dump.at("windows"))
    n += w.at("visible").get<bool>() && w.at("class").get<std::string>() == className && (text.empty() || w.at("text").get<std::string>() == text);
  return n;
}

// The active top-level window of the dump (null when none).
const Json* ActiveWindow(const Json& dump) {
  for (const Json& w : dump.at("windows"))
    if (w.at("handle").get<std::int64_t>() == dump.at("active").get<std::int64_t>()) return &w;
  return nullptr;
}

bool Holds(const Json& window, int id) {
  for (const Json& child : window.at("children"))
    if (child.at("id").get<std::int64_t>() == id || Holds(child, id)) return true;
  return false;
}

// The program's message box: a top-level dialog captioned with the program's name.
bool BoxOpen(const Json& dump) { return CountVisibleTopLevels(dump, "Dialog", "Pelda") > 0; }

bool ActiveHolds(const Json& dump, int id) {
  const Json* active = ActiveWindow(dump);
  return active != nullptr && Holds(*active, id);
}

// Where the controls of a dialog are on the default screen, from a probe run.
std::map<int, RECT> ProbeControls(const std::string& name, std::vector<DayNumber> dates,
                                  const std::vector<std::string>& open, const std::vector<int>& ids) {
  std::map<int, RECT> places;
  Device device(name);
  if (!dates.empty()) device.WriteDates(dates);
  std::vector<std::string> lines = open;
  lines.push_back("DUMP open");
  if (device.Run(Config{}, lines) != 0) return places;
  const std::optional<Json> dump = device.Dump("open");
  if (!dump) return places;
  for (int id : ids)
    if (const Json* c = FindControl(*dump, id)) places[id] = RectOf(*c);
  return places;
}

std::string TapOn(const std::map<int, RECT>& places, int id) {
  const RECT r = places.at(id);
  return TapAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

class ModalSoftKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CalendarModulesBuilt()) GTEST_SKIP() << "pocketpc or the calendar's modules are not built";
  }
};

// The road on which a confirmed date was lost: a refusal's box shown from
// Edit dates handed the soft keys to the main window, whose left key opened
// a second Edit dates over the first. Now the soft keys do nothing while the
// box is up and confirm or cancel the first dialog once it is closed. The
// file is written out of order so that a rewrite by OK shows.
TEST_F(ModalSoftKeysTest, AfterARefusalInEditDatesTheSoftKeysConfirmOrCancelTheDialog) {
  const std::vector<DayNumber> unordered = {TODAY - 2, TODAY - 30};
  const struct {
    const char* name;
    const char* softKey;
    std::vector<std::uint8_t> file;
  } cases[] = {
      {"ok", "key softkey1", FileBytes({TODAY - 30, TODAY - 2})},
      {"cancel", "key softkey2", FileBytes(unordered)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Device device(std::string("refusal-") + c.name);
    device.WriteDates(unordered);
    // Edit dates; Tab to Add and press it with the action key; the picker
    // opens on today; tomorrow is refused with message 136.
    const std::vector<std::string> lines = {"key softkey1", "key tab",    "key action",        "key right",
                                            "key action",   "DUMP box",   c.softKey,           "DUMP keyOnBox",
                                            "key action",   "DUMP back",  c.softKey,           "DUMP end"};
    ASSERT_EQ(device.Run(Config{}, lines), 0) << device.Output();
    const std::optional<Json> box = device.Dump("box"), keyOnBox = device.Dump("keyOnBox"),
                                   back = device.Dump("back"), end = device.Dump("end");
    ASSERT_TRUE(box && keyOnBox && back && end);

    EXPECT_TRUE(BoxOpen(*box));
    EXPECT_FALSE(ActiveHolds(*box, 1000)) << "the box, not the dialog, is active";
    // A soft key while the box is up opens nothing: no second Edit dates, no menu.
    EXPECT_TRUE(BoxOpen(*keyOnBox));
    EXPECT_EQ(CountControls(*keyOnBox, 1000), 1);
    EXPECT_EQ(CountVisibleTopLevels(*keyOnBox, "MNU"), 0);
    // The box closed: the dialog is active again, holding the focus.
    EXPECT_FALSE(BoxOpen(*back));
    EXPECT_TRUE(ActiveHolds(*back, 1000)) << "the dialog is active again";
    EXPECT_EQ(CountControls(*back, 1000), 1);
    // Its soft key ended it.
    EXPECT_EQ(CountControls(*end, 1000), 0) << "Edit dates is closed, and no second one opened";
    EXPECT_EQ(CountVisibleTopLevels(*end, "MNU"), 0);
    EXPECT_EQ(device.DataFileBytes(), std::optional<std::vector<std::uint8_t>>(c.file));
  }
}

// The same with Options: the fixed-days warning answered with Cancel leaves
// Options open and active, and its soft keys still confirm or cancel it.
TEST_F(ModalSoftKeysTest, AfterTheFixedDaysWarningTheSoftKeysConfirmOrCancelOptions) {
  const std::vector<std::string> open = {"key softkey2", "key down", "key enter"};
  const std::map<int, RECT> places = ProbeControls("options-probe", {}, open, {1013});
  ASSERT_EQ(places.size(), 1u);
  const struct {
    const char* name;
    std::vector<std::string> end;   // after the warning was cancelled
    std::optional<std::uint32_t> stored;
  } cases[] = {
      {"cancel", {"key softkey2"}, std::nullopt},
      // OK again asks again; this time the warning is confirmed.
      {"ok", {"key softkey1", "key action"}, 0x12120Bu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Device device(std::string("warning-") + c.name);
    std::vector<std::string> lines = open;
    lines.insert(lines.end(), {TapOn(places, 1013), "key softkey1", "DUMP box", "key escape", "DUMP back"});
    lines.insert(lines.end(), c.end.begin(), c.end.end());
    lines.push_back("DUMP end");
    ASSERT_EQ(device.Run(Config{}, lines), 0) << device.Output();
    const std::optional<Json> box = device.Dump("box"), back = device.Dump("back"), end = device.Dump("end");
    ASSERT_TRUE(box && back && end);
    EXPECT_TRUE(BoxOpen(*box));
    EXPECT_FALSE(BoxOpen(*back));
    EXPECT_TRUE(ActiveHolds(*back, 1011)) << "Options is active again";
    EXPECT_EQ(CountControls(*end, 1011), 0) << "Options is closed";
    EXPECT_EQ(CountVisibleTopLevels(*end, "MNU"), 0) << "no menu dropped over it";
    EXPECT_EQ(device.StoredOptions(), c.stored);
  }
}

// The crash from taps: Add, a future day, Add again while the refusal's box
// is up, a tap outside, OK on the box. The second Add must not reach the
// dialog behind the box (and would find the picker busy if it did).
TEST_F(ModalSoftKeysTest, AddPressedAgainWhileARefusalIsUpDoesNothing) {
  const std::vector<std::string> refusal = {"key softkey1", "TAP_ADD", "key right", "key enter"};
  const std::map<int, RECT> places =
      ProbeControls("crash-probe", {TODAY - 28}, {"key softkey1"}, {1001});
  ASSERT_EQ(places.size(), 1u);
  auto withTaps = [&](std::vector<std::string> lines) {
    for (std::string& line : lines)
      if (line == "TAP_ADD") line = TapOn(places, 1001);
    return lines;
  };
  // Where the refusal's OK button is.
  RECT ok{};
  {
    Device probe("crash-probe-box");
    probe.WriteDates({TODAY - 28});
    std::vector<std::string> lines = withTaps(refusal);
    lines.push_back("DUMP box");
    ASSERT_EQ(probe.Run(Config{}, lines), 0) << probe.Output();
    const std::optional<Json> box = probe.Dump("box");
    ASSERT_TRUE(box && BoxOpen(*box));
    const Json* button = FindControl(*box, 1, "button");   // IDOK
    ASSERT_NE(button, nullptr);
    ok = RectOf(*button);
  }
  Device device("crash");
  device.WriteDates({TODAY - 28});
  std::vector<std::string> lines = withTaps(refusal);
  // The tap outside lands on the dialog's title, away from any picker.
  lines.insert(lines.end(), {"DUMP box", TapOn(places, 1001), TapAt(6, 36),
                             TapAt((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2), "DUMP end", "key softkey2",
                             "DUMP closed"});
  ASSERT_EQ(device.Run(Config{}, lines), 0) << device.Output();
  const std::optional<Json> box = device.Dump("box"), end = device.Dump("end"), closed = device.Dump("closed");
  ASSERT_TRUE(box && end && closed);
  EXPECT_TRUE(BoxOpen(*box));
  EXPECT_FALSE(BoxOpen(*end));
  EXPECT_EQ(FindPicker(*end), nullptr) << "no picker left open";
  EXPECT_TRUE(ActiveHolds(*end, 1000)) << "Edit dates is active again";
  const Json* list = FindControl(*end, 1000, "listbox");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ItemsOf(*list).size(), 1u);
  EXPECT_EQ(CountControls(*closed, 1000), 0) << "its cancel soft key closed it";
}

// A drop-down menu of the main window closes when a soft key opens a dialog
// over it.
TEST_F(ModalSoftKeysTest, AnOpenMenuClosesWhenADialogOpens) {
  Device device("menu");
  ASSERT_EQ(device.Run(Config{}, {"key softkey2", "DUMP menu", "key softkey1", "DUMP dialog", "key softkey2",
                                  "DUMP end"}),
            0)
      << device.Output();
  const std::optional<Json> menu = device.Dump("menu"), dialog = device.Dump("dialog"), end = device.Dump("end");
  ASSERT_TRUE(menu && dialog && end);
  EXPECT_EQ(CountVisibleTopLevels(*menu, "MNU"), 1);
  EXPECT_EQ(CountVisibleTopLevels(*dialog, "MNU"), 0) << "the menu closed as Edit dates opened";
  EXPECT_TRUE(ActiveHolds(*dialog, 1000));
  EXPECT_EQ(CountControls(*end, 1000), 0);
  EXPECT_EQ(CountVisibleTopLevels(*end, "MNU"), 0) << "the menu's loop ended without a command";
}

}  // namespace
}  // namespace dialog_test
