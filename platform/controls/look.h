// The one place that paints the chrome of every control: frames, button
// faces, check boxes, radio circles, arrows, focus rectangles, the scroll bar
// and the message-box icons. Controls decide what state they are in; the
// look decides what that state looks like (a plain Pocket PC look: white
// backgrounds, black one-pixel borders, the system blue for highlights).
//
// Every function draws with the font, if any, already selected into the DC,
// and leaves the DC's pen, brush, colours and background mode as it found
// them. Lengths given to Scale are 96-dpi pixels.
#pragma once

#include <string_view>

#include "platform/api/gdi.h"
#include "platform/gdi/geometry.h"

namespace controls::look {

using gdi::Rect;

// A 96-dpi length on this screen (vertical dpi; the device's dpi is square in
// practice and rounding on one axis keeps layouts consistent).
int Scale(int px96);

COLORREF WindowColor();      // control backgrounds
COLORREF TextColor();
COLORREF GrayTextColor();    // disabled text, other-month days, grayed menu items
COLORREF HighlightColor();   // selection and pressed faces: the system blue
COLORREF HighlightTextColor();
COLORREF FrameColor();       // one-pixel borders

void FillSolid(HDC dc, const Rect& r, COLORREF color);
void Frame(HDC dc, const Rect& r, COLORREF color);          // one pixel inside r
void HorizontalLine(HDC dc, int left, int right, int y, COLORREF color);
void DrawFocus(HDC dc, const Rect& r);

// Text in r with DrawText format flags, transparent background.
void DrawLabel(HDC dc, std::u16string_view text, Rect r, UINT format, COLORREF color);

struct FaceState {
  bool pressed = false;
  bool disabled = false;
  bool isDefault = false;   // the default push button: a double frame
  bool focused = false;
};
// A push button: frame, face and centred text.
void DrawButtonFace(HDC dc, const Rect& r, std::u16string_view text, const FaceState& state);

// The square of a check box and the circle of a radio button, sized to fit
// box (a square).
void DrawCheckBox(HDC dc, const Rect& box, bool checked, bool disabled);
void DrawRadio(HDC dc, const Rect& box, bool checked, bool disabled);
// The tick alone (checked menu items).
void DrawCheckMark(HDC dc, const Rect& box, COLORREF ink);
// Side of the check-box square / radio circle for a line of text of the given height.
int CheckBoxSide(int textHeight);

void DrawGroupBox(HDC dc, const Rect& r, std::u16string_view text, int textHeight, bool disabled);

enum class Arrow { Up, Down, Left, Right };
// A filled triangle centred in r.
void DrawArrow(HDC dc, const Rect& r, Arrow arrow, COLORREF color);
// A framed square button holding an arrow (scroll bar, up-down, combo box).
void DrawArrowButton(HDC dc, const Rect& r, Arrow arrow, bool pressed, bool disabled);

// The vertical scroll bar of a list: up arrow, track with a thumb, down
// arrow; a horizontal bar has them from left to right ("up" is the left
// arrow, "down" the right one).
struct ScrollBarLayout {
  Rect up;
  Rect down;
  Rect track;   // between the arrows
  Rect thumb;   // inside track; empty when nothing can scroll
  bool horizontal = false;
};
int ScrollBarWidth();
// first: the index of the first visible line; page: lines visible; total: lines.
ScrollBarLayout LayOutScrollBar(const Rect& bar, int first, int page, int total, bool horizontal = false);
enum class ScrollPart { None, Up, Down, PageUp, PageDown, Thumb };
void DrawScrollBar(HDC dc, const ScrollBarLayout& layout, ScrollPart pressed, bool disabled);

enum class BoxIcon { None, Stop, Question, Exclamation, Information };
int BoxIconSide();
void DrawBoxIcon(HDC dc, int x, int y, BoxIcon icon);

}  // namespace controls::look

namespace controls::look {
// The title strip of a Pocket PC dialog or message box: bold title text on
// white at the top, a one-pixel line under it. Returns nothing; the strip
// covers (0, 0, width, TitleStripHeight()).
int TitleStripHeight();
void DrawTitleStrip(HDC dc, int width, std::u16string_view title, HFONT boldFont);
}  // namespace controls::look
