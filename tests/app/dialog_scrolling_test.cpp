// The dialogs on every screen shape the device offers, in every language:
// a dialog taller than the room between the task bar and the menu bar
// scrolls, Tab and the arrow keys bring the focused control into view, a
// drag of the scroll bar's thumb brings every control into view, the date
// picker lies wholly on the screen, and a message box keeps its wrapped text
// and its buttons on the screen at every resolution.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "tests/app/dialog_device.h"

namespace dialog_test {
namespace {

constexpr long kTabStop = 0x00010000;   // WS_TABSTOP
constexpr int kDateList = 1000;          // Edit dates
constexpr int kAddButton = 1001;
constexpr int kOptionsAnchor = 1005;     // a control only Options has
constexpr int kOkButton = 1;             // IDOK

struct Shape {
  const char* screen;
  const char* dpi;
  int width, height, dpiValue;
  int Scaled(int px96) const { return (px96 * dpiValue + 48) / 96; }
};

// Every screen shape the device offers, at the resolutions its screens come
// with: 96 and 131 dpi on the small screens, 192 on the large ones.
const Shape kShapes[] = {
    {"240x320", "96", 240, 320, 96},   {"320x240", "96", 320, 240, 96},   {"240x240", "96", 240, 240, 96},
    {"240x320", "131", 240, 320, 131}, {"320x240", "131", 320, 240, 131}, {"240x240", "131", 240, 240, 131},
    {"480x640", "192", 480, 640, 192}, {"640x480", "192", 640, 480, 192}, {"480x480", "192", 480, 480, 192},
};

std::string Text(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

bool Within(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// In view as far as it can be: whole, or from its left (top) edge on when it
// is wider (taller) than the view.
bool ShownIn(const RECT& inner, const RECT& view) {
  auto along = [](int low, int high, int viewLow, int viewHigh) {
    if (high - low <= viewHigh - viewLow) return low >= viewLow && high <= viewHigh;
    return low >= viewLow && low < viewHigh;
  };
  return along(inner.left, inner.right, view.left, view.right) && along(inner.top, inner.bottom, view.top, view.bottom);
}

bool HoldsFocus(const Json& w) {
  if (w.at("focused").get<bool>()) return true;
  for (const Json& c : w.at("children"))
    if (HoldsFocus(c)) return true;
  return false;
}

// The dialog's child that holds the focus (an edit inside a combo box counts as the combo box).
const Json* FocusedChild(const Json& dialog) {
  for (const Json& c : dialog.at("children"))
    if (HoldsFocus(c)) return &c;
  return nullptr;
}

constexpr int kVerticalBarId = 0xFFFE;
constexpr int kHorizontalBarId = 0xFFFD;

// The dialog's visible scroll bar of that id (vertical unless told).
const Json* ScrollBarOf(const Json& dialog, int id = kVerticalBarId) {
  for (const Json& c : dialog.at("children"))
    if (c.at("visible").get<bool>() && c.at("class").get<std::string>() == "ScrollBar" &&
        c.at("id").get<std::int64_t>() == id)
      return &c;
  return nullptr;
}

// Where the dialog shows its controls: its window less its scroll bars.
RECT ShownArea(const Json& dialog) {
  RECT r = RectOf(dialog);
  if (const Json* bar = ScrollBarOf(dialog)) r.right = RectOf(*bar).left;
  if (const Json* bar = ScrollBarOf(dialog, kHorizontalBarId)) r.bottom = RectOf(*bar).top;
  return r;
}

// Script lines that drag the thumb of a bar (its rect b) along its whole
// track in steps: each drag picks the thumb up a little inside where the
// last one left it and moves it a step on. backward: from the far end back.
std::vector<std::string> SweepLines(const RECT& b, bool horizontal, bool backward, int step, const std::string& name,
                                    int& drags) {
  std::vector<std::string> lines;
  const int across = horizontal ? (b.top + b.bottom) / 2 : (b.left + b.right) / 2;
  const int side = horizontal ? b.bottom - b.top : b.right - b.left;   // the arrows are square
  const int trackLow = (horizontal ? b.left : b.top) + side;
  const int trackHigh = (horizontal ? b.right : b.bottom) - side;
  auto point = [&](int along) {
    return horizontal ? std::to_string(along) + " " + std::to_string(across)
                      : std::to_string(across) + " " + std::to_string(along);
  };
  for (int at = backward ? trackHigh - 2 : trackLow + 2; backward ? at > trackLow : at < trackHigh;
       at += backward ? -step : step, ++drags) {
    lines.push_back("down " + point(at));
    lines.push_back("up " + point(backward ? at - step : at + step));
    lines.push_back("DUMP " + name + std::to_string(drags));
  }
  return lines;
}

// The controls a user should be able to see: visible children but the bars
// and the blank corner between them.
constexpr int kCornerId = 0xFFFC;
std::vector<const Json*> Controls(const Json& dialog) {
  std::vector<const Json*> out;
  for (const Json& c : dialog.at("children"))
    if (c.at("visible").get<bool>() && c.at("class").get<std::string>() != "ScrollBar" &&
        c.at("id").get<std::int64_t>() != kCornerId)
      out.push_back(&c);
  return out;
}

struct DialogUnderTest {
  const char* name;
  std::vector<std::string> open;
  int anchor;
};

const DialogUnderTest kDialogs[] = {
    {"edit-dates", {"key softkey1"}, kDateList},
    {"options", {"key softkey2", "key down", "key enter"}, kOptionsAnchor},
    {"information", {"key softkey2", "key down", "key down", "key enter"}, kOkButton},
};

class DialogScrollingTest : public ::testing::TestWithParam<std::tuple<const char*, Shape>> {
 protected:
  void SetUp() override {
    if (!CalendarModulesBuilt()) GTEST_SKIP() << "pocketpc or the calendar's modules are not built";
    config.language = std::get<0>(GetParam());
    config.screen = shape().screen;
    config.dpi = shape().dpi;
  }
  const Shape& shape() const { return std::get<1>(GetParam()); }
  int MenuBarTop() const { return shape().height - shape().Scaled(26); }
  int TaskBarBottom() const { return shape().Scaled(26); }
  std::string Name(const char* what) const {
    return std::string(what) + "-" + config.language + "-" + shape().screen;
  }
  // The part of the screen a dialog may show controls in.
  RECT Room() const { return RECT{0, TaskBarBottom(), shape().width, MenuBarTop()}; }
  // Runs the lines, which open the dialog and dump "start" with it open,
  // and finds the dialog in that dump (kept in start).
  void RunToDialog(Device& device, const DialogUnderTest& d, const std::vector<std::string>& lines,
                   std::optional<Json>& start, const Json*& dialog) const {
    ASSERT_EQ(device.Run(config, lines), 0) << device.Output();
    start = device.Dump("start");
    ASSERT_TRUE(start);
    dialog = DialogHolding(*start, d.anchor);
    ASSERT_NE(dialog, nullptr);
  }
  Config config;
};

TEST_P(DialogScrollingTest, TabAndArrowsBringTheFocusedControlIntoView) {
  for (const DialogUnderTest& d : kDialogs) {
    SCOPED_TRACE(d.name);
    Device device(Name(d.name));
    device.WriteDates({38419 - 56, 38419 - 28, 38419});
    std::vector<std::string> lines = d.open;
    lines.push_back("DUMP start");
    constexpr int kSteps = 16;
    for (int i = 0; i < kSteps; ++i) {
      lines.push_back("key tab");
      lines.push_back("DUMP tab" + std::to_string(i));
      lines.push_back("key down");
      lines.push_back("DUMP down" + std::to_string(i));
      lines.push_back("key up");
    }
    std::optional<Json> start;
    const Json* dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(RunToDialog(device, d, lines, start, dialog));
    const RECT view = RectOf(*dialog);
    // Below the task bar; a dialog with a menu bar ends where the bar begins.
    EXPECT_TRUE(Within(view, RECT{0, TaskBarBottom(), shape().width, shape().height})) << Text(view);
    std::set<double> tabStops;
    for (const Json* c : Controls(*dialog))
      if ((static_cast<long>((*c).at("style").get<std::int64_t>()) & kTabStop) && (*c).at("enabled").get<bool>())
        tabStops.insert((*c).at("handle").get<std::int64_t>());
    EXPECT_GE(tabStops.size(), 1u);

    std::set<double> reached;
    for (int i = 0; i < kSteps; ++i) {
      for (const std::string& name : {"tab" + std::to_string(i), "down" + std::to_string(i)}) {
        const std::optional<Json> dump = device.Dump(name);
        ASSERT_TRUE(dump) << name;
        const Json* now = DialogHolding(*dump, d.anchor);
        ASSERT_NE(now, nullptr) << name;
        const Json* focused = FocusedChild(*now);
        ASSERT_NE(focused, nullptr) << name;
        const RECT r = RectOf(*focused);
        const RECT area = ShownArea(*now);
        EXPECT_TRUE(ShownIn(r, area)) << name << ": control " << (*focused).at("id").get<std::int64_t>() << " at " << Text(r)
                                      << " outside the dialog's shown area " << Text(area);
        reached.insert((*focused).at("handle").get<std::int64_t>());
      }
    }
    for (double handle : tabStops) EXPECT_TRUE(reached.count(handle)) << "the keys never reached window " << handle;
  }
}

TEST_P(DialogScrollingTest, DraggingTheScrollBarBringsEveryControlIntoView) {
  for (const DialogUnderTest& d : kDialogs) {
    SCOPED_TRACE(d.name);
    Device device(Name(d.name));
    std::vector<std::string> lines = d.open;
    lines.push_back("DUMP start");
    std::optional<Json> start;
    const Json* dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(RunToDialog(device, d, lines, start, dialog));
    const RECT view = RectOf(*dialog);
    const Json* bar = ScrollBarOf(*dialog);
    bool allInView = true;
    for (const Json* c : Controls(*dialog)) allInView = allInView && Within(RectOf(*c), view);
    if (allInView) {
      EXPECT_EQ(bar, nullptr) << "a dialog that fits does not scroll";
      EXPECT_EQ(ScrollBarOf(*dialog, kHorizontalBarId), nullptr);
      continue;
    }
    const Json* across = ScrollBarOf(*dialog, kHorizontalBarId);
    ASSERT_TRUE(bar != nullptr || across != nullptr) << "a dialog larger than the room scrolls";
    const RECT b = bar != nullptr ? RectOf(*bar) : RECT{view.right, view.top, view.right, view.bottom};
    if (bar != nullptr) {
      EXPECT_EQ(b.right, view.right);
      EXPECT_EQ(b.top, view.top);
      EXPECT_EQ(b.bottom, across == nullptr ? view.bottom : RectOf(*across).top);
    }
    if (across != nullptr) {
      const RECT h = RectOf(*across);
      EXPECT_EQ(h.left, view.left);
      EXPECT_EQ(h.bottom, view.bottom);
      EXPECT_EQ(h.right, bar == nullptr ? view.right : b.left);
    }

    // Down the vertical bar, then along the horizontal one and back up the
    // vertical one: every control shows at the left or the right end of a
    // dialog less than twice as wide.
    const int step = shape().Scaled(6);
    lines = d.open;
    // The focus may have scrolled the dialog as it opened: the up and left
    // arrows bring it back to its top left corner first.
    for (int i = 0; i < 40; ++i) {
      if (bar != nullptr) lines.push_back(TapAt((b.left + b.right) / 2, b.top + 2));
      if (across != nullptr) lines.push_back(TapAt(RectOf(*across).left + 2, (RectOf(*across).top + RectOf(*across).bottom) / 2));
    }
    lines.push_back("DUMP home");
    int drags = 0;
    if (bar != nullptr) {
      const std::vector<std::string> down = SweepLines(b, false, false, step, "drag", drags);
      lines.insert(lines.end(), down.begin(), down.end());
    }
    const int verticalDrags = drags;
    if (across != nullptr) {
      const std::vector<std::string> right = SweepLines(RectOf(*across), true, false, step, "drag", drags);
      lines.insert(lines.end(), right.begin(), right.end());
    }
    if (across != nullptr && bar != nullptr) {
      const std::vector<std::string> up = SweepLines(b, false, true, step, "drag", drags);
      lines.insert(lines.end(), up.begin(), up.end());
    }
    ASSERT_EQ(device.Run(config, lines), 0) << device.Output();

    RECT shown = view;   // less the bars
    if (bar != nullptr) shown.right = b.left;
    if (across != nullptr) shown.bottom = RectOf(*across).top;
    std::set<double> seen;
    auto look = [&](const Json& dump) {
      const Json* now = DialogHolding(dump, d.anchor);
      if (now == nullptr) return;
      for (const Json* c : Controls(*now))
        if (ShownIn(RectOf(*c), shown)) seen.insert((*c).at("handle").get<std::int64_t>());
    };
    look(*start);
    const std::optional<Json> home = device.Dump("home");
    ASSERT_TRUE(home);
    look(*home);
    const Json* homed = DialogHolding(*home, d.anchor);
    ASSERT_NE(homed, nullptr);
    int firstTop = RectOf(*Controls(*homed).front()).top;
    int lastTop = firstTop;
    for (int i = 0; i < drags; ++i) {
      const std::optional<Json> dump = device.Dump("drag" + std::to_string(i));
      ASSERT_TRUE(dump) << i;
      look(*dump);
      const Json* now = DialogHolding(*dump, d.anchor);
      ASSERT_NE(now, nullptr);
      EXPECT_EQ(ScrollBarOf(*now) != nullptr, bar != nullptr) << "the bars stay";
      EXPECT_EQ(ScrollBarOf(*now, kHorizontalBarId) != nullptr, across != nullptr) << "the bars stay";
      if (i >= verticalDrags) continue;
      const int top = RectOf(*Controls(*now).front()).top;
      EXPECT_LE(top, lastTop) << "drag " << i << " moves the content up";
      lastTop = top;
    }
    if (bar != nullptr) {
      EXPECT_LT(lastTop, firstTop) << "the drags scrolled";
    }
    for (const Json* c : Controls(*dialog))
      EXPECT_TRUE(seen.count((*c).at("handle").get<std::int64_t>()))
          << "control " << (*c).at("id").get<std::int64_t>() << " (" << (*c).at("class").get<std::string>() << ") never came into view";
  }
}

TEST_P(DialogScrollingTest, DatePickerLiesWhollyOnTheScreen) {
  Device device(Name("picker"));
  // Tab from the list to Add scrolls Add into view on a narrow screen.
  const std::vector<std::string> toAdd = {"key softkey1", "key tab"};
  std::vector<std::string> lines = toAdd;
  lines.push_back("DUMP edit");
  ASSERT_EQ(device.Run(config, lines), 0) << device.Output();
  const std::optional<Json> edit = device.Dump("edit");
  ASSERT_TRUE(edit);
  const Json* add = FindControl(*edit, kAddButton);
  ASSERT_NE(add, nullptr);
  const Json* dialog = DialogHolding(*edit, kAddButton);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(Within(RectOf(*add), ShownArea(*dialog))) << "Add is in view once it holds the focus";

  lines = toAdd;
  lines.insert(lines.end(), {TapCentre(*add), "DUMP picker"});
  ASSERT_EQ(device.Run(config, lines), 0) << device.Output();
  const std::optional<Json> picker = device.Dump("picker");
  ASSERT_TRUE(picker);
  const Json* calendar = FindPicker(*picker);
  ASSERT_NE(calendar, nullptr);
  const RECT r = RectOf(*calendar);
  // A pop-up: anywhere on the screen, over the task bar or the menu bar too.
  EXPECT_TRUE(Within(r, RECT{0, 0, shape().width, shape().height})) << Text(r);
  // Moved only as far as needed: it still opens left of the tap, unless it
  // is wider than the room there.
  const RECT a = RectOf(*add);
  EXPECT_TRUE(r.right <= (a.left + a.right) / 2 || r.left == 0) << Text(r);
}

std::string ShapeName(const Shape& s) { return std::string(s.screen) + "_" + s.dpi; }

INSTANTIATE_TEST_SUITE_P(LanguagesAndScreens, DialogScrollingTest,
                         ::testing::Combine(::testing::Values("0x0409", "0x0804", "0x0404"),
                                            ::testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)).substr(2) + "_" +
                                  ShapeName(std::get<1>(info.param));
                         });

// --- Message boxes -----------------------------------------------------------

struct BoxScreen {
  const char* screen;
  const char* dpi;
};

class MessageBoxOnScreenTest : public ::testing::TestWithParam<std::tuple<const char*, BoxScreen>> {
 protected:
  void SetUp() override {
    if (!CalendarModulesBuilt()) GTEST_SKIP() << "pocketpc or the calendar's modules are not built";
  }
};

bool Ink(COLORREF c) { return GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128; }

// With the clock on 2031-12-31 the month view reports the date out of range
// (message 131) once it has painted: its text wraps inside the box, the box
// and its button lie on the screen.
TEST_P(MessageBoxOnScreenTest, DateMessageWrapsInsideABoxOnTheScreen) {
  Config config;
  config.language = std::get<0>(GetParam());
  config.screen = std::get<1>(GetParam()).screen;
  config.dpi = std::get<1>(GetParam()).dpi;
  config.clock = "2031-12-31 10:00:00";
  const int width = std::atoi(config.screen.c_str());
  const int height = std::atoi(config.screen.c_str() + config.screen.find('x') + 1);
  const int dpi = std::atoi(config.dpi.c_str());
  auto scale = [dpi](int px96) { return (px96 * dpi + 48) / 96; };

  Device device(std::string("box-") + config.language + "-" + config.screen + "-" + config.dpi);
  ASSERT_EQ(device.Run(config, {"DUMP box", "SHOT box"}), 0) << device.Output();
  const std::optional<Json> dump = device.Dump("box");
  ASSERT_TRUE(dump);
  const Json* box = nullptr;
  const Json* button = nullptr;
  for (const Json& w : (*dump).at("windows")) {
    if (!w.at("visible").get<bool>() || w.at("class").get<std::string>() != "Dialog") continue;
    for (const Json& c : w.at("children"))
      if (c.at("id").get<std::int64_t>() == kOkButton && c.at("class").get<std::string>() == "BUTTON") box = &w, button = &c;
  }
  ASSERT_NE(box, nullptr) << "message 131 is shown";
  const RECT b = RectOf(*box);
  const RECT ok = RectOf(*button);
  EXPECT_TRUE(Within(b, RECT{0, 0, width, height})) << Text(b);
  EXPECT_TRUE(Within(ok, b)) << Text(ok);

  // The text lies right of the icon, between the title strip and the button.
  const Picture shot = device.Shot("box");
  ASSERT_TRUE(shot.Valid());
  const int left = b.left + 1 + scale(6) + scale(32) + scale(6);
  const int top = b.top + 1 + scale(24);   // below the border and the title strip
  std::vector<std::pair<int, int>> bands;   // rows [first, last] holding ink
  for (int y = top; y < ok.top; ++y) {
    bool ink = false;
    for (int x = left; x < b.right - 1 && !ink; ++x) ink = Ink(shot.At(x, y));
    if (!ink) continue;
    if (!bands.empty() && bands.back().second == y - 1)
      bands.back().second = y;
    else
      bands.push_back({y, y});
  }
  ASSERT_GE(bands.size(), 2u) << "the message wraps onto more than one line";
  EXPECT_LT(bands.back().second, ok.top - scale(2)) << "the last line ends above the button";
  // Nothing of the text reaches the box's right margin.
  for (int y = top; y < ok.top; ++y)
    for (int x = b.right - 1 - scale(6) + 1; x < b.right - 1; ++x)
      EXPECT_FALSE(Ink(shot.At(x, y))) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndResolutions, MessageBoxOnScreenTest,
                         ::testing::Combine(::testing::Values("0x0409", "0x0804", "0x0404"),
                                            ::testing::Values(BoxScreen{"240x320", "96"}, BoxScreen{"320x240", "96"},
                                                              BoxScreen{"240x240", "96"}, BoxScreen{"240x320", "131"},
                                                              BoxScreen{"320x240", "131"},
                                                              BoxScreen{"480x640", "192"},
                                                              BoxScreen{"640x480", "192"},
                                                              BoxScreen{"480x480", "192"})),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)).substr(2) + "_" +
                                  std::get<1>(info.param).screen + "_" + std::get<1>(info.param).dpi;
                         });

}  // namespace
}  // namespace dialog_test
