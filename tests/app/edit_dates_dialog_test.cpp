// The Edit dates dialog on the device: the program runs headless and the
// dialog is driven with taps and keys; the tests read the dialog's controls
// from window dumps, the data file's bytes, and the month view's pixels.
//
// The device's clock says 9 March 2009 (day 38419) in every run; its English
// locale writes dates month/day/year without leading zeros.
#include <gtest/gtest.h>

#include <map>

#include "app/edit_dates_dialog.h"
#include "model/day_classification.h"
#include "tests/app/dialog_device.h"
#include "view/view_layout.h"

namespace dialog_test {
namespace {

constexpr DayNumber TODAY = 38419;            // 2009-03-09
constexpr DayNumber MARCH_1_2009 = 38411;     // a Sunday: the month view's first cell

constexpr COLORREF PANEL = RGB(255, 241, 230);
constexpr COLORREF DISC = RGB(255, 100, 100);
constexpr COLORREF SHADE_FERTILE_COLOUR = RGB(255, 190, 190);

std::string DateText(DayNumber day) {
  const CivilDate d = CivilDateOfDay(day);
  return std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + std::to_string(d.year);
}
std::string Counted(DayNumber day, int length) { return DateText(day) + "   " + std::to_string(length) + " days"; }
std::string NotCounted(DayNumber day, int length) { return Counted(day, length) + " (not counted)"; }

// Where the dialog's controls are on the default screen, read once from a
// probe run that only opens the dialog.
struct DialogPlaces {
  std::map<int, RECT> controls;
  bool valid = false;
  std::string Tap(int id) const {
    const RECT r = controls.at(id);
    return TapAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // A tap on list line `line` (lines are taken to be at least 12 pixels
  // high; only line 0 is tapped, the others are reached with the arrows).
  std::string TapFirstLine() const {
    const RECT r = controls.at(IDC_DATE_LIST_ID);
    return TapAt((r.left + r.right) / 2, r.top + 6);
  }
  static constexpr int IDC_DATE_LIST_ID = 1000;
};

class EditDatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CalendarModulesBuilt()) GTEST_SKIP() << "pocketpc or the calendar's modules are not built";
    static DialogPlaces places = ProbePlaces();
    ASSERT_TRUE(places.valid) << "the dialog could not be opened";
    m_places = &places;
  }

  static DialogPlaces ProbePlaces() {
    DialogPlaces p;
    Device device("probe");
    device.WriteDates({TODAY - 28, TODAY});
    if (device.Run(Config{}, {"key softkey1", "DUMP open"}) != 0) return p;
    const std::optional<Json> dump = device.Dump("open");
    if (!dump) return p;
    for (int id : {1000, 1001, 1002, 1003, 1014, 1015, 1016}) {
      const Json* control = FindControl(*dump, id);
      if (control == nullptr) return p;
      p.controls[id] = RectOf(*control);
    }
    p.valid = true;
    return p;
  }

  // Opens the dialog, plays the lines and dumps the dialog as "end".
  std::optional<Json> RunDialog(Device& device, std::vector<std::string> lines) {
    lines.insert(lines.begin(), "key softkey1");
    lines.push_back("DUMP end");
    EXPECT_EQ(device.Run(Config{}, lines), 0) << device.Output();
    return device.Dump("end");
  }

  const DialogPlaces& Places() const { return *m_places; }
  const DialogPlaces* m_places = nullptr;
};

struct DialogState {
  std::vector<std::string> lines;
  int selection = -1;
  std::string longest, shortest, average;
  bool deleteEnabled = false, deleteAllEnabled = false;
  bool pickerOpen = false;
  bool boxOpen = false;   // a message box (a window with a Yes or OK button of id 6 or 1 outside the dialog)
};

DialogState StateOf(const Json& dump) {
  DialogState s;
  if (const Json* list = FindControl(dump, 1000, "listbox")) {
    s.lines = ItemsOf(*list);
    s.selection = static_cast<int>((*list).at("selection").get<std::int64_t>());
  }
  if (const Json* c = FindControl(dump, 1014)) s.longest = (*c).at("text").get<std::string>();
  if (const Json* c = FindControl(dump, 1015)) s.shortest = (*c).at("text").get<std::string>();
  if (const Json* c = FindControl(dump, 1016)) s.average = (*c).at("text").get<std::string>();
  if (const Json* c = FindControl(dump, 1002)) s.deleteEnabled = (*c).at("enabled").get<bool>();
  if (const Json* c = FindControl(dump, 1003)) s.deleteAllEnabled = (*c).at("enabled").get<bool>();
  s.pickerOpen = FindPicker(dump) != nullptr;
  return s;
}

// ---------------------------------------------------------------------------
// Pure rules of the list.

TEST(EditDatesRules, CycleLengthsOf18To38UseTheCountedFormat) {
  const struct {
    int length;
    bool counted;
  } cases[] = {{-3, false}, {0, false}, {17, false}, {18, true}, {28, true}, {38, true}, {39, false}, {400, false}};
  for (const auto& c : cases) EXPECT_EQ(IsCountedCycle(c.length), c.counted) << c.length;
}

TEST(EditDatesRules, SelectionAfterDeleteStaysOnItsLineOrMovesToTheNewLast) {
  const struct {
    int deleted, countBefore, expected;
  } cases[] = {{0, 1, -1}, {0, 3, 0}, {1, 3, 1}, {2, 3, 1}, {4, 5, 3}, {0, 2, 0}, {1, 2, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(SelectionAfterDelete(c.deleted, c.countBefore), c.expected) << c.deleted << " of " << c.countBefore;
}

// ---------------------------------------------------------------------------
// Opening.

TEST_F(EditDatesTest, ListShowsEachStartWithItsCycleAndTheNewestAlone) {
  // Gaps 17, 18, 38, 39: the bounds of the counted range from both sides.
  const std::vector<DayNumber> days = {TODAY - 112, TODAY - 95, TODAY - 77, TODAY - 39, TODAY};
  Device device("lines");
  device.WriteDates(days);
  const std::optional<Json> dump = RunDialog(device, {});
  ASSERT_TRUE(dump);
  const DialogState s = StateOf(*dump);
  EXPECT_EQ(s.lines, (std::vector<std::string>{NotCounted(days[0], 17), Counted(days[1], 18), Counted(days[2], 38),
                                               NotCounted(days[3], 39), DateText(days[4])}));
  EXPECT_EQ(s.selection, 0);   // the oldest date
  EXPECT_EQ(s.longest, "38");
  EXPECT_EQ(s.shortest, "18");
  EXPECT_EQ(s.average, "28");
  EXPECT_TRUE(s.deleteEnabled);
  EXPECT_TRUE(s.deleteAllEnabled);
}

TEST_F(EditDatesTest, StatisticsOfSmallLists) {
  const struct {
    const char* name;
    std::vector<DayNumber> days;
    const char* stats[3];
    bool deletable;
  } cases[] = {
      {"empty", {}, {"0", "0", "0"}, false},
      {"one", {TODAY - 3}, {"0", "0", "0"}, true},
      {"two", {TODAY - 30, TODAY - 2}, {"28", "28", "28"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Device device(std::string("small-") + c.name);
    if (!c.days.empty()) device.WriteDates(c.days);
    const std::optional<Json> dump = RunDialog(device, {});
    ASSERT_TRUE(dump);
    const DialogState s = StateOf(*dump);
    EXPECT_EQ(s.lines.size(), c.days.size());
    EXPECT_EQ(s.longest, c.stats[0]);
    EXPECT_EQ(s.shortest, c.stats[1]);
    EXPECT_EQ(s.average, c.stats[2]);
    EXPECT_EQ(s.deleteEnabled, c.deletable);
    EXPECT_EQ(s.deleteAllEnabled, c.deletable);
    EXPECT_EQ(s.selection, c.deletable ? 0 : -1);
  }
}

// ---------------------------------------------------------------------------
// Picking a day. The picker opens on today with the keyboard focus; the
// arrows move its selection and Enter picks it.

TEST_F(EditDatesTest, PickedDaysAreAddedSortedOrRefused) {
  const std::vector<DayNumber> days = {TODAY - 35, TODAY - 7};
  const struct {
    const char* name;
    std::vector<std::string> keys;   // after the tap on Add
    std::vector<std::string> lines;
    int selection;
    bool refused;
  } cases[] = {
      {"today", {"key enter"}, {Counted(days[0], 28), NotCounted(days[1], 7), DateText(TODAY)}, 2, false},
      // 42 days back: before every listed date, so it goes to line 0 and
      // the former first line keeps its own cycle.
      {"earliest",
       {"key up", "key up", "key up", "key up", "key up", "key up", "key enter"},
       {NotCounted(TODAY - 42, 7), Counted(days[0], 28), DateText(days[1])},
       0,
       false},
      {"tomorrow", {"key right", "key enter"}, {Counted(days[0], 28), DateText(days[1])}, 0, true},
      {"listed", {"key up", "key enter"}, {Counted(days[0], 28), DateText(days[1])}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Device device(std::string("pick-") + c.name);
    device.WriteDates(days);
    std::vector<std::string> lines = {Places().Tap(1001)};
    lines.insert(lines.end(), c.keys.begin(), c.keys.end());
    lines.push_back("DUMP picked");
    if (c.refused) lines.push_back("key enter");   // closes the refusal's message box
    const std::optional<Json> dump = RunDialog(device, lines);
    ASSERT_TRUE(dump);
    const std::optional<Json> picked = device.Dump("picked");
    ASSERT_TRUE(picked);
    const DialogState atPick = StateOf(*picked);
    EXPECT_FALSE(atPick.pickerOpen);
    // A refusal shows its message box above the dialog: a window with an OK button (id 1).
    const bool box = FindControl(*picked, 1, "button") != nullptr;
    EXPECT_EQ(box, c.refused);

    const DialogState s = StateOf(*dump);
    EXPECT_EQ(s.lines, c.lines);
    EXPECT_EQ(s.selection, c.selection);
    EXPECT_TRUE(s.deleteEnabled);
    EXPECT_TRUE(s.deleteAllEnabled);
  }
}

TEST_F(EditDatesTest, TapOnTheTodayLineOfThePickerAddsToday) {
  Device device("pick-tap");
  device.WriteDates({TODAY - 28});
  Device probe("pick-tap-probe");
  ASSERT_EQ(probe.Run(Config{}, {"key softkey1", Places().Tap(1001), "DUMP picker"}), 0) << probe.Output();
  const std::optional<Json> opened = probe.Dump("picker");
  ASSERT_TRUE(opened);
  const Json* picker = FindPicker(*opened);
  ASSERT_NE(picker, nullptr);
  const RECT r = RectOf(*picker);
  // The picker's right edge is 4 pixels left of the tap, its top 4 below it.
  const RECT add = Places().controls.at(1001);
  EXPECT_EQ(r.right, (add.left + add.right) / 2 - 4);
  EXPECT_EQ(r.top, (add.top + add.bottom) / 2 + 4);
  EXPECT_TRUE((*picker).at("focused").get<bool>());

  const std::optional<Json> dump =
      RunDialog(device, {Places().Tap(1001), TapAt(r.left + 60, r.bottom - 11)});
  ASSERT_TRUE(dump);
  const DialogState s = StateOf(*dump);
  EXPECT_EQ(s.lines, (std::vector<std::string>{Counted(TODAY - 28, 28), DateText(TODAY)}));
  EXPECT_EQ(s.selection, 1);
  EXPECT_EQ(s.average, "28");
}

// Add pressed from the keyboard (Tab to it, then the action key) has no tap
// to open the picker beside: it opens beside the middle of the button, on
// the screen, holding the focus, and the action key then adds today.
TEST_F(EditDatesTest, AddPressedFromTheKeyboardOpensThePickerAtTheButton) {
  Device device("pick-keys");
  device.WriteDates({TODAY - 28});
  const std::optional<Json> dump =
      RunDialog(device, {"DUMP opened", "key tab", "key action", "DUMP picker", "key action"});
  ASSERT_TRUE(dump);
  const std::optional<Json> opened = device.Dump("opened");
  ASSERT_TRUE(opened);
  const Json* list = FindControl(*opened, 1000);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE((*list).at("focused").get<bool>()) << "the list is the first tab stop";
  const std::optional<Json> picking = device.Dump("picker");
  ASSERT_TRUE(picking);
  const Json* picker = FindPicker(*picking);
  ASSERT_NE(picker, nullptr);
  const RECT r = RectOf(*picker);
  const RECT add = Places().controls.at(1001);
  EXPECT_EQ(r.right, (add.left + add.right) / 2 - 4);
  EXPECT_EQ(r.top, (add.top + add.bottom) / 2 + 4);
  EXPECT_GE(r.left, 0);
  EXPECT_TRUE((*picker).at("focused").get<bool>());
  const DialogState s = StateOf(*dump);
  EXPECT_EQ(s.lines, (std::vector<std::string>{Counted(TODAY - 28, 28), DateText(TODAY)}));
}

TEST_F(EditDatesTest, TapOutsideThePickerOnlyClosesIt) {
  Device device("outside");
  device.WriteDates({TODAY - 28, TODAY});
  // The tap lands on Delete all, which lies outside the picker: the button
  // must not see it, so no question is asked and nothing is deleted.
  const std::optional<Json> dump = RunDialog(device, {Places().Tap(1001), Places().Tap(1003)});
  ASSERT_TRUE(dump);
  const DialogState s = StateOf(*dump);
  EXPECT_FALSE(s.pickerOpen);
  EXPECT_EQ(FindControl(*dump, 7, "button"), nullptr);   // no yes/no box
  EXPECT_EQ(s.lines, (std::vector<std::string>{Counted(TODAY - 28, 28), DateText(TODAY)}));
}

// ---------------------------------------------------------------------------
// Deleting.

TEST_F(EditDatesTest, DeletingOneDate) {
  const std::vector<DayNumber> three = {TODAY - 58, TODAY - 30, TODAY - 2};
  const struct {
    const char* name;
    std::vector<DayNumber> days;
    std::vector<std::string> select;   // keys after the tap on line 0
    const char* answer;                // to the question 138
    std::vector<std::string> lines;
    int selection;
    bool deletable;
    const char* average;
  } cases[] = {
      {"last-of-three", three, {"key down", "key down"}, "key enter",
       {Counted(three[0], 28), DateText(three[1])}, 1, true, "28"},
      {"first-of-three", three, {}, "key enter", {Counted(three[1], 28), DateText(three[2])}, 0, true, "28"},
      {"middle-of-three", three, {"key down"}, "key enter", {NotCounted(three[0], 56), DateText(three[2])}, 1, true,
       "0"},
      {"answered-no", three, {"key down"}, "key escape",
       {Counted(three[0], 28), Counted(three[1], 28), DateText(three[2])}, 1, true, "28"},
      {"only", {TODAY - 2}, {}, "key enter", {}, -1, false, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Device device(std::string("delete-") + c.name);
    device.WriteDates(c.days);
    std::vector<std::string> lines = {Places().TapFirstLine()};
    lines.insert(lines.end(), c.select.begin(), c.select.end());
    lines.push_back(Places().Tap(1002));
    lines.push_back(c.answer);
    const std::optional<Json> dump = RunDialog(device, lines);
    ASSERT_TRUE(dump);
    const DialogState s = StateOf(*dump);
    EXPECT_EQ(s.lines, c.lines);
    EXPECT_EQ(s.selection, c.selection);
    EXPECT_EQ(s.deleteEnabled, c.deletable);
    EXPECT_EQ(s.deleteAllEnabled, c.deletable);
    EXPECT_EQ(s.average, c.average);
  }
}

TEST_F(EditDatesTest, DeleteAllEmptiesTheListAndZeroesTheStatistics) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    Device device(yes ? "all-yes" : "all-no");
    device.WriteDates({TODAY - 58, TODAY - 30, TODAY - 2});
    const std::optional<Json> dump = RunDialog(device, {Places().Tap(1003), yes ? "key enter" : "key escape"});
    ASSERT_TRUE(dump);
    const DialogState s = StateOf(*dump);
    EXPECT_EQ(s.lines.size(), yes ? 0u : 3u);
    EXPECT_EQ(s.longest, yes ? "0" : "28");
    EXPECT_EQ(s.shortest, yes ? "0" : "28");
    EXPECT_EQ(s.average, yes ? "0" : "28");
    EXPECT_EQ(s.deleteEnabled, !yes);
    EXPECT_EQ(s.deleteAllEnabled, !yes);
  }
}

// ---------------------------------------------------------------------------
// Ending. The data file is written out of order on purpose: the program
// loads it sorted, so a file the dialog's OK rewrote is told apart from the
// file as the test left it even when the list did not change.

TEST_F(EditDatesTest, OkSavesTheListCancelWritesNothing) {
  const std::vector<DayNumber> unordered = {TODAY - 2, TODAY - 30};
  const struct {
    const char* name;
    std::vector<std::string> edits;
    int softKey;
    std::vector<std::uint8_t> file;
  } cases[] = {
      {"ok-unchanged", {}, 1, FileBytes({TODAY - 30, TODAY - 2})},
      {"ok-deleted-all", {"DELETE_ALL", "key enter"}, 1, {}},
      {"cancel-deleted-all", {"DELETE_ALL", "key enter"}, 2, FileBytes(unordered)},
      {"cancel-added", {"ADD", "key left", "key enter"}, 2, FileBytes(unordered)},
  };
  const Config config;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Device device(c.name);
    device.WriteDates(unordered);
    std::vector<std::string> lines = {"key softkey1"};
    for (const std::string& e : c.edits)
      lines.push_back(e == "DELETE_ALL" ? Places().Tap(1003) : e == "ADD" ? Places().Tap(1001) : e);
    lines.push_back(TapSoftKey(config, c.softKey));
    lines.push_back("DUMP end");
    ASSERT_EQ(device.Run(config, lines), 0) << device.Output();
    const std::optional<Json> dump = device.Dump("end");
    ASSERT_TRUE(dump);
    EXPECT_EQ(FindControl(*dump, 1000, "listbox"), nullptr);   // the dialog is closed
    EXPECT_EQ(device.DataFileBytes(), std::optional<std::vector<std::uint8_t>>(c.file));
  }
}

// One recorded period start from the left soft key to the marks on the month
// view: two starts in February give 28-day cycles; recording 9 March makes it
// a recorded start, and the predictions move from it.
TEST_F(EditDatesTest, RecordedStartReachesFileAndMonthView) {
  const Config config;
  const std::vector<DayNumber> before = {TODAY - 56, TODAY - 28};
  Device device("road");
  device.WriteDates(before);
  const std::vector<std::string> lines = {"DUMP before", "SHOT before", "key softkey1", Places().Tap(1001),
                                          "key enter", TapSoftKey(config, 1), "DUMP after", "SHOT after"};
  ASSERT_EQ(device.Run(config, lines), 0) << device.Output();
  EXPECT_EQ(device.DataFileBytes(), std::optional<std::vector<std::uint8_t>>(FileBytes({TODAY - 56, TODAY - 28, TODAY})));

  const std::optional<Json> dump = device.Dump("after");
  ASSERT_TRUE(dump);
  const Json* pane = FindControl(*dump, 0xE900);
  ASSERT_NE(pane, nullptr);
  const RECT origin = RectOf(*pane);
  const ViewLayout layout = ViewLayout::Compute({96, 96, 1, 240, 320});

  for (const char* shot : {"before", "after"}) {
    SCOPED_TRACE(shot);
    const Picture p = device.Shot(shot);
    ASSERT_TRUE(p.Valid());
    CycleHistory history;
    for (DayNumber d : before) history.Add(d);
    if (std::string(shot) == "after") history.Add(TODAY);
    const CycleStats stats = ComputeCycleStats(history);
    MonthGrid grid;
    ASSERT_TRUE(BuildMonthGrid(grid, MARCH_1_2009, CycleState{history, stats, DefaultOptions | OPT_GREGORIAN_YEARS,
                                                               MARCH_1_2009, TODAY}));
    int starts = 0;
    for (int k = 0; k < 42; ++k) {
      const RECT cell = layout.Cell(k);
      const DayFlags flags = grid[k];
      const bool fertile = flags & (DAY_FERTILE | DAY_PREDICTED_FERTILE);
      const bool start = flags & (DAY_PERIOD_START | DAY_PREDICTED_START);
      starts += start;
      const COLORREF corner = p.At(origin.left + cell.left + 2, origin.top + cell.top + 2);
      EXPECT_EQ(corner, fertile ? SHADE_FERTILE_COLOUR : PANEL) << "cell " << k;
      const RECT disc = DiscRect(cell, layout.discRadius);
      const COLORREF probe = p.At(origin.left + (disc.left + disc.right) / 2, origin.top + disc.top + 2);
      EXPECT_EQ(probe == DISC, start) << "cell " << k;
    }
    EXPECT_GT(starts, 0);
  }
}

}  // namespace
}  // namespace dialog_test
