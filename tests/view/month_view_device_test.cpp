// The month view on the device: the program runs headless, and its screen is
// checked at the pixels that matter. Positions are the view's client
// coordinates; the view lies in the frame below the task bar, so every
// screen pixel is the client pixel moved by the view's origin (read from a
// window dump in each run).
#include <gtest/gtest.h>

#include <map>

#include "model/day_classification.h"
#include "model/weekday.h"
#include "tests/support/device_runner.h"
#include "view/view_layout.h"

namespace {

using test_support::DeviceConfig;
using DeviceSession = test_support::DeviceRunner;
using test_support::AnyDialog;
using test_support::HasControl;
using test_support::HasWindowText;
using test_support::Json;
using test_support::RunsCalendar;

constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF PANEL = RGB(255, 241, 230);
constexpr COLORREF BACKGROUND = RGB(197, 228, 227);
constexpr COLORREF GREY_TEXT = RGB(160, 160, 160);
constexpr COLORREF DISC = RGB(255, 100, 100);
constexpr COLORREF SHADE_FERTILE_COLOUR = RGB(255, 190, 190);
constexpr COLORREF SHADE_INFERTILE_COLOUR = RGB(220, 255, 220);

// Day 0 is 1 January 1904. The 105 years up to 2009 hold 27 leap days, which makes 38352, and 59
// more days reach 1 March.
constexpr DayNumber MARCH_1_2009 = 38411;
constexpr DayNumber FEBRUARY_1_2009 = 38383;
constexpr DayNumber MARCH_9_2009 = 38419;   // the clock's day in most runs

// Writes red first, the order in which colours are usually read; a COLORREF printed as a plain hex
// number would show blue first.
std::string Hex(COLORREF c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}
// The tolerance applies to each channel on its own and is inclusive, so 0 demands equal colours.
bool Near(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// The year box (control 100) is shown.
bool YearBoxOpen(const std::optional<Json>& dump) {
  // A missing dump counts as not open, just like a box that is absent or hidden.
  return dump && test_support::FindWindow(*dump, [](const Json& w) {
           return w.value("id", 0) == 100 && w.value("visible", false);
         });
}

// The screen in the view's client coordinates.
struct ViewPicture {
  test_support::Picture shot;
  POINT origin{};
  // The origin is added here and in Tap, so the tests can use the layout's rectangles unchanged.
  COLORREF At(int x, int y) const { return shot.At(x + origin.x, y + origin.y); }
  // The right and bottom edges are exclusive, as is usual for a RECT: {x, 8, x + 1, 30} is one
  // column of 22 pixels.
  int Count(const RECT& r, COLORREF colour) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == colour;
    return n;
  }
};

class MonthViewTest : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so a build without the modules reports
  // skipped tests and not failures.
  void SetUp() override {
    if (!test_support::ModulesBuilt()) GTEST_SKIP() << "pocketpc or the calendar's modules are not built";
  }
  // Boots, plays the lines, and takes the picture "end" with its dump.
  ViewPicture RunAndShoot(DeviceSession& device, const DeviceConfig& config, std::vector<std::string> lines) {
    // Appended after the test's own lines, so "end" is the state that all taps and keys have led
    // to. Tests may read the same dump again under that name.
    lines.push_back("DUMP end");
    lines.push_back("SHOT end");
    EXPECT_EQ(device.Run(config, lines), 0) << device.Output();
    ViewPicture p;
    p.shot = device.Shot("end");
    // ASSERT macros cannot be used in a function that returns a value. A failed run therefore
    // still returns a picture, and callers assert Valid() themselves before probing pixels.
    EXPECT_TRUE(p.shot.Valid());
    EXPECT_TRUE(device.ViewOrigin("end", p.origin)) << device.DumpText("end");
    return p;
  }
  // The script wants screen positions, so a run has to be made first to learn the origin, and its
  // picture is passed in here.
  static std::string Tap(const ViewPicture& at, int x, int y) {
    return "tap " + std::to_string(x + at.origin.x) + " " + std::to_string(y + at.origin.y);
  }
};

// Day cells whose number is drawn black and grey: a month's fingerprint.
enum class Ink { Black, Grey, None };
Ink CellInk(const ViewPicture& p, const RECT& cell) {
  // Leaving out three pixels on each side keeps today's black frame, two pixels thick at 96 dpi,
  // from being counted as the ink of a black number.
  const RECT inner{cell.left + 3, cell.top + 3, cell.right - 3, cell.bottom - 3};
  const int black = p.Count(inner, BLACK), grey = p.Count(inner, GREY_TEXT);
  // Black must outnumber grey, so a few stray black pixels do not turn a grey number into a black
  // one. A cell with neither colour is None, which matches no expected month.
  if (black > grey && black > 0) return Ink::Black;
  if (grey > 0) return Ink::Grey;
  return Ink::None;
}
// firstWeekday: 0 = Sunday; weeks start on Sunday (the English default).
std::vector<Ink> MonthInk(int firstWeekday, int length) {
  // Six weeks of seven cells, all belonging to neighbouring months until the month's own days are
  // filled in. The latest possible end is 6 + 31 = 37, so the index stays inside the 42 cells.
  std::vector<Ink> ink(42, Ink::Grey);
  for (int k = firstWeekday; k < firstWeekday + length; ++k) ink[k] = Ink::Black;
  return ink;
}
std::string InkText(const std::vector<Ink>& ink) {
  std::string s;
  // A space before each seventh cell splits the text into weeks, so a failure message can be read
  // like the calendar page.
  for (size_t k = 0; k < ink.size(); ++k) s += (k % 7 == 0 ? " " : "") + std::string(ink[k] == Ink::Black ? "B" : ink[k] == Ink::Grey ? "g" : ".");
  return s;
}
std::vector<Ink> ShownInk(const ViewPicture& p, const ViewLayout& layout) {
  std::vector<Ink> ink;
  for (int k = 0; k < 42; ++k) ink.push_back(CellInk(p, layout.Cell(k)));
  return ink;
}

// Holds only for runs at 96 dpi on a 240 by 320 screen. Tests with another screen or resolution
// compute a layout of their own.
const ViewLayout kLayout96 = ViewLayout::Compute({96, 96, 1, 240, 320});

// ---------------------------------------------------------------------------

TEST_F(MonthViewTest, PanelHeaderAndLinesSitWhereTheLayoutPutsThem) {
  DeviceSession device("geometry");
  // Two starts 28 days apart make one complete cycle, which the fourth statistics line at the end
  // of this test depends on.
  device.WriteDates({FEBRUARY_1_2009, FEBRUARY_1_2009 + 28});
  const ViewPicture p = RunAndShoot(device, {}, {});
  ASSERT_TRUE(p.shot.Valid());

  // Panel (27,6)-(212,182): black outline, panel colour inside, background outside.
  EXPECT_EQ(p.At(27, 100), BLACK);
  EXPECT_EQ(p.At(211, 100), BLACK);
  EXPECT_EQ(p.At(100, 6), BLACK);
  EXPECT_EQ(p.At(100, 181), BLACK);
  EXPECT_EQ(p.At(26, 100), BACKGROUND);
  EXPECT_EQ(p.At(212, 100), BACKGROUND);
  EXPECT_EQ(p.At(100, 31), PANEL);   // the row between band and weekday names
  EXPECT_EQ(p.At(29, 52), PANEL);

  // Band rows 7..30, from RGB(244,197,210) to RGB(227,109,141).
  EXPECT_EQ(p.At(30, 7), RGB(244, 197, 210)) << Hex(p.At(30, 7));
  // Green falls by 88 over 24 rows, about 3.7 a row. The tolerance of 6 lets the last row stop one
  // step short of the end colour.
  EXPECT_TRUE(Near(p.At(30, 30), RGB(227, 109, 141), 6)) << Hex(p.At(30, 30));
  EXPECT_TRUE(Near(p.At(210, 18), p.At(30, 18), 0));   // vertical: one colour per row

  // Buttons (34,11,59,26) and (181,11,206,26) with their arrows.
  const COLORREF outline = p.At(34, 11);
  const COLORREF face = p.At(36, 13);
  EXPECT_NE(outline, face);
  EXPECT_EQ(p.At(58, 25), outline);
  EXPECT_EQ(p.At(181, 11), outline);
  EXPECT_EQ(p.At(205, 25), outline);
  EXPECT_NE(p.At(33, 11), outline);
  EXPECT_NE(p.At(206, 11), outline);
  EXPECT_EQ(p.At(44, 18), outline);   // left arrow's tip
  EXPECT_EQ(p.At(43, 18), face);
  EXPECT_EQ(p.At(44, 17), face);
  // From the tip at column 44 the arrow grows by one row above and below with each column, so four
  // columns on it is 1 + 2 * 4 = 9 rows high, 14 to 22.
  for (int y = 14; y <= 22; ++y) EXPECT_EQ(p.At(48, y), outline) << y;
  EXPECT_EQ(p.At(48, 13), face);
  EXPECT_EQ(p.At(48, 23), face);
  // The mirror image: the tip is at column 196 and the nine-row base four columns to its left.
  EXPECT_EQ(p.At(196, 18), outline);  // right arrow's tip
  EXPECT_EQ(p.At(197, 18), face);
  for (int y = 14; y <= 22; ++y) EXPECT_EQ(p.At(192, y), outline) << y;

  // Separator on row 51 from x 32 up to, not including, 207.
  for (int x = 32; x < 207; x += 7) EXPECT_EQ(p.At(x, 51), BLACK) << x;
  // The loop's steps of 7 from 32 end at 200, so the last column of the line needs a check of its
  // own.
  EXPECT_EQ(p.At(206, 51), BLACK);
  EXPECT_EQ(p.At(207, 51), PANEL);
  EXPECT_EQ(p.At(31, 51), PANEL);

  // Weekday names in rows 32..52, header texts white in the band.
  EXPECT_GT(p.Count(RECT{32, 32, 207, 51}, RGB(135, 57, 3)), 20);
  EXPECT_GT(p.Count(RECT{60, 7, 180, 31}, WHITE), 20);

  // Today's line from row 161; statistics from row 192 on a portrait screen.
  EXPECT_GT(p.Count(RECT{31, 161, 208, 182}, BLACK), 20);
  // Stays -1 if no black row is found below the panel, and then the lower bound fails.
  int firstStatisticsRow = -1;
  for (int y = 182; y < 260 && firstStatisticsRow < 0; ++y)
    if (p.Count(RECT{0, y, 240, y + 1}, BLACK) > 0) firstStatisticsRow = y;
  EXPECT_GE(firstStatisticsRow, 192);
  EXPECT_LE(firstStatisticsRow, 198);
  // Four lines with a history of one counted cycle.
  EXPECT_GT(p.Count(RECT{4, 192 + 3 * 15, 212, 192 + 4 * 15}, BLACK), 10);
}

struct MarkingCase {
  int shading;
  bool circles;
};

class MonthViewMarkingTest : public MonthViewTest, public ::testing::WithParamInterface<MarkingCase> {};

INSTANTIATE_TEST_SUITE_P(EveryShadingMode, MonthViewMarkingTest,
                         ::testing::Values(MarkingCase{SHADE_FERTILE, true}, MarkingCase{SHADE_INFERTILE, true},
                                           MarkingCase{SHADE_NONE, true}, MarkingCase{SHADE_FERTILE, false},
                                           MarkingCase{SHADE_INFERTILE, false}, MarkingCase{SHADE_NONE, false}),
                         [](const auto& info) {
                           // The names are made of letters only, because googletest accepts no
                           // spaces or punctuation in the name of a parameterised test.
                           return std::string(info.param.shading == SHADE_FERTILE     ? "Fertile"
                                              : info.param.shading == SHADE_INFERTILE ? "Infertile"
                                                                                      : "None") +
                                  (info.param.circles ? "WithCircles" : "WithoutCircles");
                         });

TEST_P(MonthViewMarkingTest, MarksAppearOnTheModelsCells) {
  const MarkingCase c = GetParam();
  // History S, S + 28: S + 28 (1 March) recorded, 10..17 March predicted
  // fertile, 29 March a predicted start; today is 9 March.
  CycleHistory history;
  history.Add(FEBRUARY_1_2009);
  history.Add(FEBRUARY_1_2009 + 28);
  const CycleStats stats = ComputeCycleStats(history);
  // The shading bits are cleared before the mode is put in, otherwise the default mode would be
  // mixed with the one under test.
  OptionsWord options = (DefaultOptions & ~OPT_SHADING) | (static_cast<OptionsWord>(c.shading) << OPT_SHADING_SHIFT);
  // The option is a negative one: setting the bit turns the circles off.
  if (!c.circles) options |= OPT_NO_START_CIRCLES;

  DeviceSession device("marks");
  device.WriteDates({FEBRUARY_1_2009, FEBRUARY_1_2009 + 28});
  ASSERT_TRUE(device.WriteOptions(options));
  const ViewPicture p = RunAndShoot(device, {}, {});
  ASSERT_TRUE(p.shot.Valid());

  MonthGrid grid;
  const int firstDay = MARCH_1_2009;   // 1 March 2009 is a Sunday: the top-left cell
  // The expected flags come from the model itself, fed with the same dates and options word as the
  // device. The test therefore checks that the screen agrees with the model, not that the model's
  // prediction is right.
  ASSERT_TRUE(BuildMonthGrid(grid, firstDay, CycleState{history, stats, options, MARCH_1_2009, MARCH_9_2009}));
  for (int k = 0; k < 42; ++k) {
    const DayFlags flags = grid[k];
    const RECT cell = kLayout96.Cell(k);
    const bool fertile = flags & (DAY_FERTILE | DAY_PREDICTED_FERTILE);
    const bool start = flags & (DAY_PERIOD_START | DAY_PREDICTED_START);
    // Infertile shading covers each cell without a fertile flag, start days and days of other
    // months included. With SHADE_NONE neither half can be true.
    const bool shaded = (c.shading == SHADE_FERTILE && fertile) || (c.shading == SHADE_INFERTILE && !fertile);
    // Two pixels in from the corner is just inside today's frame, which takes up pixels 0 and 1,
    // so the cell's own background can be read on today's cell too.
    const COLORREF corner = p.At(cell.left + 2, cell.top + 2);
    const COLORREF expectedCorner =
        !shaded ? PANEL : c.shading == SHADE_FERTILE ? SHADE_FERTILE_COLOUR : SHADE_INFERTILE_COLOUR;
    EXPECT_EQ(corner, expectedCorner) << "cell " << k << " got " << Hex(corner);

    const RECT disc = DiscRect(cell, kLayout96.discRadius);
    const COLORREF discProbe = p.At((disc.left + disc.right) / 2, disc.top + 2);
    // Compared as two truth values, so a disc on the wrong cell fails as well as a missing one.
    EXPECT_EQ(discProbe == DISC, start && c.circles) << "cell " << k << " got " << Hex(discProbe);

    const bool today = flags & DAY_TODAY;
    // 38419 - 38411 = 8, so today is the Monday of the second week.
    EXPECT_EQ(today, k == 8);
    // Three black points, on the outer pixel and one pixel in from two opposite corners, stand for
    // a frame two pixels thick. On all other cells they must not be black together.
    EXPECT_EQ(p.At(cell.left, cell.top) == BLACK && p.At(cell.left + 1, cell.top + 1) == BLACK &&
                  p.At(cell.right - 2, cell.bottom - 2) == BLACK,
              today)
        << "cell " << k;
    EXPECT_EQ(CellInk(p, cell), (flags & DAY_OTHER_MONTH) ? Ink::Grey : Ink::Black) << "cell " << k;
  }
}

TEST_F(MonthViewTest, WithoutHistoryNoCellIsShaded) {
  DeviceSession device("nohistory");
  // Infertile shading is the telling mode here: with a history it colours each cell that is not
  // fertile, so it would show at once if the empty history were ignored.
  ASSERT_TRUE(device.WriteOptions((DefaultOptions & ~OPT_SHADING) | (SHADE_INFERTILE << OPT_SHADING_SHIFT)));
  const ViewPicture p = RunAndShoot(device, {}, {});
  ASSERT_TRUE(p.shot.Valid());
  for (int k = 0; k < 42; ++k) {
    const RECT cell = kLayout96.Cell(k);
    EXPECT_EQ(p.At(cell.left + 2, cell.top + 2), PANEL) << "cell " << k;
    const RECT disc = DiscRect(cell, kLayout96.discRadius);
    EXPECT_NE(p.At((disc.left + disc.right) / 2, disc.top + 2), DISC) << "cell " << k;
  }
  // Statistics: three lines of 0 and no fertile-days line.
  EXPECT_GT(p.Count(RECT{4, 192, 212, 192 + 3 * 15}, BLACK), 10);
  // Three lines end at row 236. The count starts at 239, which leaves two rows of slack under the
  // third line.
  EXPECT_EQ(p.Count(RECT{4, 192 + 3 * 15 + 2, 212, 260}, BLACK), 0);
}

TEST_F(MonthViewTest, LandscapeScreenHasNoStatistics) {
  DeviceSession device("landscape");
  device.WriteDates({FEBRUARY_1_2009, FEBRUARY_1_2009 + 28});
  DeviceConfig config;
  config.screen = "320x240";
  const ViewPicture p = RunAndShoot(device, config, {});
  ASSERT_TRUE(p.shot.Valid());
  const ViewLayout layout = ViewLayout::Compute({96, 96, 1, 320, 240});
  EXPECT_EQ(p.At(layout.frame.left, 100), BLACK);
  // Below the panel only the background remains, as far as the view reaches.
  const RECT below{0, layout.frame.bottom + 1, 320, p.shot.height - p.origin.y - 30};
  EXPECT_EQ(p.Count(below, BLACK), 0);
}

TEST_F(MonthViewTest, LengthsScaleWithTheResolution) {
  struct Case {
    const char* dpi;
    const char* screen;
    int dpiValue, width, height;
  } cases[] = {{"192", "480x640", 192, 480, 640}, {"131", "320x427", 131, 320, 427}};
  // 192 dpi exactly doubles 96, while 131 dpi is a factor of about 1.36, so the second case also
  // depends on how the layout rounds.
  for (const Case& c : cases) {
    DeviceSession device(std::string("dpi") + c.dpi);
    DeviceConfig config;
    config.dpi = c.dpi;
    config.screen = c.screen;
    const ViewPicture p = RunAndShoot(device, config, {});
    ASSERT_TRUE(p.shot.Valid());
    const ViewLayout layout = ViewLayout::Compute({c.dpiValue, c.dpiValue, 1, c.width, c.height});
    EXPECT_EQ(p.At(layout.frame.left, layout.gridTop), BLACK) << c.dpi;
    EXPECT_EQ(p.At(layout.frame.right - 1, layout.gridTop), BLACK) << c.dpi;
    EXPECT_EQ(p.At(layout.frame.left - 1, layout.gridTop), BACKGROUND) << c.dpi;
    EXPECT_EQ(p.At(layout.gridLeft, layout.SeparatorY()), BLACK) << c.dpi;
    EXPECT_EQ(p.At(layout.SeparatorEndX() - 1, layout.SeparatorY()), BLACK) << c.dpi;
    // The end of the separator is exclusive at each resolution, as it is at 96 dpi.
    EXPECT_NE(p.At(layout.SeparatorEndX(), layout.SeparatorY()), BLACK) << c.dpi;
    // Today (9 March, cell 8) is framed on its scaled cell.
    const RECT today = layout.Cell(8);
    EXPECT_EQ(p.At(today.left, today.top), BLACK) << c.dpi;
    EXPECT_EQ(p.At(today.right - 1, today.bottom - 1), BLACK) << c.dpi;
    EXPECT_EQ(p.At(today.right - 2, today.bottom - 2), BLACK) << c.dpi;
    const RECT prev = layout.PrevButton();
    // This inset is not scaled: it is 6 pixels at both resolutions, as at 96 dpi, where it is 34 -
    // 28.
    EXPECT_EQ(prev.left - layout.band.left, 6) << c.dpi;
    EXPECT_EQ(p.At(prev.left, prev.top), p.At(prev.right - 1, prev.bottom - 1)) << c.dpi;
    EXPECT_NE(p.At(prev.left - 1, prev.top), p.At(prev.left, prev.top)) << c.dpi;
  }
}

// ---------------------------------------------------------------------------
// Taps

TEST_F(MonthViewTest, NextAndPreviousWrapBetween2031And1904) {
  DeviceSession device("wrap");
  DeviceConfig config;
  config.clock = "2031-12-15 10:00:00";
  // The view's origin is the same in every run of one configuration.
  const ViewPicture first = RunAndShoot(device, config, {});
  ASSERT_TRUE(first.shot.Valid());
  // December 2031 begins on a Monday, hence 1.
  EXPECT_EQ(ShownInk(first, kLayout96), MonthInk(1, 31)) << InkText(ShownInk(first, kLayout96));

  const RECT next = kLayout96.NextButton(), prev = kLayout96.PrevButton();
  // December 2031's last cells lie past the day range: no message in the paint.
  EXPECT_FALSE(AnyDialog(device.Dump("end"))) << device.DumpText("end");

  // One step past the last month lands on January 1904, which begins on a Friday, hence 5.
  const ViewPicture forward = RunAndShoot(device, config, {Tap(first, next.left + 5, next.top + 5)});
  EXPECT_EQ(ShownInk(forward, kLayout96), MonthInk(5, 31)) << "January 1904: " << InkText(ShownInk(forward, kLayout96));
  EXPECT_FALSE(AnyDialog(device.Dump("end"))) << device.DumpText("end");

  const ViewPicture back = RunAndShoot(device, config,
                                       {Tap(first, next.left + 5, next.top + 5), Tap(first, prev.left + 5, prev.top + 5)});
  EXPECT_EQ(ShownInk(back, kLayout96), MonthInk(1, 31)) << "December 2031: " << InkText(ShownInk(back, kLayout96));

  // Two steps back from December 2031: October 2031 begins on a Wednesday.
  const ViewPicture october = RunAndShoot(device, config, {Tap(first, prev.left + 5, prev.top + 5), Tap(first, prev.left + 5, prev.top + 5)});
  EXPECT_EQ(ShownInk(october, kLayout96), MonthInk(3, 31)) << InkText(ShownInk(october, kLayout96));
}

// The white runs of the header: the month text and the year text.
std::vector<std::pair<int, int>> HeaderTextRuns(const ViewPicture& p) {
  std::vector<std::pair<int, int>> runs;
  // Counts the blank columns since the last white one. Four or more start a new run, while
  // narrower gaps, as between letters, are bridged. The large start value makes the first white
  // column open a run.
  int gap = 100;
  // Columns 60 to 179 lie between the two arrow buttons, so nothing of the buttons can be taken
  // for text.
  for (int x = 60; x < 180; ++x) {
    bool white = p.Count(RECT{x, 8, x + 1, 30}, WHITE) > 0;
    if (white) {
      if (gap >= 4 || runs.empty()) runs.push_back({x, x});
      runs.back().second = x;
      gap = 0;
    } else {
      ++gap;
    }
  }
  return runs;
}

TEST_F(MonthViewTest, YearBoxTakesYearsFrom1930To2031Only) {
  DeviceSession device("yearbox");
  const ViewPicture first = RunAndShoot(device, {}, {});
  ASSERT_TRUE(first.shot.Valid());
  const auto runs = HeaderTextRuns(first);
  ASSERT_GE(runs.size(), 2u) << "month and year texts";
  // In the English order the year comes last, so the middle of the last run is a point on the year
  // text.
  const int yearX = (runs.back().first + runs.back().second) / 2;
  // A day cell does nothing when tapped, so this tap only takes the focus off the year box and
  // closes it.
  const RECT day = kLayout96.Cell(20);
  const std::string tapYear = Tap(first, yearX, 18), tapDay = Tap(first, day.left + 5, day.top + 5);

  struct Case {
    const char* typed;
    std::vector<Ink> shown;
  } cases[] = {
      {"2031", MonthInk(6, 31)},   // March 2031 begins on a Saturday
      {"1930", MonthInk(6, 31)},   // March 1930 too
      {"1929", MonthInk(0, 31)},   // refused: March 2009 stays
      {"2032", MonthInk(0, 31)},
      {"", MonthInk(0, 31)},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {tapYear, "DUMP open"};
    // Four backspaces empty the box of the four digits of 2009 before the new year is typed.
    for (int i = 0; i < 4; ++i) lines.push_back("key backspace");
    // For the empty case no type line is sent, so the box is closed with nothing in it, and the
    // month must stay.
    if (*c.typed) lines.push_back(std::string("type ") + c.typed);
    lines.push_back(tapDay);
    const ViewPicture p = RunAndShoot(device, {}, lines);
    EXPECT_TRUE(YearBoxOpen(device.Dump("open"))) << "the year box is open";
    EXPECT_EQ(ShownInk(p, kLayout96), c.shown) << "typed '" << c.typed << "': " << InkText(ShownInk(p, kLayout96));
  }
}

// The keys close the year box as a tap does: Enter takes the typed year,
// Escape leaves the month as it was.
TEST_F(MonthViewTest, YearBoxClosesWithEnterAppliedAndEscapeCancelled) {
  DeviceSession device("yearbox-keys");
  const ViewPicture first = RunAndShoot(device, {}, {});
  ASSERT_TRUE(first.shot.Valid());
  const auto runs = HeaderTextRuns(first);
  ASSERT_GE(runs.size(), 2u);
  const std::string tapYear = Tap(first, (runs.back().first + runs.back().second) / 2, 18);
  struct Case {
    const char* key;
    std::vector<Ink> shown;
  } cases[] = {
      {"key enter", MonthInk(6, 31)},    // March 2031
      {"key escape", MonthInk(0, 31)},   // March 2009 stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::vector<std::string> lines = {tapYear};
    for (int i = 0; i < 4; ++i) lines.push_back("key backspace");
    // No tap follows the key, so the key alone must have closed the box by the time "closed" is
    // taken.
    lines.insert(lines.end(), {"type 2031", "DUMP open", c.key, "DUMP closed"});
    const ViewPicture p = RunAndShoot(device, {}, lines);
    EXPECT_TRUE(YearBoxOpen(device.Dump("open")));
    EXPECT_FALSE(YearBoxOpen(device.Dump("closed"))) << "the key closed the box";
    EXPECT_EQ(ShownInk(p, kLayout96), c.shown) << InkText(ShownInk(p, kLayout96));
  }
}

// A dialog opened over the view (the left soft key, Edit dates) closes an
// open year box as a tap would: the typed year is taken, and no box stays
// open under the dialog.
TEST_F(MonthViewTest, YearBoxClosesAndTakesItsYearWhenADialogOpens) {
  DeviceSession device("yearbox-dialog");
  const ViewPicture first = RunAndShoot(device, {}, {});
  ASSERT_TRUE(first.shot.Valid());
  const auto runs = HeaderTextRuns(first);
  ASSERT_GE(runs.size(), 2u);
  const std::string tapYear = Tap(first, (runs.back().first + runs.back().second) / 2, 18);
  std::vector<std::string> lines = {tapYear, "DUMP open"};
  for (int i = 0; i < 4; ++i) lines.push_back("key backspace");
  // The second soft key leaves the dialog again, so that the last picture shows the month and not
  // the dialog over it.
  lines.insert(lines.end(), {"type 2031", "key softkey1", "DUMP dialog", "key softkey2"});
  const ViewPicture p = RunAndShoot(device, {}, lines);
  EXPECT_TRUE(YearBoxOpen(device.Dump("open"))) << "the year box is open";
  EXPECT_FALSE(YearBoxOpen(device.Dump("dialog"))) << "closed as Edit dates opened";
  // Control 1000 identifies the dialog. Without this check a soft key that opened nothing could go
  // unnoticed.
  EXPECT_TRUE(HasControl(device.Dump("dialog"), 1000)) << "Edit dates is open";
  EXPECT_FALSE(YearBoxOpen(device.Dump("end")));
  EXPECT_EQ(ShownInk(p, kLayout96), MonthInk(6, 31)) << "March 2031: " << InkText(ShownInk(p, kLayout96));
}

TEST_F(MonthViewTest, MonthMenuChoosesAMonthAndDismissingChangesNothing) {
  DeviceSession device("monthmenu");
  const ViewPicture first = RunAndShoot(device, {}, {});
  ASSERT_TRUE(first.shot.Valid());
  const auto runs = HeaderTextRuns(first);
  ASSERT_GE(runs.size(), 2u);
  const std::string tapMonth = Tap(first, (runs.front().first + runs.front().second) / 2, 18);

  std::vector<std::string> chooseJuly = {tapMonth};
  // The first press selects the first item, so seven presses reach the seventh, July.
  for (int i = 0; i < 7; ++i) chooseJuly.push_back("key down");
  chooseJuly.push_back("key enter");
  const ViewPicture july = RunAndShoot(device, {}, chooseJuly);
  EXPECT_EQ(ShownInk(july, kLayout96), MonthInk(3, 31)) << "July 2009: " << InkText(ShownInk(july, kLayout96));

  const ViewPicture dismissed = RunAndShoot(device, {}, {tapMonth, "key escape"});
  EXPECT_EQ(ShownInk(dismissed, kLayout96), MonthInk(0, 31)) << InkText(ShownInk(dismissed, kLayout96));
}

TEST_F(MonthViewTest, TodaysLineReturnsToTodaysMonthAndDayCellsDoNothing) {
  DeviceSession device("todayline");
  const ViewPicture first = RunAndShoot(device, {}, {});
  ASSERT_TRUE(first.shot.Valid());
  const RECT next = kLayout96.NextButton(), day = kLayout96.Cell(16);
  // Two steps forward lead to May, the day cell changes nothing, and (36, 171) lies on today's
  // line, which leads back to March.
  const ViewPicture p = RunAndShoot(device, {},
                                    {Tap(first, next.left + 5, next.top + 5), Tap(first, next.left + 5, next.top + 5),
                                     Tap(first, day.left + 5, day.top + 5), Tap(first, 36, 171)});
  EXPECT_EQ(ShownInk(p, kLayout96), MonthInk(0, 31)) << InkText(ShownInk(p, kLayout96));
  // The line is not tapped this time. The month must stay at April after taps on a day cell and on
  // the area below the panel, which shows that only today's line leads back.
  const ViewPicture moved = RunAndShoot(device, {}, {Tap(first, next.left + 5, next.top + 5), Tap(first, day.left + 5, day.top + 5), Tap(first, 120, 250)});
  EXPECT_EQ(ShownInk(moved, kLayout96), MonthInk(3, 30)) << "April 2009: " << InkText(ShownInk(moved, kLayout96));
}

// ---------------------------------------------------------------------------
// Languages

TEST_F(MonthViewTest, EachLanguageStartsAndAMissingLibraryEndsTheProgram) {
  struct Case {
    const char* language;
    bool expectChineseWeekdays;
  } cases[] = {{"0x0409", false}, {"0x0804", true}, {"0x0404", true}, {"0x0C04", false}};
  for (const Case& c : cases) {
    DeviceSession device(std::string("lang") + c.language);
    DeviceConfig config;
    config.language = c.language;
    const ViewPicture p = RunAndShoot(device, config, {});
    ASSERT_TRUE(p.shot.Valid()) << c.language;
    EXPECT_TRUE(RunsCalendar(device.Dump("end"))) << c.language;
    EXPECT_EQ(p.At(27, 100), BLACK) << c.language;
  }

  DeviceSession device("missinglibrary");
  // Has to come before Run, since the program is installed from this ROM copy at boot. Other
  // sessions keep their library.
  device.RemoveModule("CHT.dll");
  DeviceConfig config;
  config.language = "0x0404";
  // Run is called directly because RunAndShoot expects to find the view's origin, and here the
  // program ends without a view. The status is still 0, as it is that of `pocketpc` and not of the
  // calendar.
  EXPECT_EQ(device.Run(config, {"DUMP box", "key enter", "DUMP after"}), 0) << device.Output();
  // The message box (caption "Cyndrel") is up while the program waits on it;
  // the box paints its text itself, so the dump shows only its caption.
  EXPECT_TRUE(HasWindowText(device.Dump("box"), "Cyndrel")) << device.DumpText("box");
  EXPECT_TRUE(RunsCalendar(device.Dump("box")));
  const std::optional<Json> after = device.Dump("after");
  // The dump itself must exist, otherwise the next check would say nothing about whether the
  // program has ended.
  ASSERT_TRUE(after) << "no dump after the box was closed: " << device.DumpText("after");
  EXPECT_FALSE(RunsCalendar(after)) << device.DumpText("after");
}

}  // namespace
