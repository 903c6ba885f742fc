// The Options dialog: the word it stores (a pure rule, checked over a table)
// and the dialog on the device, opened from the menu of the right soft key
// and driven with taps, typing and keys; the tests read the controls from
// window dumps and the stored settings word from the device's registry.
#include <gtest/gtest.h>

#include <map>

#include "app/options_dialog.h"
#include "model/day_classification.h"
#include "tests/app/dialog_device.h"
#include "view/view_layout.h"

namespace dialog_test {
namespace {

constexpr std::uint32_t HIGH_BITS = 0xFFE00000;   // bits 21-31: kept whatever they hold

// ---------------------------------------------------------------------------
// The stored word.

TEST(OptionsWordRule, OffsetRanges) {
  for (int v = 0; v < 30; ++v) {
    EXPECT_EQ(IsShortestOffsetAccepted(v), v >= 16 && v <= 21) << v;
    EXPECT_EQ(IsLongestOffsetAccepted(v), v >= 6 && v <= 15) << v;
  }
}

TEST(OptionsWordRule, FixedDaysWarningOutsideRegularCycles) {
  const struct {
    int shortest, longest;
    bool warn;
  } cases[] = {{0, 0, true}, {26, 32, false}, {25, 30, true}, {28, 33, true}, {28, 28, false}};
  for (const auto& c : cases) EXPECT_EQ(FixedDaysNeedsWarning(c.shortest, c.longest), c.warn) << c.shortest;
}

TEST(OptionsWordRule, ChoicesReplaceOnlyTheDialogsFields) {
  const struct {
    const char* name;
    std::uint32_t old;
    OptionsChoices choices;
    int codePage;
    std::uint32_t expected;
  } cases[] = {
      {"calendar rule stores both offsets", 0x120B, {true, 20, 10, false, 0, false}, 1252, 0x10140A},
      {"calendar rule clears fixed days", 0x2120B, {true, 18, 11, false, 0, false}, 1252, 0x10120B},
      {"fixed days keeps the stored offsets", 0x0305, {false, 99, 99, false, 0, false}, 1252, 0x120305},
      {"no circles and shading 2", 0x120B, {true, 18, 11, true, 2, false}, 1252, 0x19120B},
      {"no shading selection gives 3", 0x120B, {true, 18, 11, false, -1, false}, 1252, 0x1C120B},
      {"high bits survive", HIGH_BITS | 0x120B, {true, 16, 6, false, 1, false}, 936, HIGH_BITS | 0x141006},
      {"era box checked on 950 clears bit 20", 0x10120B, {true, 18, 11, false, 0, true}, 950, 0x120B},
      {"era box clear on 950 sets bit 20", 0x120B, {true, 18, 11, false, 0, false}, 950, 0x10120B},
      {"era box ignored elsewhere", 0x120B, {true, 18, 11, false, 0, true}, 1252, 0x10120B},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OptionsWordFromChoices(c.old, c.choices, c.codePage), c.expected) << c.name;
}

// ---------------------------------------------------------------------------
// On the device.

// Where the main menu's Options item and the dialog's controls are, read
// once per language from probe runs.
struct Places {
  std::map<int, RECT> controls;
  std::vector<std::string> open;   // the lines that open the dialog
  bool valid = false;
  std::string Tap(int id) const {
    const RECT r = controls.at(id);
    return TapAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // Replaces the text of an edit box: a tap at its right end puts the
  // caret after the text, which the backspaces remove.
  std::vector<std::string> Type(int id, const std::string& text) const {
    const RECT r = controls.at(id);
    std::vector<std::string> lines = {TapAt(r.right - 3, (r.top + r.bottom) / 2)};
    for (int k = 0; k < 6; ++k) lines.push_back("key backspace");
    if (!text.empty()) lines.push_back("type " + text);
    return lines;
  }
};

// The right soft key drops down the menu; Options is its first item.
const std::vector<std::string> OPEN_OPTIONS = {"key softkey2", "key down", "key enter"};

Places ProbePlaces(const Config& config) {
  Places p;
  p.open = OPEN_OPTIONS;
  Device device("options-probe-" + config.language);
  std::vector<std::string> lines = p.open;
  lines.push_back("DUMP open");
  if (device.Run(config, lines) != 0) return p;
  const std::optional<Json> dump = device.Dump("open");
  if (!dump) return p;
  for (int id : {1005, 1006, 1010, 1011, 1012, 1013, 1014}) {
    const Json* control = FindControl(*dump, id);
    if (control == nullptr) {
      if (id == 1014) continue;   // only the Traditional Chinese template has it
      return p;
    }
    p.controls[id] = RectOf(*control);
  }
  p.valid = true;
  return p;
}

struct OptionsState {
  bool open = false;
  int calendarRule = -1, fixedRule = -1, noCircles = -1, era = -1;
  std::string shortest, longest;
  std::vector<long> shortestSelection;
  bool shortestFocused = false, longestFocused = false;
  std::vector<std::string> shading;
  int shadingSelection = -2;
};

OptionsState StateOf(const Json& dump) {
  OptionsState s;
  const auto checked = [&](int id) {
    const Json* c = FindControl(dump, id, "button");
    return c == nullptr ? -1 : static_cast<int>((*c).at("checked").get<std::int64_t>());
  };
  s.calendarRule = checked(1012);
  s.fixedRule = checked(1013);
  s.noCircles = checked(1010);
  s.era = checked(1014);
  if (const Json* c = FindControl(dump, 1005, "edit")) {
    s.open = true;
    s.shortest = (*c).at("text").get<std::string>();
    s.shortestFocused = (*c).at("focused").get<bool>();
    for (const Json& v : (*c).at("selection")) s.shortestSelection.push_back(static_cast<long>(v.get<std::int64_t>()));
  }
  if (const Json* c = FindControl(dump, 1006, "edit")) {
    s.longest = (*c).at("text").get<std::string>();
    s.longestFocused = (*c).at("focused").get<bool>();
  }
  if (const Json* c = FindControl(dump, 1011, "combobox")) {
    s.shading = ItemsOf(*c);
    s.shadingSelection = static_cast<int>((*c).at("selection").get<std::int64_t>());
  }
  return s;
}

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CalendarModulesBuilt()) GTEST_SKIP() << "pocketpc or the calendar's modules are not built";
    static Places english = ProbePlaces(Config{});
    ASSERT_TRUE(english.valid) << "the Options dialog could not be opened";
    m_places = &english;
  }
  const Places& P() const { return *m_places; }
  const Places* m_places = nullptr;
};

TEST_F(OptionsTest, ControlsShowTheStoredWord) {
  const struct {
    const char* name;
    std::uint32_t stored;
    int calendar, fixed, circles;
    const char *shortest, *longest;
    int shading;
  } cases[] = {
      {"defaults", 0x120B, 1, 0, 0, "18", "11", 0},
      {"fixed, no circles, infertile shading, high bits", HIGH_BITS | 0x071410, 0, 1, 1, "20", "16", 1},
      {"shading 3 selects nothing", 0x0C120B, 1, 0, 0, "18", "11", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Device device("options-show");
    ASSERT_TRUE(device.WriteOptions(c.stored));
    std::vector<std::string> lines = P().open;
    lines.push_back("DUMP open");
    ASSERT_EQ(device.Run(Config{}, lines), 0) << device.Output();
    const std::optional<Json> dump = device.Dump("open");
    ASSERT_TRUE(dump);
    const OptionsState s = StateOf(*dump);
    EXPECT_EQ(s.calendarRule, c.calendar);
    EXPECT_EQ(s.fixedRule, c.fixed);
    EXPECT_EQ(s.noCircles, c.circles);
    EXPECT_EQ(s.shortest, c.shortest);
    EXPECT_EQ(s.longest, c.longest);
    EXPECT_EQ(s.shading, (std::vector<std::string>{"Fertile days", "Infertile days", "None"}));
    EXPECT_EQ(s.shadingSelection, c.shading);
    EXPECT_EQ(s.era, -1);   // no era box outside code page 950
  }
}

// Offsets are checked in order, 1005 before 1006, and only while the
// calendar rule is chosen. Each refusal leaves the dialog open with the
// offending box's first two characters selected and focused; the last entry
// of each run is accepted and ends the dialog.
TEST_F(OptionsTest, OffsetsAreRefusedOutsideTheirRanges) {
  const struct {
    const char* shortest;
    const char* longest;
    int refused;   // 1005, 1006 or 0 (accepted)
  } refusals[] = {
      {"15", "11", 1005}, {"22", "11", 1005}, {"", "11", 1005}, {"18", "5", 1006},
      {"18", "16", 1006}, {"18", "", 1006},   {"30", "99", 1005},
  };
  const struct {
    const char* shortest;
    const char* longest;
    std::uint32_t stored;
  } accepted[] = {
      {"16", "15", 0x10100F},
      {"21", "6", 0x101506},
  };
  for (const auto& a : accepted) {
    SCOPED_TRACE(std::string(a.shortest) + "/" + a.longest);
    Device device("offsets");
    std::vector<std::string> lines = P().open;
    int n = 0;
    for (const auto& r : refusals) {
      for (const std::string& l : P().Type(1005, r.shortest)) lines.push_back(l);
      for (const std::string& l : P().Type(1006, r.longest)) lines.push_back(l);
      lines.push_back(TapSoftKey(Config{}, 1));
      lines.push_back("key enter");   // the message box
      lines.push_back("DUMP refused" + std::to_string(n++));
    }
    for (const std::string& l : P().Type(1005, a.shortest)) lines.push_back(l);
    for (const std::string& l : P().Type(1006, a.longest)) lines.push_back(l);
    lines.push_back(TapSoftKey(Config{}, 1));
    lines.push_back("DUMP end");
    ASSERT_EQ(device.Run(Config{}, lines), 0) << device.Output();

    for (int k = 0; k < n; ++k) {
      SCOPED_TRACE(std::string(refusals[k].shortest) + "/" + refusals[k].longest);
      const std::optional<Json> dump = device.Dump("refused" + std::to_string(k));
      ASSERT_TRUE(dump);
      const OptionsState s = StateOf(*dump);
      ASSERT_TRUE(s.open);
      EXPECT_EQ(s.shortestFocused, refusals[k].refused == 1005);
      EXPECT_EQ(s.longestFocused, refusals[k].refused == 1006);
      if (refusals[k].refused == 1005 && *refusals[k].shortest != '\0') {
        EXPECT_EQ(s.shortestSelection, (std::vector<long>{0, 2}));
      }
    }
    const std::optional<Json> end = device.Dump("end");
    ASSERT_TRUE(end);
    EXPECT_FALSE(StateOf(*end).open);
    EXPECT_EQ(device.StoredOptions(), std::optional<std::uint32_t>(a.stored));
  }
}

TEST_F(OptionsTest, CalendarRuleStoresTheTypedOffsets) {
  Device device("offsets-text");
  std::vector<std::string> lines = P().open;
  for (const std::string& l : P().Type(1005, "20")) lines.push_back(l);
  for (const std::string& l : P().Type(1006, "10")) lines.push_back(l);
  lines.push_back(TapSoftKey(Config{}, 1));
  ASSERT_EQ(device.Run(Config{}, lines), 0) << device.Output();
  EXPECT_EQ(device.StoredOptions(), std::optional<std::uint32_t>(0x10140A));
}

// The fixed-days rule asks message 155 unless the recorded cycles are
// regular (26 to 32 days); cancel keeps the dialog open, and the offsets in
// the boxes are neither checked nor stored.
TEST_F(OptionsTest, FixedDaysRule) {
  const struct {
    const char* name;
    std::vector<DayNumber> dates;
    bool asks;
  } cases[] = {
      {"no history", {}, true},
      {"regular", {38419 - 56, 38419 - 28, 38419}, false},
      {"irregular", {38419 - 60, 38419 - 35, 38419}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Device device("fixed");
    if (!c.dates.empty()) device.WriteDates(c.dates);
    ASSERT_TRUE(device.WriteOptions(HIGH_BITS | 0x0C0F));
    std::vector<std::string> lines = P().open;
    lines.push_back(P().Tap(1013));
    for (const std::string& l : P().Type(1005, "99")) lines.push_back(l);
    lines.push_back(TapSoftKey(Config{}, 1));
    if (c.asks) {
      lines.push_back("key escape");   // cancel: the dialog stays
      lines.push_back("DUMP cancelled");
      lines.push_back(TapSoftKey(Config{}, 1));
      lines.push_back("key enter");    // OK: go on
    }
    lines.push_back("DUMP end");
    ASSERT_EQ(device.Run(Config{}, lines), 0) << device.Output();
    if (c.asks) {
      const std::optional<Json> cancelled = device.Dump("cancelled");
      ASSERT_TRUE(cancelled);
      EXPECT_TRUE(StateOf(*cancelled).open);
    }
    const std::optional<Json> end = device.Dump("end");
    ASSERT_TRUE(end);
    EXPECT_FALSE(StateOf(*end).open);
    EXPECT_EQ(device.StoredOptions(), std::optional<std::uint32_t>(HIGH_BITS | 0x120C0F));
  }
}

TEST_F(OptionsTest, CheckBoxAndShadingAreStoredAndCancelStoresNothing) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "ok" : "cancel");
    Device device(ok ? "boxes-ok" : "boxes-cancel");
    ASSERT_TRUE(device.WriteOptions(HIGH_BITS | 0x0C120B));   // shading 3
    std::vector<std::string> lines = P().open;
    lines.push_back(P().Tap(1010));
    for (const std::string& l : P().Type(1005, "21")) lines.push_back(l);
    lines.push_back(TapSoftKey(Config{}, ok ? 1 : 2));
    lines.push_back("DUMP end");
    ASSERT_EQ(device.Run(Config{}, lines), 0) << device.Output();
    const std::optional<Json> end = device.Dump("end");
    ASSERT_TRUE(end);
    EXPECT_FALSE(StateOf(*end).open);
    // Shading 3 selects nothing in the combo box, and OK keeps 3.
    EXPECT_EQ(device.StoredOptions(),
              std::optional<std::uint32_t>(ok ? HIGH_BITS | 0x1D150B : HIGH_BITS | 0x0C120B));
  }
}

// A shading chosen in the combo box goes to the registry and, at once, to
// the month view: "Infertile days" shades every day that is not fertile.
TEST_F(OptionsTest, ChosenShadingIsStoredAndShownOnTheMonthView) {
  constexpr DayNumber TODAY = 38419;          // the clock's day, 2009-03-09
  constexpr DayNumber MARCH_1_2009 = 38411;   // a Sunday: the month view's first cell
  constexpr COLORREF PANEL = RGB(255, 241, 230);
  constexpr COLORREF SHADE_INFERTILE_COLOUR = RGB(220, 255, 220);
  const std::vector<DayNumber> dates = {TODAY - 56, TODAY - 28};

  // Where the combo box's drop-down list opens.
  Device probe("shading-probe");
  std::vector<std::string> lines = P().open;
  lines.push_back(P().Tap(1011));
  lines.push_back("DUMP dropped");
  ASSERT_EQ(probe.Run(Config{}, lines), 0) << probe.Output();
  const std::optional<Json> dropped = probe.Dump("dropped");
  ASSERT_TRUE(dropped);
  const Json* list = FindTopLevel(*dropped, "ComboLBox");
  ASSERT_NE(list, nullptr);
  const RECT r = RectOf(*list);

  Device device("shading");
  device.WriteDates(dates);
  lines = P().open;
  lines.push_back(P().Tap(1011));
  lines.push_back(TapAt((r.left + r.right) / 2, r.top + (r.bottom - r.top) * 3 / 6));   // the second of three
  lines.push_back("DUMP chosen");
  lines.push_back(TapSoftKey(Config{}, 1));
  lines.push_back("DUMP end");
  lines.push_back("SHOT end");
  ASSERT_EQ(device.Run(Config{}, lines), 0) << device.Output();
  const std::optional<Json> chosen = device.Dump("chosen");
  ASSERT_TRUE(chosen);
  EXPECT_EQ(StateOf(*chosen).shadingSelection, SHADE_INFERTILE);
  const std::uint32_t stored = DefaultOptions | OPT_GREGORIAN_YEARS | (SHADE_INFERTILE << OPT_SHADING_SHIFT);
  EXPECT_EQ(device.StoredOptions(), std::optional<std::uint32_t>(stored));

  const std::optional<Json> end = device.Dump("end");
  ASSERT_TRUE(end);
  const Json* pane = FindControl(*end, 0xE900);
  ASSERT_NE(pane, nullptr);
  const RECT origin = RectOf(*pane);
  const Picture p = device.Shot("end");
  ASSERT_TRUE(p.Valid());
  CycleHistory history;
  for (DayNumber d : dates) history.Add(d);
  const CycleStats stats = ComputeCycleStats(history);
  MonthGrid grid;
  ASSERT_TRUE(BuildMonthGrid(grid, MARCH_1_2009, CycleState{history, stats, stored, MARCH_1_2009, TODAY}));
  const ViewLayout layout = ViewLayout::Compute({96, 96, 1, 240, 320});
  int shaded = 0;
  for (int k = 0; k < 42; ++k) {
    const RECT cell = layout.Cell(k);
    const bool fertile = grid[k] & (DAY_FERTILE | DAY_PREDICTED_FERTILE);
    shaded += !fertile;
    EXPECT_EQ(p.At(origin.left + cell.left + 2, origin.top + cell.top + 2), fertile ? PANEL : SHADE_INFERTILE_COLOUR)
        << "cell " << k;
  }
  EXPECT_GT(shaded, 0);
  EXPECT_LT(shaded, 42);
}

// On code page 950 the era box shows bit 20 (checked: Republic of China
// years, bit clear) and sets it on OK; without a stored word the box starts
// checked.
TEST_F(OptionsTest, EraBoxOnTraditionalChinese) {
  Config config;
  config.language = "0x0404";
  static Places chinese = ProbePlaces(config);
  ASSERT_TRUE(chinese.valid);
  ASSERT_TRUE(chinese.controls.count(1014));
  for (const bool untick : {false, true}) {
    SCOPED_TRACE(untick ? "unticked" : "kept");
    Device device(untick ? "era-untick" : "era-keep");
    std::vector<std::string> lines = chinese.open;
    lines.push_back("DUMP open");
    if (untick) lines.push_back(chinese.Tap(1014));
    lines.push_back(TapSoftKey(config, 1));
    ASSERT_EQ(device.Run(config, lines), 0) << device.Output();
    const std::optional<Json> open = device.Dump("open");
    ASSERT_TRUE(open);
    EXPECT_EQ(StateOf(*open).era, 1);
    EXPECT_EQ(device.StoredOptions(), std::optional<std::uint32_t>(untick ? 0x10120B : 0x120B));
  }
}

// The id of the focused control of a dump, 0 when none has the focus.
int FocusedId(const Json& windows) {
  for (const Json& w : windows) {
    if (w.at("focused").get<bool>()) return static_cast<int>(w.at("id").get<std::int64_t>());
    if (const int id = FocusedId(w.at("children"))) return id;
  }
  return 0;
}

// Every control is reached from the keyboard: Tab goes from the rule (the
// checked one of the two buttons) through the offsets, the check box, the
// shading and (Traditional Chinese) the era box, and round again; the arrows
// move between the two rule buttons and choose the one they reach.
TEST_F(OptionsTest, TabAndArrowsReachEveryControlInOrder) {
  const struct {
    const char* language;
    std::vector<int> tabOrder;   // after the arrow chose the fixed-days rule
  } cases[] = {
      {"0x0409", {1005, 1006, 1010, 1011, 1013, 1005}},
      {"0x0404", {1005, 1006, 1010, 1011, 1014, 1013}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    Config config;
    config.language = c.language;
    Device device(std::string("keys-") + c.language);
    std::vector<std::string> lines = P().open;
    lines.insert(lines.end(), {"DUMP start", "key down", "DUMP down", "key up", "DUMP up", "key down"});
    for (size_t k = 0; k < c.tabOrder.size(); ++k) {
      lines.push_back("key tab");
      lines.push_back("DUMP tab" + std::to_string(k));
    }
    lines.push_back(TapSoftKey(config, 1));
    ASSERT_EQ(device.Run(config, lines), 0) << device.Output();
    const std::optional<Json> start = device.Dump("start"), down = device.Dump("down"), up = device.Dump("up");
    ASSERT_TRUE(start && down && up);
    EXPECT_EQ(FocusedId((*start).at("windows")), 1012);
    EXPECT_EQ(FocusedId((*down).at("windows")), 1013);
    EXPECT_EQ(StateOf(*down).fixedRule, 1) << "the arrow chose the fixed-days rule";
    EXPECT_EQ(FocusedId((*up).at("windows")), 1012);
    EXPECT_EQ(StateOf(*up).calendarRule, 1);
    std::vector<int> order;
    for (size_t k = 0; k < c.tabOrder.size(); ++k) {
      const std::optional<Json> tab = device.Dump("tab" + std::to_string(k));
      ASSERT_TRUE(tab);
      order.push_back(FocusedId((*tab).at("windows")));
    }
    EXPECT_EQ(order, c.tabOrder);
    // OK with the fixed-days rule chosen from the keyboard asks message 155
    // (no cycles recorded); the run ends with it open, nothing stored.
    EXPECT_EQ(device.StoredOptions(), std::nullopt);
  }
}

}  // namespace
}  // namespace dialog_test
