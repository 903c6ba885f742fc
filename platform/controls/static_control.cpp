// The STATIC class: a text label, left, centred or right aligned, wrapped at
// word breaks (SS_LEFTNOWORDWRAP: one line). SS_NOTIFY reports taps as
// STN_CLICKED.
#include "platform/controls/control_classes.h"
#include "platform/controls/control_common.h"
#include "platform/controls/control_skeleton.h"
#include "platform/controls/look.h"

namespace controls {
namespace {

// Draws a text label and handles the messages that change or query it. The font is the only state
// kept in the record; text, style and enabled state are read again at each paint, so handlers that
// alter the look just invalidate and leave the drawing to Paint.
struct Static {
  HFONT font = nullptr;
};

struct StaticControl {
  using Record = Static;
  static void Paint(HWND hwnd, const Static& s);
  static LRESULT Message(HWND hwnd, Static& s, UINT message, WPARAM wParam, LPARAM lParam);
};

void StaticControl::Paint(HWND hwnd, const Static& s) {
  PaintScope paint(hwnd, s.font);
  HDC dc = paint.dc();
  if (!dc) return;
  Rect client = ClientRect(hwnd);
  look::FillSolid(dc, client, look::WindowColor());
  DWORD style = StyleOf(hwnd);
  // The masked types are whole values, not separate bits, hence the comparisons with ==.
  DWORD type = style & SS_TYPEMASK;
  UINT format = DT_WORDBREAK;
  if (type == SS_CENTER) format |= DT_CENTER;
  if (type == SS_RIGHT) format |= DT_RIGHT;
  if (type == SS_LEFTNOWORDWRAP) format = DT_SINGLELINE;
  // DT_VCENTER works only on a single line, so wrapping goes: SS_CENTER with SS_CENTERIMAGE ends
  // as DT_CENTER | DT_SINGLELINE | DT_VCENTER.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  COLORREF ink = IsWindowEnabled(hwnd) ? look::TextColor() : look::GrayTextColor();
  look::DrawLabel(dc, WindowText(hwnd), client, format, ink);
}

LRESULT StaticControl::Message(HWND hwnd, Static& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      // The default procedure stores the text, so it runs before the repaint is requested.
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETFONT:
      // Only the handle is kept and it is never deleted here; the sender must keep the font alive
      // while the label uses it.
      s.font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(static_cast<DWORD_PTR>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_LBUTTONUP:
      // The parent may destroy the label while handling this, so nothing touches it afterwards.
      if (StyleOf(hwnd) & SS_NOTIFY) NotifyParentCommand(hwnd, STN_CLICKED);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

WNDPROC StaticWindowProc() { return ControlSkeleton<StaticControl>::WindowProc; }

}  // namespace controls
