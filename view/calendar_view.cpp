/*
 * Paints the month view from the shared state and sets up and tears down its window. OnPaint
 * computes a fresh layout, then draws from back to front: background, panel, header, weekday
 * names, day cells, today's line and, in portrait, the statistics. The days are classified into
 * m_grid first, and DrawCells then reads the flags from there. Painting also records the
 * rectangles that the tap handlers test, so taps are matched against what was last drawn.
 */
#include "view/calendar_view.h"

#include <string>

#include "lang/resource_ids.h"
#include "model/show_message.h"
#include "model/weekday.h"
#include "platform/api/kernel.h"
#include "platform/api/scoped_select.h"
#include "view/calendar_names.h"
#include "view/month_header_text.h"
#include "view/shaded_band.h"

namespace {

constexpr COLORREF VIEW_BACKGROUND = RGB(197, 228, 227);
constexpr COLORREF PANEL_COLOUR = RGB(255, 241, 230);
constexpr COLORREF DISC_COLOUR = RGB(255, 100, 100);
constexpr COLORREF WEEKDAY_TEXT = RGB(135, 57, 3);
constexpr COLORREF OTHER_MONTH_TEXT = RGB(160, 160, 160);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF SHADE_FERTILE_COLOUR = RGB(255, 190, 190);
constexpr COLORREF SHADE_INFERTILE_COLOUR = RGB(220, 255, 220);

// DT_VCENTER takes effect only together with DT_SINGLELINE.
constexpr UINT CENTRED_LINE = DT_CENTER | DT_VCENTER | DT_SINGLELINE;   // 0x25
constexpr UINT MEASURE_LINE = DT_CALCRECT | DT_SINGLELINE;              // 0x420
constexpr UINT LEFT_LINE = DT_VCENTER | DT_SINGLELINE;                  // 0x24

constexpr int TEXT_CAPACITY = 520;     // the program's scratch text buffers
constexpr int FORMAT_CAPACITY = 50;    // formats of the view are read with 49 characters at most

// Three characters a day from Sunday, without separators: weekday d starts at 3 * d, so 2 gives
// "Tue" at offset 6.
constexpr const WCHAR* ENGLISH_WEEKDAY_SIGNS = u"SunMonTueWedThuFriSat";

std::u16string LoadFormat(const UiLanguage& language, UINT id) { return language.Text(id, FORMAT_CAPACITY); }

// Fills the part of paint outside hole (up to four bands: above, below, left
// and right of it), leaving colour as the background colour as a fill of the
// whole of paint would.
void FillAround(CDC& dc, const RECT& paint, const RECT& hole, COLORREF colour) {
  dc.SetBkColor(colour);
  RECT inside;
  if (!IntersectRect(&inside, &paint, &hole)) {
    dc.FillSolidRect(&paint, colour);
    return;
  }
  // The upper and lower bands take the full width and the side bands only the height between them,
  // so none overlap. For paint 0,0,100,100 and hole 20,30,80,70 they are 0,0,100,30, then
  // 0,70,100,100, then 0,30,20,70 and 80,30,100,70. A hole that reaches an edge of paint leaves an
  // empty band there, which is skipped.
  const RECT bands[4] = {{paint.left, paint.top, paint.right, inside.top},
                         {paint.left, inside.bottom, paint.right, paint.bottom},
                         {paint.left, inside.top, inside.left, inside.bottom},
                         {inside.right, inside.top, paint.right, inside.bottom}};
  for (const RECT& band : bands)
    if (!IsRectEmpty(&band)) dc.FillSolidRect(&band, colour);
}

}  // namespace

// WM_CANCELMODE also serves the view itself: OnLButtonDown posts it to close the year box.
const afx::MessageMap<CCalendarView> CCalendarView::messageMap{
    &CWnd::messageMap,
    {
        afx::Message<WM_PAINT>(&CCalendarView::OnPaint),
        afx::Message<WM_CREATE>(&CCalendarView::OnCreate),
        afx::Message<WM_LBUTTONUP>(&CCalendarView::OnLButtonUp),
        afx::Message<WM_LBUTTONDOWN>(&CCalendarView::OnLButtonDown),
        afx::Message<WM_CANCELMODE>(&CCalendarView::OnCancelMode),
    }};

CCalendarView::CCalendarView(CalendarState& state) : m_state(state) {}

// The handle checks skip a control without a window, as when the view is destroyed before OnCreate
// has made them.
CCalendarView::~CCalendarView() {
  m_grid.RemoveAll();
  if (m_spinYear.GetSafeHwnd() != nullptr) m_spinYear.DestroyWindow();
  if (m_editYear.GetSafeHwnd() != nullptr) m_editYear.DestroyWindow();
}

BOOL CCalendarView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CWnd::PreCreateWindow(cs)) return FALSE;
  cs.style &= ~WS_BORDER;
  // With CS_DBLCLKS the second press of a quick double tap arrives as a double-click message, not
  // as WM_LBUTTONDOWN. Its release is still WM_LBUTTONUP, so quick taps on an arrow button each
  // step a month.
  cs.lpszClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                                     reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1)), nullptr);
  return TRUE;
}

// Depends on the screen's metrics and not on the window's size. It is computed anew at each call,
// so OnPaint and DrawHeader start from the same figures.
ViewLayout CCalendarView::CurrentLayout() const {
  return ViewLayout::Compute(ViewMetrics{m_state.g_logPixelsX, m_state.g_logPixelsY, m_state.g_borderWidth,
                                         GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

void CCalendarView::OnPaint() {
  {
    // Messages met while painting (the clock out of range) wait for the
    // paint's end; see model/show_message.h.
    ScopedMessageDeferral deferral;
    // Declared after the deferral and therefore destroyed before it, so the paint is over by the
    // time the deferral ends. The same reverse order lets the scoped selections below go before
    // the pens and brushes they refer to.
    CPaintDC dc(this);
    const CalendarState& state = m_state;
    const UiLanguage language = Language();
    const ViewLayout layout = CurrentLayout();

    CBrush discBrush(DISC_COLOUR);
    CPen discPen(PS_SOLID, state.g_borderWidth, DISC_COLOUR);
    CPen blackPen(PS_SOLID, state.g_borderWidth, BLACK);

    // Each pixel once: the background around the panel, then the panel,
    // whose Rectangle with a solid brush covers its whole box.
    FillAround(dc, dc.m_ps.rcPaint, layout.frame, VIEW_BACKGROUND);

    m_rcFrame = layout.frame;
    CBrush panelBrush(PANEL_COLOUR);
    // Stays selected after the panel is drawn, because the separator under the weekday names uses
    // this pen too. The panel brush is needed for the rectangle alone.
    ScopedSelectObject selectPen(dc, blackPen);
    {
      ScopedSelectObject selectBrush(dc, panelBrush);
      dc.Rectangle(&m_rcFrame);
    }

    // Must come before the other texts: it leaves the background mode transparent, without which
    // each text would paint an opaque box over the panel or the shading.
    DrawHeader(&dc, layout.headerHeight);

    // Weekday names.
    dc.SetTextColor(WEEKDAY_TEXT);
    ScopedSelectObject selectFont(dc, SafeHandleOf(state.m_fonts.heading));
    for (int c = 0; c < 7; ++c) {
      // Here d counts from 0 for Sunday whatever the first column is, as both the English signs
      // and the name indexes from 31 expect.
      const int d = WeekdayOfColumn(c, state.m_localePrefs.firstDayOfWeek);
      RECT cell = layout.WeekdayCell(c);
      if (language.codePage == CODE_PAGE_WESTERN)
        dc.DrawText(ENGLISH_WEEKDAY_SIGNS + 3 * d, 3, &cell, CENTRED_LINE);
      else
        dc.DrawText(CalendarName(language, 31 + d).c_str(), -1, &cell, CENTRED_LINE);
    }

    // Separator under the names, its end point left out.
    dc.MoveTo(layout.gridLeft, layout.SeparatorY());
    dc.LineTo(layout.SeparatorEndX(), layout.SeparatorY());

    PackedDate todayDate = 0;
    // The day number and the packed date come from one call, so the grid's mark and today's line
    // refer to the same day.
    const DayNumber today = TodayDayNumber(&todayDate);
    const PackedDate month = DisplayedMonth();
    // The day number of the top left cell. DrawCells must get the same value the grid is built
    // with, since it takes cell k to be day firstDay + k.
    const int firstDay = FirstGridDay(state.m_displayMonth, WeekdayOf(PackedMonth(month), 1, PackedYear(month)),
                                      state.m_localePrefs.firstDayOfWeek);
    // Rebuilt at every paint, so a change to the history, the options or the shown month needs no
    // more than a repaint to appear.
    BuildMonthGrid(m_grid, firstDay,
                   CycleState{state.g_cycleHistory, state.m_stats, state.m_options, state.m_displayMonth, today});

    // This font also serves today's line; the statistics switch to the plain one.
    dc.SelectObject(state.m_fonts.textBold);
    DrawCells(&dc, layout, firstDay, &discBrush, &discPen);

    dc.SetTextColor(BLACK);
    DrawTodayLine(&dc, layout, today, todayDate);

    if (!layout.landscape) {
      dc.SelectObject(state.m_fonts.text);
      DrawStatistics(&dc, layout);
    }
  }
  // The paint has ended: now a message may open its box.
  ShowDeferredMessages();
}

// Each cell is drawn in layers: shading, disc, number, then today's frame. The order matters,
// because the shading is a solid fill that would cover anything drawn earlier.
void CCalendarView::DrawCells(CDC* dc, const ViewLayout& layout, int firstDay, CBrush* discBrush, CPen* discPen) {
  const CycleHistory& history = m_state.g_cycleHistory;
  const int shading = m_state.m_options.Shading();
  const bool circles = m_state.m_options.StartCircles();
  const bool haveHistory = history.GetSize() > 0;
  const int firstStart = haveHistory ? history[0] : 0;
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));

  for (int k = 0; k < MonthGridCells; ++k) {
    if (!m_grid.IsValidIndex(k)) break;
    const DayFlags flags = m_grid[k];
    const int day = firstDay + k;
    RECT cell = layout.Cell(k);

    const bool fertile = (flags & (DAY_FERTILE | DAY_PREDICTED_FERTILE)) != 0;
    // The limit at the first recorded start matters most for infertile shading, which would
    // otherwise colour every unflagged day before the records begin. With a first start on day
    // 1000, day 999 stays plain and day 1000 can be shaded.
    const bool shaded = ((shading == SHADE_FERTILE && fertile) || (shading == SHADE_INFERTILE && !fertile)) &&
                        haveHistory && day >= firstStart;
    if (shaded) {
      RECT r = ShadingRect(cell, layout.border);
      dc->FillSolidRect(&r, shading == SHADE_FERTILE ? SHADE_FERTILE_COLOUR : SHADE_INFERTILE_COLOUR);
    }

    if (circles && (flags & (DAY_PERIOD_START | DAY_PREDICTED_START))) {
      ScopedSelectObject selectBrush(*dc, SafeHandleOf(discBrush));
      // The pen has the brush's colour, so the disc shows no outline.
      ScopedSelectObject selectPen(*dc, SafeHandleOf(discPen));
      RECT disc = DiscRect(cell, layout.discRadius);
      dc->Ellipse(&disc);
    }

    // Cells beyond the day range (January 1904's first row, December 2031's
    // last rows) still show their true day of the month.
    WCHAR number[8] = {};
    StringCchPrintf(number, 8, u"%d", CivilDateOfDay(day).day);
    dc->SetTextColor((flags & DAY_OTHER_MONTH) ? OTHER_MONTH_TEXT : BLACK);
    dc->DrawText(number, -1, &cell, CENTRED_LINE);

    if (flags & DAY_TODAY) {
      DrawFrameWithBrush(*dc, cell, black);
      // A second frame one pixel further in makes the border two pixels thick while staying inside
      // the cell.
      const RECT inner{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
      DrawFrameWithBrush(*dc, inner, black);
    }
  }
}

void CCalendarView::DrawTodayLine(CDC* dc, const ViewLayout& layout, DayNumber today, PackedDate todayDate) {
  const UiLanguage language = Language();
  WCHAR date[TEXT_CAPACITY] = {};
  if (language.codePage == CODE_PAGE_TRADITIONAL_CHINESE && !m_state.m_options.GregorianYears()) {
    // The era year, joined by the separator's first character (none when it is empty).
    const WCHAR sep = m_state.m_localePrefs.dateSeparator[0];
    // A count of 0 gives an empty string, so no null character gets into the date. With "/" as
    // separator, 7 May 2024 becomes 113/5/7.
    const std::u16string s(sep != 0 ? 1 : 0, sep);
    StringCchPrintf(date, TEXT_CAPACITY, u"%d%s%d%s%d", EraYearOf(PackedYear(todayDate)), s.c_str(),
                    PackedMonth(todayDate), s.c_str(), PackedDay(todayDate));
  } else {
    FormatDateText(m_state.m_localePrefs, today, date, TEXT_CAPACITY);
  }
  const int weekday = WeekdayOf(PackedMonth(todayDate), PackedDay(todayDate), PackedYear(todayDate));
  // Turns a Sunday-based weekday into a name index that starts at Monday: Sunday 0 gives 30,
  // Monday 1 gives 24.
  const std::u16string weekdayName = CalendarName(language, 24 + (weekday + 6) % 7);

  WCHAR line[TEXT_CAPACITY] = {};
  // The format in each language must take two strings, the date first and the weekday second.
  StringCchPrintf(line, TEXT_CAPACITY, LoadFormat(language, IDS_TODAY_LINE).c_str(), date, weekdayName.c_str());

  RECT r = layout.TodayLineArea();
  const LONG limit = r.right;
  // Measuring shrinks r to the text's own size, or widens it beyond the area for a long text,
  // hence the limit below.
  dc->DrawText(line, -1, &r, MEASURE_LINE);
  if (r.right > limit) r.right = limit;
  dc->DrawText(line, -1, &r, LEFT_LINE);
  // Only the text itself is the tap target, not the rest of the row.
  m_rcToday = r;
}

void CCalendarView::DrawStatistics(CDC* dc, const ViewLayout& layout) {
  const CycleStats& stats = m_state.m_stats;
  const UiLanguage language = Language();
  RECT r = layout.StatisticsArea();
  // One and a tenth line heights, rounded to the nearest pixel: 16 gives 17.6 and so 18.
  const int step = static_cast<int>(m_state.m_fonts.lineHeight * 1.1 + 0.5);
  WCHAR line[TEXT_CAPACITY] = {};
  // Draws whatever line holds at the time and moves down one row, so each text must be formatted
  // before the call.
  auto draw = [&] {
    dc->DrawText(line, -1, &r, DT_SINGLELINE);
    r.top += step;
  };
  StringCchPrintf(line, TEXT_CAPACITY, LoadFormat(language, IDS_LONGEST_CYCLE).c_str(), stats.longest);
  draw();
  StringCchPrintf(line, TEXT_CAPACITY, LoadFormat(language, IDS_SHORTEST_CYCLE).c_str(), stats.shortest);
  draw();
  StringCchPrintf(line, TEXT_CAPACITY, LoadFormat(language, IDS_AVERAGE_CYCLE).c_str(), stats.average);
  draw();
  if (stats.longest != 0) {
    // Counting from day 0 gives offsets from the period's start; adding 1 makes the start itself
    // day 1, so an offset of 7 is shown as day 8.
    const int first = FirstFertileDay(0, m_state.m_options, stats) + 1;
    const int last = LastFertileDay(0, m_state.m_options, stats) + 1;
    // The suffixes are empty outside code page 1252, but the format must still take all four
    // arguments in this order.
    StringCchPrintf(line, TEXT_CAPACITY, LoadFormat(language, IDS_FERTILE_DAYS).c_str(), first,
                    OrdinalSuffix(first, language.codePage), last, OrdinalSuffix(last, language.codePage));
    draw();
  }
}
