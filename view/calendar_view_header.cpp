// The month header: the shaded band, the previous and next buttons with
// their arrows, and the month and year texts (also the tap targets that
// open the month menu and the year box).
#include "app/calendar_app.h"
#include "app/language_resources.h"
#include "app/locale_prefs.h"
#include "app/screen_metrics.h"
#include "lang/resource_ids.h"
#include "platform/api/scoped_select.h"
#include "view/calendar_view.h"
#include "view/month_header_text.h"
#include "view/shaded_band.h"

namespace {
constexpr COLORREF BAND_BASE = RGB(244, 197, 210);
constexpr int BAND_DARKENING = 50;
constexpr COLORREF HEADER_TEXT = RGB(255, 255, 255);
constexpr int CHARS_CAPACITY = 64;   // string 161 is read with 63 characters at most
// Only a starting width: measuring a single line replaces the right edge, so longer texts are not
// cut.
constexpr int MEASURE_WIDTH = 1000;
}  // namespace

void CCalendarView::DrawHeader(CDC* dc, int headerHeight) {
  const CCalendarApp& app = CalendarApp();
  ViewLayout layout = CurrentLayout();
  // The caller's height replaces the layout's own before any position is asked for, so that the
  // band and the layout work with one value.
  layout.headerHeight = headerHeight;
  const RECT band{layout.band.left, layout.band.top, layout.band.right, layout.band.top + headerHeight};

  FillShadedBand(*dc, band, BAND_BASE, BAND_DARKENING, true);

  // Stored before drawing, because the frames and the arrows below are built from these members,
  // which also serve as tap targets.
  m_rcPrev = layout.PrevButton();
  m_rcNext = layout.NextButton();
  CBrush buttonBrush(GetSysColor(COLOR_APPWORKSPACE));
  CPen buttonPen(PS_SOLID, g_borderWidth, GetSysColor(COLOR_BTNTEXT));
  ScopedSelectObject selectBrush(*dc, buttonBrush);
  ScopedSelectObject selectPen(*dc, buttonPen);
  dc->Rectangle(&m_rcPrev);
  dc->Rectangle(&m_rcNext);
  // Each pass draws one vertical column of both arrows, the left one first.
  for (int i = 0; i < layout.arrowSize; ++i) {
    for (bool right : {false, true}) {
      const ArrowColumn a =
          ArrowGlyphColumn(right ? m_rcNext : m_rcPrev, layout.buttonWidth, layout.arrowSize, i, right);
      dc->MoveTo(a.x, a.top);
      // LineTo leaves out its end point, and a.bottom belongs to the column: from 5 to 9 the line
      // must aim at 10.
      dc->LineTo(a.x, a.bottom + 1);
    }
  }

  // Must be selected before the texts are measured, or their widths would belong to another font.
  ScopedSelectObject selectFont(*dc, SafeHandleOf(app.m_fontTextBold));
  const COLORREF oldColour = dc->SetTextColor(HEADER_TEXT);
  dc->SetBkMode(TRANSPARENT);

  PackedDate month = 0;
  PackedDateFromDayNumber(app.m_displayMonth, month);
  WCHAR chars[CHARS_CAPACITY] = {};
  int length = 0;
  // The Western texts need no characters from the library. Without a library length stays 0, and
  // the texts are made from an empty view.
  if (UiCodePage() != CODE_PAGE_WESTERN && g_resourceLibrary != nullptr)
    length = LoadString(g_resourceLibrary, IDS_CALENDAR_CHARS, chars, CHARS_CAPACITY);
  // The length is held at 0 or above because a negative value would turn into a huge unsigned size
  // for the view.
  const MonthHeaderTexts texts =
      MakeMonthHeaderTexts(PackedYear(month), PackedMonth(month), UiCodePage(),
                           (app.m_options & OPT_GREGORIAN_YEARS) != 0, std::u16string_view(chars, length > 0 ? length : 0));

  const int ty = layout.HeaderTextTop(app.m_lineHeight);
  RECT yearRect{0, ty, MEASURE_WIDTH, ty + app.m_lineHeight};
  RECT monthRect = yearRect;
  // Both texts are measured before either is drawn, since centring the pair needs both widths.
  // Only left and right are then moved; top and bottom stay as measured.
  dc->DrawText(texts.year.c_str(), -1, &yearRect, DT_CALCRECT | DT_SINGLELINE);
  dc->DrawText(texts.month.c_str(), -1, &monthRect, DT_CALCRECT | DT_SINGLELINE);
  const int yearWidth = yearRect.right - yearRect.left, monthWidth = monthRect.right - monthRect.left;
  const HeaderPlacement place = PlaceHeaderTexts(band.left, band.right, monthWidth, yearWidth, layout.monthYearGap,
                                                 HeaderOrderFor(UiCodePage(), g_localePrefs.dateOrder));
  yearRect.left = place.yearLeft;
  yearRect.right = place.yearLeft + yearWidth;
  monthRect.left = place.monthLeft;
  monthRect.right = place.monthLeft + monthWidth;
  dc->DrawText(texts.year.c_str(), -1, &yearRect, DT_SINGLELINE);
  dc->DrawText(texts.month.c_str(), -1, &monthRect, DT_SINGLELINE);
  // The tap targets are exactly the text boxes, so they change with the month, the language and
  // the font.
  m_rcYear = yearRect;
  m_rcMonth = monthRect;

  dc->SetTextColor(oldColour);
}
