// Text: metrics, extents, DrawText layout rules, clipping and backgrounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gdi_test_support.h"
#include "platform/kernel/device_settings.h"

namespace {

using gdi_test::Canvas;

// Checks font metrics, text extents, DrawText layout and ExtTextOut fills, mostly by comparing one
// GDI result with another instead of with fixed pixel counts. MakeFont builds a font, TextCanvas
// keeps it selected while a test runs, and Extent gives the widths that DrawText's rectangles have
// to match. Layout tests pass DT_CALCRECT and read the rectangle back; drawing tests look at the
// canvas's pixels. DT_CALCRECT overwrites the rectangle it is given, so a new measurement starts
// from a new RECT.
HFONT MakeFont(LONG height, LONG weight = FW_NORMAL, const char16_t* face = u"MS Shell Dlg") {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirect(&lf);
}

// A canvas with a font selected for the lifetime of the test.
class TextCanvas : public Canvas {
 public:
  // The canvas takes over the font, so callers pass MakeFont's result straight in and never delete
  // it. The base class is built first, which is why dc() can be used here.
  explicit TextCanvas(HFONT font, int width = 120, int height = 60) : Canvas(width, height), font_(font) {
    old_ = SelectObject(dc(), font);
  }
  // The old object goes back before the font is deleted, because a font must not be deleted while
  // a dc has it selected. This body runs before the base destructor, so the dc still exists.
  ~TextCanvas() {
    SelectObject(dc(), old_);
    DeleteObject(font_);
  }

 private:
  HFONT font_;
  HGDIOBJ old_;
};

// A length of -1 measures up to the terminating zero. A failed call is reported with EXPECT, as
// gtest's ASSERT macros cannot be used in a function that returns a value.
SIZE Extent(HDC dc, const char16_t* text) {
  SIZE s;
  EXPECT_TRUE(GetTextExtentPoint32(dc, text, -1, &s));
  return s;
}

TEST(GdiTextMetrics, NinePointFontHasASensibleLineHeight) {
  // A negative height asks for the em without internal leading: 9 points at 96 dpi are 9 * 96 / 72
  // = 12 pixels.
  TextCanvas canvas(MakeFont(-12));
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
  EXPECT_GE(tm.tmHeight, 13);
  EXPECT_LE(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  // The cell is the em plus the internal leading, so a cell of 15 would have to report a leading
  // of 3.
  EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 12);
  EXPECT_GE(tm.tmExternalLeading, 0);
  EXPECT_GT(tm.tmAveCharWidth, 3);
  EXPECT_LT(tm.tmAveCharWidth, 10);
  EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
  EXPECT_EQ(tm.tmWeight, FW_NORMAL);
  EXPECT_GT(tm.tmAscent, tm.tmDescent);
}

TEST(GdiTextMetrics, PositiveHeightIsTheCellHeight) {
  // With a positive height, ascent and descent together must fill the cell to the pixel. Rounding
  // the two separately could miss by one, hence several sizes, odd ones included.
  for (LONG cell : {10, 14, 15, 20, 33}) {
    TextCanvas canvas(MakeFont(cell));
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, cell);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, cell);
    EXPECT_LT(tm.tmHeight - tm.tmInternalLeading, cell) << "the em is smaller than the cell";
  }
}

TEST(GdiTextMetrics, DefaultHeightAndSystemFontFollowTheDpi) {
  device::Settings& s = device::CurrentSettings();
  const int saved = s.dpiY;
  // Written before the canvas and the font are made, so that both are sized at the new dpi. The
  // settings are shared, and the last line of the test puts the old value back.
  s.dpiY = 192;
  Canvas canvas;
  TEXTMETRIC system;
  ASSERT_TRUE(GetTextMetrics(canvas.dc(), &system));
  // No font was selected, so this is the one a dc starts with. Its em of 24 is 12 pixels at 96
  // dpi, doubled for 192.
  EXPECT_EQ(system.tmHeight - system.tmInternalLeading, 24);
  // Height 0 asks for the default size, which has to come out as high as the system font.
  HFONT zero = MakeFont(0);
  SelectObject(canvas.dc(), zero);
  TEXTMETRIC byDefault;
  ASSERT_TRUE(GetTextMetrics(canvas.dc(), &byDefault));
  EXPECT_EQ(byDefault.tmHeight, system.tmHeight);
  // This is a plain Canvas, which does not look after the font, so the test deselects it itself
  // before deleting it.
  SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(zero);
  s.dpiY = saved;
}

TEST(GdiTextExtent, GrowsWithTextAndBoldIsWider) {
  TextCanvas normal(MakeFont(-12));
  TextCanvas bold(MakeFont(-12, FW_BOLD));
  SIZE a = Extent(normal.dc(), u"March 2009");
  SIZE b = Extent(bold.dc(), u"March 2009");
  EXPECT_GT(a.cx, 40);
  EXPECT_GT(b.cx, a.cx);
  EXPECT_GT(Extent(normal.dc(), u"March 20099").cx, a.cx);
  EXPECT_EQ(Extent(normal.dc(), u"").cx, 0);
  TEXTMETRIC tm;
  GetTextMetrics(normal.dc(), &tm);
  // The extent's height is the line height of the font, whichever letters the text has.
  EXPECT_EQ(a.cy, tm.tmHeight);
}

TEST(GdiTextExtent, ChineseCharactersComeFromAFallbackFace) {
  TextCanvas canvas(MakeFont(-12));
  SIZE one = Extent(canvas.dc(), u"\u6708");       // 月
  SIZE two = Extent(canvas.dc(), u"\u5e74\u6708");  // 年月
  EXPECT_GE(one.cx, 8);
  EXPECT_GT(two.cx, one.cx);
  ASSERT_TRUE(TextOut(canvas.dc(), 2, 2, u"\u6708", 1));
  // A width alone could also come from a blank glyph, so the pixels are counted too.
  EXPECT_GT(canvas.CountNonWhite(), 10) << "the glyph has ink";
}

TEST(GdiTextExtent, ExtentExReportsFitAndPartialWidths) {
  TextCanvas canvas(MakeFont(-12));
  SIZE whole = Extent(canvas.dc(), u"abcd");
  SIZE ab = Extent(canvas.dc(), u"ab");
  int fit = -1;
  int dx[4] = {};
  SIZE s;
  // The limit is exactly the width of "ab", so this also shows that a character ending right at
  // the limit still fits.
  ASSERT_TRUE(GetTextExtentExPoint(canvas.dc(), u"abcd", 4, ab.cx, &fit, dx, &s));
  EXPECT_EQ(fit, 2);
  // The entries are running totals from the start of the text: dx[1] covers "ab" and dx[3] all of
  // "abcd".
  EXPECT_EQ(dx[1], ab.cx);
  EXPECT_EQ(dx[3], whole.cx);
  // The size is that of the whole string, not only of the part that fits.
  EXPECT_EQ(s.cx, whole.cx);
}

TEST(GdiDrawText, CalcRectMeasuresWithoutDrawing) {
  TextCanvas canvas(MakeFont(-12, FW_BOLD));
  // Starts at y = 5 and far wider than the text, to show that left and top stay put while right
  // and bottom are pulled in to the text.
  RECT r{0, 5, 1000, 5 + 14};
  int height = DrawText(canvas.dc(), u"September", -1, &r, DT_CALCRECT | DT_SINGLELINE);
  SIZE s = Extent(canvas.dc(), u"September");
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, s.cx);
  EXPECT_EQ(r.bottom, 5 + s.cy);
  EXPECT_EQ(height, s.cy);
  EXPECT_EQ(canvas.CountNonWhite(), 0);
}

// One '&' disappears, a pair shows as one, and DT_NOPREFIX keeps both. GetTextExtentPoint32 knows
// nothing of prefixes, so the extent of the text in "shown" is the width DrawText has to arrive
// at.
TEST(GdiDrawText, PrefixAmpersandsFollowTheRule) {
  TextCanvas canvas(MakeFont(-12));
  struct Case {
    const char16_t* text;
    UINT format;
    const char16_t* shown;
  } cases[] = {
      {u"&File", 0, u"File"},
      {u"A&&B", 0, u"A&B"},
      {u"A&&B", DT_NOPREFIX, u"A&&B"},
      {u"&File", DT_NOPREFIX, u"&File"},
      {u"Tail&", 0, u"Tail"},
  };
  for (const Case& c : cases) {
    // With left at 0, the right edge that comes back is the width itself.
    RECT r{0, 0, 500, 0};
    DrawText(canvas.dc(), c.text, -1, &r, c.format | DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.right, Extent(canvas.dc(), c.shown).cx) << static_cast<int>(c.text[0]);
  }
}

TEST(GdiDrawText, PrefixedCharacterIsUnderlined) {
  TextCanvas plain(MakeFont(-12));
  TextCanvas prefixed(MakeFont(-12));
  for (Canvas* c : {static_cast<Canvas*>(&plain), static_cast<Canvas*>(&prefixed)}) SetBkMode(c->dc(), TRANSPARENT);
  RECT r{0, 0, 100, 30};
  DrawText(plain.dc(), u"File", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  DrawText(prefixed.dc(), u"&File", -1, &r, DT_SINGLELINE);
  // The pictures differ only by a line under the F: the '&' takes no room.
  const int fWidth = Extent(plain.dc(), u"F").cx;
  int added = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (plain.At(x, y) == prefixed.At(x, y)) continue;
      EXPECT_LT(x, fWidth) << x << "," << y;
      // Where the pictures differ, the plain one must be blank. This also catches letters that
      // have shifted, since their old ink would then differ as well.
      EXPECT_TRUE(plain.IsWhite(x, y)) << "the line is added ink, under the letter";
      ++added;
    }
  }
  // One column may be missing: an F 7 pixels wide needs at least 6 added pixels.
  EXPECT_GE(added, fWidth - 1);
}

TEST(GdiDrawText, EndEllipsisKeepsTheLineInsideTheBox) {
  TextCanvas canvas(MakeFont(-12));
  SIZE whole = Extent(canvas.dc(), u"Wednesday afternoon");
  RECT r{0, 0, whole.cx / 2, 20};
  DrawText(canvas.dc(), u"Wednesday afternoon", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(r.right, whole.cx / 2);
  // Wider than the dots alone, so some of the text was kept in front of them.
  EXPECT_GT(r.right, Extent(canvas.dc(), u"...").cx);
  RECT roomy{0, 0, 500, 20};
  DrawText(canvas.dc(), u"Wednesday afternoon", -1, &roomy, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_EQ(roomy.right, whole.cx) << "text that fits is not cut";
}

TEST(GdiDrawText, WordBreakWrapsAtSpacesAndCountsLines) {
  TextCanvas canvas(MakeFont(-12));
  TEXTMETRIC tm;
  GetTextMetrics(canvas.dc(), &tm);
  SIZE word = Extent(canvas.dc(), u"alpha beta");
  // Two pixels of slack let "alpha beta" fit while "gamma" has to go to the next line.
  RECT r{0, 0, word.cx + 2, 0};
  int height = DrawText(canvas.dc(), u"alpha beta gamma delta", -1, &r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GE(height, 2 * tm.tmHeight);
  EXPECT_EQ(r.bottom, height);
  EXPECT_LE(r.right, word.cx + 2) << "no wrapped line is wider than the box";
  RECT lines{0, 0, 500, 0};
  // "\r\n" counts as one break, not two, so the text has three lines.
  EXPECT_EQ(DrawText(canvas.dc(), u"one\ntwo\r\nthree", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
  RECT single{0, 0, 500, 0};
  // DT_SINGLELINE does not break at the newline, so the height stays at one line.
  EXPECT_EQ(DrawText(canvas.dc(), u"one\ntwo", -1, &single, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
}

// Where DT_WORDBREAK ends lines: each case gives the text, the text whose
// width the box has, and the lines expected.
struct LineBreakCase {
  const char* name;
  const char16_t* text;
  // The box is measured from a text and not given in pixels, so a case does not depend on the
  // font's exact widths.
  const char16_t* boxAsWideAs;
  std::vector<std::u16string> lines;
};

// In the full stop case the box holds three ideographs, but the fourth character may not begin a
// line, so the third moves down with it and the lines have 2, 3 and 1 characters. In the bracket
// case the bracket would fit, yet may not end a line. The date moves down whole instead of
// breaking at a hyphen; only when it is wider than the box itself is it cut, "2031-1" and "2-31".
const LineBreakCase kLineBreakCases[] = {
    {"between ideographs", u"\u4e00\u4e8c\u4e09\u56db\u4e94\u516d", u"\u4e00\u4e8c\u4e09\u56db",
     {u"\u4e00\u4e8c\u4e09\u56db", u"\u4e94\u516d"}},
    {"never before a full stop", u"\u4e00\u4e8c\u4e09\u3002\u56db\u4e94", u"\u4e00\u4e8c\u4e09",
     {u"\u4e00\u4e8c", u"\u4e09\u3002\u56db", u"\u4e94"}},
    {"never before a comma", u"\u4f60\u597d\uff0c\u4e16\u754c", u"\u4f60\u597d",
     {u"\u4f60", u"\u597d\uff0c", u"\u4e16\u754c"}},
    {"never after an opening bracket", u"\u4e00\u4e8c\u300c\u4e09\u300d", u"\u4e00\u4e8c\u300c",
     {u"\u4e00\u4e8c", u"\u300c\u4e09\u300d"}},
    {"Latin word beside ideographs", u"Pelda\u7684\u65e5\u671f", u"Pelda\u7684",
     {u"Pelda\u7684", u"\u65e5\u671f"}},
    {"a date inside Chinese stays whole", u"\u65e5\u671f 2031-12-31 \u8d85\u51fa", u"\u65e5\u671f 2031-12",
     {u"\u65e5\u671f", u"2031-12-31", u"\u8d85\u51fa"}},
    {"Latin text at spaces", u"alpha beta gamma", u"alpha beta", {u"alpha beta", u"gamma"}},
    {"spaces at a break are dropped", u"alpha    beta", u"alpha", {u"alpha", u"beta"}},
    {"a number wider than the box is cut where the box ends", u"2031-12-31 ok", u"2031-1", {u"2031-1", u"2-31", u"ok"}},
};

TEST(GdiDrawText, WordBreakFollowsTheLineBreakingRules) {
  TextCanvas canvas(MakeFont(-12), 400, 120);
  TEXTMETRIC tm;
  GetTextMetrics(canvas.dc(), &tm);
  for (const LineBreakCase& c : kLineBreakCases) {
    SCOPED_TRACE(c.name);
    const LONG boxWidth = Extent(canvas.dc(), c.boxAsWideAs).cx;
    LONG widest = 0;
    for (const std::u16string& line : c.lines) {
      SIZE s;
      ASSERT_TRUE(GetTextExtentPoint32(canvas.dc(), line.c_str(), static_cast<int>(line.size()), &s));
      // DT_CALCRECT narrows the box to its widest line, so that is the width to expect. Spaces
      // dropped at a break must not count towards it.
      widest = std::max(widest, s.cx);
    }
    RECT r{0, 0, boxWidth, 0};
    const int height = DrawText(canvas.dc(), c.text, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // DrawText does not return the lines themselves, so their number and the greatest width stand
    // in for them.
    EXPECT_EQ(height, static_cast<int>(c.lines.size()) * tm.tmHeight) << "line count";
    EXPECT_EQ(r.right, widest) << "the widest line is the widest expected line";
  }
}

TEST(GdiDrawText, WrappedChineseStaysInsideItsBox) {
  // A sentence without spaces, drawn unclipped: no glyph may lie right of the box.
  TextCanvas canvas(MakeFont(-12), 200, 120);
  SetTextColor(canvas.dc(), RGB(0, 0, 0));
  SetBkMode(canvas.dc(), TRANSPARENT);
  // The canvas goes on to x = 200, so ink that ran past 90 would be seen. DT_NOCLIP leaves the
  // wrapping alone to keep the text inside.
  RECT box{4, 4, 90, 120};
  const char16_t* text = u"\u65e5\u671f\u8d85\u51fa\u7bc4\u570d\uff0c\u8acb\u6aa2\u67e5\u88dd\u7f6e\u7684\u6642\u9418\u3002";
  const int height = DrawText(canvas.dc(), text, -1, &box, DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);
  RECT ink = canvas.InkBounds();
  ASSERT_GT(canvas.CountNonWhite(), 0);
  EXPECT_LE(ink.right, 90);
  EXPECT_GT(height, 2 * 12) << "the sentence took several lines";
  EXPECT_LE(ink.bottom, 4 + height);
}

TEST(GdiDrawText, TextStaysInsideItsRectangle) {
  TextCanvas canvas(MakeFont(-16, FW_BOLD));
  SetTextColor(canvas.dc(), RGB(0, 0, 0));
  SetBkMode(canvas.dc(), TRANSPARENT);
  RECT r{10, 10, 40, 20};   // narrower and lower than the text
  // Text higher than the box, centred in it, would stick out above as well as below, so the top
  // edge is checked too.
  DrawText(canvas.dc(), u"WWWWWWWW gjpqy", -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  RECT ink = canvas.InkBounds();
  ASSERT_GT(canvas.CountNonWhite(), 0);
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.right, 40);
  EXPECT_LE(ink.bottom, 20);
}

TEST(GdiDrawText, NoClipLetsTextOut) {
  TextCanvas canvas(MakeFont(-16));
  SetBkMode(canvas.dc(), TRANSPARENT);
  RECT r{10, 10, 20, 20};
  DrawText(canvas.dc(), u"WWWWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
  // The counterpart of the clipped case: six wide letters starting at x = 10 cannot end by x = 20
  // unless they are cut.
  EXPECT_GT(canvas.InkBounds().right, 20);
}

TEST(GdiDrawText, AlignmentPlacesTheInk) {
  const UINT formats[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  int lefts[3];
  for (int i = 0; i < 3; ++i) {
    // A new canvas for each format, so that InkBounds sees one drawing only.
    TextCanvas canvas(MakeFont(-12));
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT r{0, 0, 120, 30};
    DrawText(canvas.dc(), u"Hi", -1, &r, formats[i] | DT_SINGLELINE | DT_VCENTER);
    RECT ink = canvas.InkBounds();
    lefts[i] = ink.left;
    if (i == 1) {
      // The box is 120 by 30, so its centre is (60, 15). The ink may be a little off, as the cell
      // is centred and not the ink; more so vertically, where "Hi" leaves the descent empty.
      EXPECT_NEAR((ink.left + ink.right) / 2.0, 60, 2.5);
      EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 15, 3.5);
    }
    if (i == 2) {
      EXPECT_GE(ink.right, 117);
    }
  }
  EXPECT_LT(lefts[0], lefts[1]);
  EXPECT_LT(lefts[1], lefts[2]);
}

TEST(GdiDrawText, OpaqueModeFillsTheTextCellWithTheBackground) {
  TextCanvas canvas(MakeFont(-12));
  SetBkColor(canvas.dc(), RGB(0, 0, 255));
  SetBkMode(canvas.dc(), OPAQUE);
  RECT r{5, 5, 100, 40};
  DrawText(canvas.dc(), u"ab", -1, &r, DT_LEFT | DT_TOP);
  SIZE s = Extent(canvas.dc(), u"ab");
  // The fill covers the text cell and not the box: ink ends at 5 + s.cx although the box goes on
  // to 100.
  EXPECT_TRUE(gdi_test::SameRect(canvas.InkBounds(), RECT{5, 5, 5 + s.cx, 5 + s.cy}));
  EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 255));
}

TEST(GdiExtTextOut, OpaqueWithoutTextFillsTheRectangle) {
  Canvas canvas(20, 20);
  SetBkColor(canvas.dc(), RGB(10, 200, 30));
  RECT r{2, 3, 12, 9};
  // With no text and a count of 0, only the rectangle is filled.
  ASSERT_TRUE(ExtTextOut(canvas.dc(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
  EXPECT_TRUE(gdi_test::SameRect(canvas.InkBounds(), r));
  // Right and bottom are exclusive, so (11, 8) is the last pixel of a rectangle ending at (12, 9).
  EXPECT_EQ(canvas.At(11, 8), RGB(10, 200, 30));
}

TEST(GdiExtTextOut, ClippedTextStaysInItsRectangle) {
  TextCanvas canvas(MakeFont(-16));
  SetBkMode(canvas.dc(), TRANSPARENT);
  RECT r{4, 4, 14, 30};
  ASSERT_TRUE(ExtTextOut(canvas.dc(), 4, 4, ETO_CLIPPED, &r, u"WWWWW", 5, nullptr));
  RECT ink = canvas.InkBounds();
  EXPECT_LE(ink.right, 14);
  // Without this, a clip that removed everything would pass as well.
  EXPECT_GT(canvas.CountNonWhite(), 0);
}

TEST(GdiExtTextOut, TextColourIsUsedForFullCoverage) {
  TextCanvas canvas(MakeFont(-20, FW_BOLD));
  SetTextColor(canvas.dc(), RGB(200, 0, 0));
  SetBkMode(canvas.dc(), TRANSPARENT);
  TextOut(canvas.dc(), 2, 2, u"I", 1);
  int full = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 30; ++x) {
      COLORREF c = canvas.At(x, y);
      if (c == RGB(200, 0, 0)) ++full;
      // Red is 200 in the text and 255 in the white, so a blend cannot fall below 200; half
      // coverage gives about (228, 128, 128).
      if (c != RGB(255, 255, 255)) {
        EXPECT_GE(GetRValue(c), 200) << "blends between white and the text colour";
      }
    }
  }
  EXPECT_GT(full, 10) << "the stem of a bold I is solid text colour";
}

}  // namespace
