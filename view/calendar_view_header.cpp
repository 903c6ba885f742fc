// The month header: the shaded band, the previous and next buttons with
// their arrows, and the month and year texts (also the tap targets that
// open the month menu and the year box).
#include "platform/api/scoped_select.h"
#include "view/calendar_names.h"
#include "view/calendar_view.h"
#include "view/month_header_text.h"
#include "view/shaded_band.h"

namespace {
constexpr COLORREF BAND_BASE = RGB(244, 197, 210);
constexpr int BAND_DARKENING = 50;
constexpr COLORREF HEADER_TEXT = RGB(255, 255, 255);
constexpr int MEASURE_WIDTH = 1000;
}  // namespace

void CCalendarView::DrawHeader(CDC* dc, int headerHeight) {
  const CalendarState& state = m_state;
  const UiLanguage language = Language();
  ViewLayout layout = CurrentLayout();
  // The caller's height replaces the computed one in this copy, so that whatever the layout
  // derives from it below agrees with the band.
  layout.headerHeight = headerHeight;
  const RECT band{layout.band.left, layout.band.top, layout.band.right, layout.band.top + headerHeight};

  FillShadedBand(*dc, band, BAND_BASE, BAND_DARKENING, true);

  // The stored rectangles are the ones drawn, so the tap targets match the visible buttons.
  m_rcPrev = layout.PrevButton();
  m_rcNext = layout.NextButton();
  CBrush buttonBrush(GetSysColor(COLOR_APPWORKSPACE));
  CPen buttonPen(PS_SOLID, state.g_borderWidth, GetSysColor(COLOR_BTNTEXT));
  ScopedSelectObject selectBrush(*dc, buttonBrush);
  ScopedSelectObject selectPen(*dc, buttonPen);
  dc->Rectangle(&m_rcPrev);
  dc->Rectangle(&m_rcNext);
  // Each arrow is built from vertical lines, one column per step, drawn with the button pen
  // selected above.
  for (int i = 0; i < layout.arrowSize; ++i) {
    for (bool right : {false, true}) {
      const ArrowColumn a =
          ArrowGlyphColumn(right ? m_rcNext : m_rcPrev, layout.buttonWidth, layout.arrowSize, i, right);
      dc->MoveTo(a.x, a.top);
      // LineTo leaves out its end point, so 1 is added: a column from 10 to 14 needs a line to 15
      // to include row 14.
      dc->LineTo(a.x, a.bottom + 1);
    }
  }

  ScopedSelectObject selectFont(*dc, SafeHandleOf(state.m_fonts.textBold));
  const COLORREF oldColour = dc->SetTextColor(HEADER_TEXT);
  // Opaque text would cut plain boxes out of the shaded band.
  dc->SetBkMode(TRANSPARENT);

  const PackedDate month = DisplayedMonth();
  const MonthHeaderTexts texts = MakeMonthHeaderTexts(PackedYear(month), PackedMonth(month), language.codePage,
                                                      state.m_options.GregorianYears(), CalendarChars(language));

  const int lineHeight = state.m_fonts.lineHeight;
  const int ty = layout.HeaderTextTop(lineHeight);
  // Only a starting size for measuring; DT_CALCRECT sets the right edge to the text's real width
  // without drawing.
  RECT yearRect{0, ty, MEASURE_WIDTH, ty + lineHeight};
  RECT monthRect = yearRect;
  dc->DrawText(texts.year.c_str(), -1, &yearRect, DT_CALCRECT | DT_SINGLELINE);
  dc->DrawText(texts.month.c_str(), -1, &monthRect, DT_CALCRECT | DT_SINGLELINE);
  const int yearWidth = yearRect.right - yearRect.left, monthWidth = monthRect.right - monthRect.left;
  const HeaderPlacement place = PlaceHeaderTexts(band.left, band.right, monthWidth, yearWidth, layout.monthYearGap,
                                                 HeaderOrderFor(language.codePage, state.m_localePrefs.dateOrder));
  // The measured widths are kept and only the left edges move, so each rectangle fits its text
  // exactly.
  yearRect.left = place.yearLeft;
  yearRect.right = place.yearLeft + yearWidth;
  monthRect.left = place.monthLeft;
  monthRect.right = place.monthLeft + monthWidth;
  dc->DrawText(texts.year.c_str(), -1, &yearRect, DT_SINGLELINE);
  dc->DrawText(texts.month.c_str(), -1, &monthRect, DT_SINGLELINE);
  // OpenYearBox also places the edit box around this rectangle, so it depends on a header having
  // been painted.
  m_rcYear = yearRect;
  m_rcMonth = monthRect;

  dc->SetTextColor(oldColour);
}
