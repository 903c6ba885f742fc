// Text output and measurement: ExtTextOut, TextOut, DrawText, extents and
// metrics of the font selected into a DC.
//
// Text is anti-aliased: glyph coverage is blended with the text colour.
// With background mode OPAQUE each line's cell is first filled with the
// background colour.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/api/gdi.h"
#include "platform/api/kernel.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/line_breaking.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/text_layout.h"

using gdi::DeviceContext;
using gdi::Painter;
using gdi::Rect;
using gdi::ScaledFont;

namespace {

// Means no underlined character. DrawRun compares it with each index of a run and never finds a
// match.
constexpr size_t kNoIndex = std::u32string::npos;

DeviceContext* Checked(HDC dc) {
  DeviceContext* d = gdi::LookupDC(dc);
  if (d == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return d;
}

LOGFONT SelectedLogFont(const DeviceContext& d) {
  const gdi::GdiObject* o = gdi::LookupObject(d.state.font, gdi::ObjectKind::Font);
  // A handle that names no font falls back to SYSTEM_FONT. A stock object is described through its
  // index and not its own font field.
  if (o == nullptr || o->stock) return gdi::StockFontLogFont(o != nullptr ? o->stockIndex : SYSTEM_FONT);
  return o->font;
}

// The DC's font; sets an error and returns null when no face can be loaded.
ScaledFont* SelectedFont(const DeviceContext& d, LOGFONT* logFont = nullptr) {
  LOGFONT lf = SelectedLogFont(d);
  // Filled in before the font is loaded, so the caller receives it even when the result is null.
  if (logFont != nullptr) *logFont = lf;
  ScaledFont* font = gdi::FontFor(lf);
  if (font == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return font;
}

// A count of 0 or more is taken as it is, even if the text holds zero characters; a negative count
// means the text ends at its first zero. Null text has length 0.
size_t Length(LPCWSTR text, int count) {
  if (text == nullptr) return 0;
  if (count >= 0) return static_cast<size_t>(count);
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// One line of DrawText: its characters and the one to underline.
struct Line {
  std::u32string text;
  // An index into text as it stands after the prefixes are removed.
  size_t underline = kNoIndex;
};

// Removes '&' prefixes: "&x" shows x underlined, "&&" shows one '&', a
// trailing '&' shows nothing.
Line StripPrefixes(const std::u32string& text) {
  // "&File && E&xit" becomes "File & Exit" with underline 8, the x. When several characters are
  // marked, the last one wins.
  Line out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != U'&') {
      out.text.push_back(text[i]);
      continue;
    }
    if (i + 1 >= text.size()) break;
    ++i;
    // Taken before the push below, so the size is the index the character is about to get.
    if (text[i] != U'&') out.underline = out.text.size();
    out.text.push_back(text[i]);
  }
  return out;
}

std::vector<std::u32string> SplitParagraphs(const std::u32string& text) {
  // Starts with one empty paragraph, so empty text still gives one entry. "a\r\n\nb\n" gives "a",
  // "" and "b".
  std::vector<std::u32string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\r' || c == U'\n') {
      // Takes CR LF as one break; otherwise it would add an empty line.
      if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      out.emplace_back();
    } else {
      out.back().push_back(c);
    }
  }
  // A final line break ends the last line; it does not start an empty one.
  if (out.size() > 1 && out.back().empty()) out.pop_back();
  return out;
}

// Cuts a line to fit width with "..." at its end.
void EndEllipsis(ScaledFont& font, Line* line, int width, const gdi::RunOptions& options) {
  // Text that fits is left alone. Otherwise characters go from the end until the rest fits
  // together with the dots. If even the dots are too wide they are kept, so the result can exceed
  // width.
  if (gdi::RunWidth(font, line->text, options) <= width) return;
  const std::u32string dots = U"...";
  std::u32string kept = line->text;
  while (!kept.empty() && gdi::RunWidth(font, kept + dots, options) > width) kept.pop_back();
  line->text = kept + dots;
  // The marked character was cut away, and its index would now point at a dot or past the end.
  if (line->underline != kNoIndex && line->underline >= kept.size()) line->underline = kNoIndex;
}

}  // namespace

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return FALSE;
  if (text == nullptr && count > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Painter painter = d->MakePainter();
  // Done before the test for an empty text, so a call with no text can be used to fill a rectangle
  // with the background colour.
  if (rect != nullptr && (options & ETO_OPAQUE) != 0) {
    painter.FillRect(Rect(*rect), gdi::ToPixel(d->state.bkColor));
  }
  if (count == 0) return TRUE;
  LOGFONT lf;
  ScaledFont* font = SelectedFont(*d, &lf);
  if (font == nullptr) return FALSE;
  std::u32string run = gdi::DecodeUtf16(text, count);
  // dx has one entry per UTF-16 unit; fall back to the font's advances when a
  // surrogate pair made the counts differ.
  gdi::RunOptions runOptions;
  // Advances are looked up by character index. Three units holding one surrogate pair decode to
  // two characters, so the caller's entries would no longer line up.
  if (dx != nullptr && run.size() == count) runOptions.dx = dx;
  const gdi::FontMetrics& m = font->Metrics();
  int width = gdi::RunWidth(*font, run, runOptions);

  UINT align = d->state.textAlign;
  // TA_CENTER contains the bit of TA_RIGHT, so the whole value must be compared, and before
  // TA_RIGHT is tested. TA_BASELINE and TA_BOTTOM are related in the same way below.
  if ((align & TA_CENTER) == TA_CENTER) {
    x -= width / 2;
  } else if ((align & TA_RIGHT) != 0) {
    x -= width;
  }
  if ((align & TA_BASELINE) == TA_BASELINE) {
    y -= m.ascent;
  } else if ((align & TA_BOTTOM) != 0) {
    y -= m.height;
  }
  // FIXME: TA_UPDATECP is not followed; text is placed at (x, y) and the
  // current position stays.
  if (rect != nullptr && (options & ETO_CLIPPED) != 0) painter.RestrictTo(Rect(*rect));
  // Comes after the clip is narrowed, so the cell respects ETO_CLIPPED too, and before the glyphs,
  // which blend with what lies beneath them.
  if (d->state.bkMode == OPAQUE) painter.FillRect(Rect(x, y, x + width, y + m.height), gdi::ToPixel(d->state.bkColor));
  gdi::DrawRun(painter, *font, x, y, run, gdi::ToPixel(d->state.textColor), lf.lfUnderline != 0, lf.lfStrikeOut != 0,
               kNoIndex, runOptions);
  return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCWSTR text, int count) {
  // A negative count must stop here: cast to UINT it would become a huge length.
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

int DrawText(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return 0;
  // Null text is accepted only with a count of 0; a count of -1 would need a string to search for
  // its end.
  if (rect == nullptr || (text == nullptr && count != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  LOGFONT lf;
  ScaledFont* font = SelectedFont(*d, &lf);
  if (font == nullptr) return 0;
  const gdi::FontMetrics& m = font->Metrics();
  const Rect box(*rect);
  gdi::RunOptions runOptions;
  runOptions.expandTabs = (format & DT_EXPANDTABS) != 0;
  // The distance from one line to the next. The opaque cell below uses m.height alone, so any
  // external leading between lines is not filled.
  const int lineHeight = m.height + ((format & DT_EXTERNALLEADING) != 0 ? m.externalLeading : 0);

  std::u32string all = gdi::DecodeUtf16(text, Length(text, count));
  std::vector<std::u32string> pieces;
  if ((format & DT_SINGLELINE) != 0) {
    // Line breaks are not split off here; CR and LF stay in the text as ordinary characters.
    pieces.push_back(all);
  } else {
    for (const std::u32string& paragraph : SplitParagraphs(all)) {
      if ((format & DT_WORDBREAK) != 0) {
        // Wrapping sees the text with its '&' marks, because prefixes are removed line by line
        // afterwards.
        for (std::u32string& line : gdi::WrapParagraph(*font, paragraph, box.Width(), runOptions)) pieces.push_back(std::move(line));
      } else {
        pieces.push_back(paragraph);
      }
    }
  }
  // Both branches above can yield one empty piece for empty text; without this the height would be
  // one line instead of 0.
  if (all.empty()) pieces.clear();
  std::vector<Line> lines;
  for (const std::u32string& piece : pieces) {
    Line line = (format & DT_NOPREFIX) != 0 ? Line{piece, kNoIndex} : StripPrefixes(piece);
    // Applies to each line, and before measuring, so DT_CALCRECT reports the shortened text.
    if ((format & DT_END_ELLIPSIS) != 0) EndEllipsis(*font, &line, box.Width(), runOptions);
    lines.push_back(std::move(line));
  }
  const int total = static_cast<int>(lines.size()) * lineHeight;

  // Measures only: left and top stay, right and bottom are moved to fit, and nothing is drawn.
  if ((format & DT_CALCRECT) != 0) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, gdi::RunWidth(*font, line.text, runOptions));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }

  int top = box.top;
  // Vertical alignment applies to single lines only. A line of 14 in a box 20 high with DT_VCENTER
  // starts 3 down, and the call returns 3 + 14 = 17.
  if ((format & DT_SINGLELINE) != 0) {
    if ((format & DT_VCENTER) != 0) {
      top = box.top + (box.Height() - lineHeight) / 2;
    } else if ((format & DT_BOTTOM) != 0) {
      top = box.bottom - lineHeight;
    }
  }
  Painter painter = d->MakePainter();
  if ((format & DT_NOCLIP) == 0) painter.RestrictTo(box);
  const gdi::Pixel textColor = gdi::ToPixel(d->state.textColor);
  int y = top;
  for (const Line& line : lines) {
    // Measured per line, so each line is centred or right-aligned by its own width.
    int width = gdi::RunWidth(*font, line.text, runOptions);
    int x = box.left;
    if ((format & DT_CENTER) != 0) {
      x = box.left + (box.Width() - width) / 2;
    } else if ((format & DT_RIGHT) != 0) {
      x = box.right - width;
    }
    if (d->state.bkMode == OPAQUE) painter.FillRect(Rect(x, y, x + width, y + m.height), gdi::ToPixel(d->state.bkColor));
    gdi::DrawRun(painter, *font, x, y, line.text, textColor, lf.lfUnderline != 0, lf.lfStrikeOut != 0, line.underline,
                 runOptions);
    y += lineHeight;
  }
  // GDI's answer for text moved down: from the box's top to the text's bottom.
  return (top - box.top) + total;
}

BOOL GetTextExtentPoint32(HDC dc, LPCWSTR text, int count, SIZE* size) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return FALSE;
  if (size == nullptr || (text == nullptr && count > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ScaledFont* font = SelectedFont(*d);
  if (font == nullptr) return FALSE;
  // Accepts a negative count for zero-terminated text, unlike GetTextExtentExPoint. Null text with
  // a count of 0 or less gives width 0 and the font's height.
  std::u32string run = gdi::DecodeUtf16(text, Length(text, count));
  size->cx = gdi::RunWidth(*font, run);
  size->cy = font->Metrics().height;
  return TRUE;
}

BOOL GetTextExtentExPoint(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* dx, SIZE* size) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return FALSE;
  if (size == nullptr || count < 0 || (text == nullptr && count > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ScaledFont* font = SelectedFont(*d);
  if (font == nullptr) return FALSE;
  // Per UTF-16 unit: the second half of a surrogate pair adds nothing.
  int x = 0;
  int fitted = 0;
  // Goes on past maxExtent, because size must describe the whole text. With advances 5, 6, 7 and a
  // limit of 12, dx becomes 5, 11, 18, fit is 2 and cx is 18.
  for (int i = 0; i < count; ++i) {
    char32_t c = text[i];
    bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (pair) c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
    x += font->Advance(c);
    // A pair counts as two units at once, so fit never splits it.
    if (x <= maxExtent) fitted = i + 1 + (pair ? 1 : 0);
    if (dx != nullptr) dx[i] = x;
    if (pair) {
      ++i;
      // The second half repeats the first half's extent, keeping one dx entry per UTF-16 unit.
      if (dx != nullptr) dx[i] = x;
    }
  }
  if (fit != nullptr) *fit = fitted;
  size->cx = x;
  size->cy = font->Metrics().height;
  return TRUE;
}

BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return FALSE;
  if (metrics == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LOGFONT lf;
  ScaledFont* font = SelectedFont(*d, &lf);
  if (font == nullptr) return FALSE;
  const gdi::FontMetrics& m = font->Metrics();
  TEXTMETRIC tm;
  tm.tmHeight = m.height;
  tm.tmAscent = m.ascent;
  tm.tmDescent = m.descent;
  tm.tmInternalLeading = m.internalLeading;
  tm.tmExternalLeading = m.externalLeading;
  tm.tmAveCharWidth = m.aveCharWidth;
  tm.tmMaxCharWidth = m.maxCharWidth;
  tm.tmWeight = m.weight;
  tm.tmDigitizedAspectX = GetDeviceCaps(dc, LOGPIXELSX);
  tm.tmDigitizedAspectY = GetDeviceCaps(dc, LOGPIXELSY);
  // The character limits, default and break characters are constants, not read from the font. The
  // italic, underline, strike-out and character set values come from the LOGFONT.
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFC;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = lf.lfItalic != 0 ? 1 : 0;
  tm.tmUnderlined = lf.lfUnderline != 0 ? 1 : 0;
  tm.tmStruckOut = lf.lfStrikeOut != 0 ? 1 : 0;
  // Low bit set means variable pitch in TEXTMETRIC (the reverse of its name).
  tm.tmPitchAndFamily = static_cast<BYTE>(FF_SWISS | 0x01);
  tm.tmCharSet = lf.lfCharSet;
  *metrics = tm;
  return TRUE;
}

int GetTextFace(HDC dc, int count, LPWSTR face) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return 0;
  // The name reported is the one in the LOGFONT; no font is loaded here.
  LOGFONT lf = SelectedLogFont(*d);
  int length = 0;
  while (length < LF_FACESIZE && lf.lfFaceName[length] != 0) ++length;
  // With no buffer the result is the size needed, terminator included; after a copy it excludes
  // the terminator.
  if (face == nullptr) return length + 1;
  if (count <= 0) return 0;
  // Leaves room for the zero: "Tahoma" with a count of 4 gives "Tah" and returns 3.
  int n = std::min(length, count - 1);
  for (int i = 0; i < n; ++i) face[i] = lf.lfFaceName[i];
  face[n] = 0;
  return n;
}
