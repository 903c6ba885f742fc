/*
 * Turns control states such as pressed, disabled and focused into GDI drawing on the caller's DC.
 * Nothing is kept between calls: pens, brushes and fonts are created for one drawing and deleted
 * after it, once they are no longer selected. Larger pieces are built from FillSolid, Frame and
 * DrawLabel, so they share the same borders and text handling. LayOutScrollBar draws nothing; it
 * computes the rectangles that DrawScrollBar paints, and a control can use the same layout for its
 * hit tests.
 */
#include "platform/controls/look.h"

#include <algorithm>
#include <string>

#include "platform/api/scoped_select.h"
#include "platform/gdi/services.h"
#include "platform/kernel/dpi_scaling.h"

namespace controls::look {
namespace {

// A pen or brush made here and deleted with the object (null: none made).
class OwnedObject {
 public:
  explicit OwnedObject(HGDIOBJ object) : object_(object) {}
  ~OwnedObject() {
    if (object_) DeleteObject(object_);
  }
  // A copy would delete the same handle a second time.
  OwnedObject(const OwnedObject&) = delete;
  OwnedObject& operator=(const OwnedObject&) = delete;
  HGDIOBJ Get() const { return object_; }

 private:
  HGDIOBJ object_;
};

// Selects a new solid pen and brush for the life of the object and restores
// the DC's own ones afterwards. A null colour leaves the pen or brush empty.
// Members go in reverse order: the selections are undone before the pen and
// brush are deleted.
class PenAndBrush {
 public:
  // Members are built in the order they are declared, so the pen and brush exist before they are
  // selected. The stock objects go straight to the selection and not into an OwnedObject, because
  // they are not ours to delete.
  PenAndBrush(HDC dc, const COLORREF* pen, const COLORREF* brush)
      : pen_(pen ? CreatePen(PS_SOLID, 1, *pen) : nullptr),
        brush_(brush ? CreateSolidBrush(*brush) : nullptr),
        selectPen_(dc, pen ? pen_.Get() : GetStockObject(NULL_PEN)),
        selectBrush_(dc, brush ? brush_.Get() : GetStockObject(NULL_BRUSH)) {}

 private:
  OwnedObject pen_;
  OwnedObject brush_;
  ScopedSelectObject selectPen_;
  ScopedSelectObject selectBrush_;
};

void FilledEllipse(HDC dc, const Rect& r, COLORREF frame, COLORREF fill) {
  PenAndBrush tools(dc, &frame, &fill);
  Ellipse(dc, r.left, r.top, r.right, r.bottom);
}

void FilledPolygon(HDC dc, const POINT* points, int count, COLORREF color) {
  // Polygon draws its outline with the pen, so pen and brush share the colour to give one solid
  // shape.
  PenAndBrush tools(dc, &color, &color);
  Polygon(dc, points, count);
}

}  // namespace

int Scale(int px96) { return device::ScaleY(px96); }

COLORREF WindowColor() { return RGB(255, 255, 255); }
COLORREF TextColor() { return RGB(0, 0, 0); }
COLORREF GrayTextColor() { return RGB(128, 128, 128); }
COLORREF HighlightColor() {
  COLORREF c = gdi::SystemColor(COLOR_HIGHLIGHT);
  // A system colour of 0 counts as not set and becomes dark blue, so the highlight never turns out
  // black.
  return c != 0 ? c : RGB(0, 0, 128);
}
COLORREF HighlightTextColor() { return RGB(255, 255, 255); }
COLORREF FrameColor() { return RGB(0, 0, 0); }

void FillSolid(HDC dc, const Rect& r, COLORREF color) {
  if (r.Empty()) return;
  HBRUSH brush = CreateSolidBrush(color);
  RECT rc = r.ToRECT();
  FillRect(dc, &rc, brush);
  DeleteObject(brush);
}

void Frame(HDC dc, const Rect& r, COLORREF color) {
  if (r.Empty()) return;
  HBRUSH brush = CreateSolidBrush(color);
  RECT rc = r.ToRECT();
  FrameRect(dc, &rc, brush);
  DeleteObject(brush);
}

void HorizontalLine(HDC dc, int left, int right, int y, COLORREF color) {
  // A filled rectangle one pixel high needs no pen; the pixel at right is not painted.
  FillSolid(dc, Rect(left, y, right, y + 1), color);
}

void DrawFocus(HDC dc, const Rect& r) {
  RECT rc = r.ToRECT();
  // DrawFocusRect inverts pixels, so a second call on the same rectangle removes the mark. Repaint
  // what lies beneath before drawing it again.
  DrawFocusRect(dc, &rc);
}

void DrawLabel(HDC dc, std::u16string_view text, Rect r, UINT format, COLORREF color) {
  if (text.empty()) return;
  std::u16string copy(text);   // DrawText takes a terminated or counted text; keep it counted
  // In opaque mode the text would paint a background box over a highlight or button face.
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, color);
  RECT rc = r.ToRECT();
  DrawText(dc, copy.c_str(), static_cast<int>(copy.size()), &rc, format);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

// A default button gets a second frame one pixel inside the first, and the focus mark sits three
// pixels in, clear of both. While pressed, the button shows no focus mark.
void DrawButtonFace(HDC dc, const Rect& r, std::u16string_view text, const FaceState& state) {
  COLORREF face = state.pressed ? HighlightColor() : WindowColor();
  FillSolid(dc, r, face);
  COLORREF frame = state.disabled ? GrayTextColor() : FrameColor();
  Frame(dc, r, frame);
  if (state.isDefault) Frame(dc, r.Inflated(-1, -1), frame);
  COLORREF ink = state.disabled ? GrayTextColor() : (state.pressed ? HighlightTextColor() : TextColor());
  // Without DT_NOPREFIX an ampersand in the text underlines the next letter instead of being
  // drawn.
  DrawLabel(dc, text, r.Inflated(-2, -1), DT_CENTER | DT_VCENTER | DT_SINGLELINE, ink);
  if (state.focused && !state.pressed) DrawFocus(dc, r.Inflated(-3, -3));
}

// Follows the text height between 11 and 13 scaled pixels: at 96 dpi, heights of 9, 12 and 20 give
// 11, 12 and 13.
int CheckBoxSide(int textHeight) { return std::max(Scale(11), std::min(textHeight, Scale(13))); }

void DrawCheckBox(HDC dc, const Rect& box, bool checked, bool disabled) {
  COLORREF ink = disabled ? GrayTextColor() : FrameColor();
  FillSolid(dc, box, WindowColor());
  Frame(dc, box, ink);
  if (checked) DrawCheckMark(dc, box, ink);
}

void DrawCheckMark(HDC dc, const Rect& box, COLORREF ink) {
  // A tick of two strokes, two pixels thick, inside box.
  int w = box.Width();
  // The tick runs from the left down to the low point and up to the right. In a 13-pixel box at
  // the origin the points are (2, 6), (5, 9) and (10, 2).
  int x0 = box.left + w / 5, y0 = box.top + w / 2;
  int x1 = box.left + w * 2 / 5, y1 = box.bottom - w / 4 - 1;
  int x2 = box.right - w / 5 - 1, y2 = box.top + w / 5;
  OwnedObject pen(CreatePen(PS_SOLID, 1, ink));
  ScopedSelectObject selectPen(dc, pen.Get());
  // Each pass draws both strokes one pixel lower, so the thickness grows with the box: 2 passes
  // for 13 pixels, 4 for 26.
  for (int t = 0; t < std::max(2, w / 6); ++t) {
    MoveToEx(dc, x0, y0 + t, nullptr);
    LineTo(dc, x1, y1 + t);
    // LineTo leaves out its end point, so the target lies one step further up and to the right.
    LineTo(dc, x2 + 1, y2 + t - 1);
  }
}

void DrawRadio(HDC dc, const Rect& box, bool checked, bool disabled) {
  COLORREF ink = disabled ? GrayTextColor() : FrameColor();
  FilledEllipse(dc, box, ink, WindowColor());
  if (!checked) return;
  // The dot is inset by three tenths of the width, at least 3 pixels: a 13-pixel circle gets a
  // 7-pixel dot.
  int inset = std::max(3, box.Width() * 3 / 10);
  FilledEllipse(dc, box.Inflated(-inset, -inset), ink, ink);
}

void DrawGroupBox(HDC dc, const Rect& r, std::u16string_view text, int textHeight, bool disabled) {
  COLORREF ink = disabled ? GrayTextColor() : FrameColor();
  // The frame starts half a text height down, so its top line runs behind the middle of the
  // caption.
  Frame(dc, Rect(r.left, r.top + textHeight / 2, r.right, r.bottom), ink);
  if (text.empty()) return;
  std::u16string copy(text);
  SIZE size{};
  // Measures with the font selected in the DC, which must be the one DrawLabel then draws with.
  GetTextExtentPoint32(dc, copy.c_str(), static_cast<int>(copy.size()), &size);
  Rect label = Rect::FromSize(r.left + Scale(6), r.top, size.cx + Scale(4), textHeight);
  // Wipes out the piece of frame behind the caption; this has to come after the frame and before
  // the text.
  FillSolid(dc, label, WindowColor());
  DrawLabel(dc, text, label, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX, disabled ? GrayTextColor() : TextColor());
}

// The triangle is twice as wide as it is high. In a 20-pixel square, half is 5: the up arrow's
// base runs from x 5 to 15 at y 12, with its tip at y 7. Adding half % 2 to the tip makes up for
// the pixel lost when an odd half is halved.
void DrawArrow(HDC dc, const Rect& r, Arrow arrow, COLORREF color) {
  int side = std::max(3, std::min(r.Width(), r.Height()) / 2);
  int half = side / 2;
  int cx = r.left + r.Width() / 2, cy = r.top + r.Height() / 2;
  POINT p[3];
  switch (arrow) {
    case Arrow::Up:
      p[0] = {cx - half, cy + half / 2};
      p[1] = {cx + half, cy + half / 2};
      p[2] = {cx, cy - half / 2 - (half % 2)};
      break;
    case Arrow::Down:
      p[0] = {cx - half, cy - half / 2};
      p[1] = {cx + half, cy - half / 2};
      p[2] = {cx, cy + half / 2 + (half % 2)};
      break;
    case Arrow::Left:
      p[0] = {cx + half / 2, cy - half};
      p[1] = {cx + half / 2, cy + half};
      p[2] = {cx - half / 2 - (half % 2), cy};
      break;
    case Arrow::Right:
      p[0] = {cx - half / 2, cy - half};
      p[1] = {cx - half / 2, cy + half};
      p[2] = {cx + half / 2 + (half % 2), cy};
      break;
  }
  FilledPolygon(dc, p, 3, color);
}

void DrawArrowButton(HDC dc, const Rect& r, Arrow arrow, bool pressed, bool disabled) {
  FillSolid(dc, r, pressed ? HighlightColor() : WindowColor());
  Frame(dc, r, disabled ? GrayTextColor() : FrameColor());
  COLORREF ink = disabled ? GrayTextColor() : (pressed ? HighlightTextColor() : TextColor());
  DrawArrow(dc, r.Inflated(-1, -1), arrow, ink);
}

int ScrollBarWidth() { return Scale(13); }

namespace {
// Swaps the two axes; applied twice it gives back the original rectangle.
Rect Transposed(const Rect& r) { return Rect(r.top, r.left, r.bottom, r.right); }
}  // namespace

ScrollBarLayout LayOutScrollBar(const Rect& bar, int first, int page, int total, bool horizontal) {
  if (horizontal) {
    // The vertical layout of the bar turned on its side.
    ScrollBarLayout side = LayOutScrollBar(Transposed(bar), first, page, total, false);
    return ScrollBarLayout{Transposed(side.up), Transposed(side.down), Transposed(side.track),
                           side.thumb.Empty() ? Rect() : Transposed(side.thumb), true};
  }
  ScrollBarLayout out;
  // Arrows are as long as the bar is wide. A bar too short for that is shared between the two and
  // leaves no track.
  int arrow = std::min(bar.Width(), bar.Height() / 2);
  out.up = Rect(bar.left, bar.top, bar.right, bar.top + arrow);
  out.down = Rect(bar.left, bar.bottom - arrow, bar.right, bar.bottom);
  out.track = Rect(bar.left, out.up.bottom, bar.right, out.down.top);
  // Otherwise the thumb stays empty, which DrawScrollBar and the controls read as nothing to
  // scroll.
  if (total > page && page > 0 && !out.track.Empty()) {
    int trackLength = out.track.Height();
    // The thumb takes the visible share of the track: 5 of 20 lines on a 100-pixel track give 25.
    // The lower limit keeps it large enough to hit in a long list, and the next line stops that
    // limit from exceeding a short track.
    int thumbLength = std::max(Scale(8), trackLength * page / total);
    thumbLength = std::min(thumbLength, trackLength);
    int range = total - page;                // [1, total)
    int travel = trackLength - thumbLength;  // pixels the thumb can move
    // Half the range is added to round to the nearest pixel. With travel 75 and range 15, first 5
    // gives 25 and first 15 gives 75, which puts the thumb exactly at the end of the track.
    int offset = range > 0 ? (travel * std::clamp(first, 0, range) + range / 2) / range : 0;
    out.thumb = Rect(bar.left, out.track.top + offset, bar.right, out.track.top + offset + thumbLength);
  }
  return out;
}

void DrawScrollBar(HDC dc, const ScrollBarLayout& layout, ScrollPart pressed, bool disabled) {
  bool canScroll = !layout.thumb.Empty();
  // With nothing to scroll, both arrows are drawn as disabled even if the control itself is
  // enabled.
  DrawArrowButton(dc, layout.up, layout.horizontal ? Arrow::Left : Arrow::Up, pressed == ScrollPart::Up,
                  disabled || !canScroll);
  DrawArrowButton(dc, layout.down, layout.horizontal ? Arrow::Right : Arrow::Down, pressed == ScrollPart::Down,
                  disabled || !canScroll);
  Rect track = layout.track;
  FillSolid(dc, track, RGB(224, 224, 224));
  // The frame reaches one pixel into each arrow button and covers its border there, so a single
  // line separates them instead of two.
  Frame(dc,
        layout.horizontal ? Rect(track.left - 1, track.top, track.right + 1, track.bottom)
                          : Rect(track.left, track.top - 1, track.right, track.bottom + 1),
        FrameColor());
  if (canScroll) {
    FillSolid(dc, layout.thumb, pressed == ScrollPart::Thumb ? HighlightColor() : WindowColor());
    Frame(dc, layout.thumb, FrameColor());
  }
}

int BoxIconSide() { return Scale(32); }

void DrawBoxIcon(HDC dc, int x, int y, BoxIcon icon) {
  int side = BoxIconSide();
  Rect box = Rect::FromSize(x, y, side, side);
  const char16_t* glyph = u"";
  COLORREF fill = RGB(0, 0, 0), ink = RGB(255, 255, 255);
  switch (icon) {
    case BoxIcon::None:
      return;
    case BoxIcon::Stop:
      fill = RGB(204, 0, 0);
      glyph = u"X";
      break;
    case BoxIcon::Question:
      fill = HighlightColor();
      glyph = u"?";
      break;
    case BoxIcon::Information:
      fill = HighlightColor();
      glyph = u"i";
      break;
    case BoxIcon::Exclamation: {
      // A yellow warning triangle with a black "!".
      POINT p[3] = {{box.left + side / 2, box.top + 1}, {box.right - 1, box.bottom - 2}, {box.left, box.bottom - 2}};
      PenAndBrush tools(dc, &ink, nullptr);
      COLORREF yellow = RGB(255, 204, 0), black = RGB(0, 0, 0);
      FilledPolygon(dc, p, 3, yellow);
      {
        // The black outline goes over the yellow fill, with an empty brush so that the fill stays.
        PenAndBrush edge(dc, &black, nullptr);
        Polygon(dc, p, 3);
      }
      DrawLabel(dc, u"!", Rect(box.left, box.top + side / 4, box.right, box.bottom - 2),
                DT_CENTER | DT_VCENTER | DT_SINGLELINE, black);
      return;
    }
  }
  // Stop, question and information icons end up here as a filled circle with one glyph; the
  // triangle has already returned.
  FilledEllipse(dc, box, fill, fill);
  LOGFONT lf{};
  // A negative height asks for the size of the characters without internal leading: a 32-pixel
  // icon gives -21.
  lf.lfHeight = -side * 2 / 3;
  lf.lfWeight = FW_BOLD;
  std::u16string face = u"MS Shell Dlg";
  // The structure was zeroed, so the copied name is terminated; it must stay shorter than the
  // lfFaceName array.
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  OwnedObject font(CreateFontIndirect(&lf));
  // Declared after the font so that it is destroyed first, which takes the font out of the DC
  // before it is deleted.
  ScopedSelectObject selectFont(dc, font.Get());
  DrawLabel(dc, glyph, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE, ink);
}

}  // namespace controls::look

namespace controls::look {

int TitleStripHeight() { return Scale(24); }

// The bottom row of the strip is kept for the line: at a height of 24, rows 0 to 22 are white and
// row 23 is the border. The bold font stays the caller's and is only selected for the title, which
// ends in an ellipsis when it is too long.
void DrawTitleStrip(HDC dc, int width, std::u16string_view title, HFONT boldFont) {
  int height = TitleStripHeight();
  FillSolid(dc, Rect(0, 0, width, height - 1), WindowColor());
  HorizontalLine(dc, 0, width, height - 1, FrameColor());
  ScopedSelectObject selectFont(dc, boldFont);
  DrawLabel(dc, title, Rect(Scale(6), 0, width - Scale(4), height - 1),
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, HighlightColor());
}

}  // namespace controls::look
