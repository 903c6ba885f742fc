// The EDIT class, single line: typing, deletion, caret movement, selection
// by keys and stylus, and the EM_ messages programs use.
//
// The text lives in the control's record (the window text is kept equal to
// it for the benefit of the window system). The caret is a steady one-pixel
// bar while the control has the focus: screenshots stay deterministic. The
// selection runs from the anchor to the caret; typing replaces it.
// ES_NUMBER refuses anything but digits without a beep; the length limit
// (EM_LIMITTEXT) refuses what would not fit and sends EN_MAXTEXT.
//
// FIXME: single line only (ES_MULTILINE is ignored) and no clipboard
// (WM_CUT/COPY/PASTE): nothing on the device needs them yet.
#include <algorithm>
#include <vector>

#include "platform/controls/control_classes.h"
#include "platform/controls/control_common.h"
#include "platform/controls/control_skeleton.h"
#include "platform/controls/look.h"

namespace controls {
namespace {

// The limit counts UTF-16 units. It holds until EM_LIMITTEXT sets another, and EM_LIMITTEXT with 0
// brings it back.
constexpr int kDefaultLimit = 30000;

// Rule for all code here: anchor and caret stay within 0..text.size(), because ScrollToCaret,
// Paint and ReplaceSelection index the text or its width table with them unchecked. Code that
// shortens the text must move both before it calls Changed. Either one may be the larger.
struct Edit {
  std::u16string text;
  int anchor = 0;
  int caret = 0;
  int limit = kDefaultLimit;
  int scroll = 0;   // pixels of text scrolled out on the left
  bool focused = false;
  bool modified = false;
  bool selecting = false;   // stylus held down inside
  HFONT font = nullptr;

  // Anchor 5 and caret 2 give the range 2 to 5, end excluded. Editing code uses these two, while
  // extending a selection moves the caret alone.
  int SelStart() const { return std::min(anchor, caret); }
  int SelEnd() const { return std::max(anchor, caret); }
  bool HasSelection() const { return anchor != caret; }
};

struct EditControl {
  using Record = Edit;
  // The name may be a resource id in place of a pointer, so IS_INTRESOURCE is tested before it is
  // read as a string. The initial text sends no notification and leaves modified false.
  static void Created(HWND, Edit& e, const CREATESTRUCT* cs) {
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) e.text = cs->lpszName;
  }
  static void Destroying(HWND hwnd, Edit&) {
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  static void Paint(HWND hwnd, const Edit& e);
  static LRESULT Message(HWND hwnd, Edit& e, UINT message, WPARAM wParam, LPARAM lParam);
};

int Margin() { return look::Scale(2); }

// The mask has exactly one star for each unit of the text, so caret and selection positions fit
// the shown string and its widths without conversion.
std::u16string DisplayText(HWND hwnd, const Edit& e) {
  if (StyleOf(hwnd) & ES_PASSWORD) return std::u16string(e.text.size(), u'*');
  return e.text;
}

// widths[i] = pixel width of the first i characters; widths has size()+1 entries.
std::vector<int> PrefixWidths(HDC dc, const std::u16string& text) {
  // The table has an entry even for empty text, so widths.back() and widths[0] are valid for every
  // caller. Without a device context all entries stay 0.
  std::vector<int> widths(text.size() + 1, 0);
  if (text.empty() || !dc) return widths;
  std::vector<int> dx(text.size(), 0);
  int fit = 0;
  SIZE size{};
  // One call yields the extent up to and including each character, hence the shift by one: dx {6,
  // 13} becomes widths {0, 6, 13}. The result counts only if every character was measured.
  if (GetTextExtentExPoint(dc, text.c_str(), static_cast<int>(text.size()), 0x3FFFFFFF, &fit, dx.data(), &size) &&
      fit == static_cast<int>(text.size())) {
    for (size_t i = 0; i < text.size(); ++i) widths[i + 1] = dx[i];
    return widths;
  }
  // The slower way measures each prefix by itself, since adding up single character widths could
  // differ from the width of the string as drawn.
  for (size_t i = 1; i <= text.size(); ++i) {
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(i), &size);
    widths[i] = size.cx;
  }
  return widths;
}

struct Layout {
  std::vector<int> widths;
  int originX = 0;   // client x of the text's first pixel
  int top = 0;
  int lineHeight = 13;
};

// Paint and HitTest both take their geometry from here, so a tap lands on the character drawn
// under it. The device context must already have the control's font selected, as the widths and
// the line height come from it.
Layout LayOut(HWND hwnd, const Edit& e, HDC dc) {
  Layout layout;
  layout.widths = PrefixWidths(dc, DisplayText(hwnd, e));
  TEXTMETRIC tm{};
  if (dc && GetTextMetrics(dc, &tm)) layout.lineHeight = tm.tmHeight;
  Rect client = ClientRect(hwnd);
  int avail = client.Width() - 2 * Margin();
  int textWidth = layout.widths.back();
  DWORD align = StyleOf(hwnd) & (ES_CENTER | ES_RIGHT);
  int x = Margin() - e.scroll;
  // Alignment applies only to text that fits; longer text starts at the left margin less the
  // scroll. With a margin of 2, 100 pixels available and text 40 wide, centred text starts at 32
  // and right-aligned text at 62.
  if (textWidth <= avail) {
    if (align == ES_CENTER) x = Margin() + (avail - textWidth) / 2;
    if (align == ES_RIGHT) x = Margin() + avail - textWidth;
  }
  layout.originX = x;
  layout.top = std::max(0, (client.Height() - layout.lineHeight) / 2);
  return layout;
}

// Keeps the caret inside the visible width by moving the horizontal scroll.
void ScrollToCaret(HWND hwnd, Edit& e) {
  MeasureScope measure(hwnd, e.font);
  std::vector<int> widths = PrefixWidths(measure.dc(), DisplayText(hwnd, e));
  int avail = std::max(1, ClientRect(hwnd).Width() - 2 * Margin());
  int textWidth = widths.back();
  // Text that fits drops any old scroll, otherwise deleting from a long text would leave its start
  // hidden.
  if (textWidth <= avail) {
    e.scroll = 0;
    return;
  }
  // With 90 pixels available and text 200 wide, a caret at 150 moves the scroll from 0 to 60, just
  // enough to show it. If the caret then goes back to 50, the scroll becomes 50 - 30 = 20, which
  // keeps a third of the box in view before the caret.
  int caretX = widths[static_cast<size_t>(e.caret)];
  if (caretX - e.scroll > avail) e.scroll = caretX - avail;
  if (caretX - e.scroll < 0) e.scroll = std::max(0, caretX - avail / 3);
  // The extra pixel in the upper bound leaves room for the caret bar after the last character.
  e.scroll = std::clamp(e.scroll, 0, textWidth - avail + 1);
}

// The common end of every text change. The caller has already updated text, anchor and caret,
// because the scroll is worked out from them and the parent may read the control while it handles
// the notifications, which come last.
void Changed(HWND hwnd, Edit& e, bool notify) {
  e.modified = true;
  // This goes straight to DefWindowProc. Sending WM_SETTEXT to the control itself would run its
  // own handler, which resets the caret and calls Changed again.
  DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(e.text.c_str()));
  ScrollToCaret(hwnd, e);
  InvalidateRect(hwnd, nullptr, FALSE);
  if (notify) {
    NotifyParentCommand(hwnd, EN_UPDATE);
    NotifyParentCommand(hwnd, EN_CHANGE);
  }
}

void SelectionMoved(HWND hwnd, Edit& e) {
  ScrollToCaret(hwnd, e);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Replaces the selection by insert, cut to the limit. Returns false when
// nothing of insert fits (and insert was not empty).
bool ReplaceSelection(HWND hwnd, Edit& e, std::u16string insert, bool notify) {
  int start = e.SelStart(), end = e.SelEnd();
  // The selected text is about to go, so it counts as free room. With limit 5, text "abcd" and
  // "bc" selected, room is 5 - (4 - 2) = 3: inserting "wxyz" stores "awxyd", puts the caret at 4
  // and then sends EN_MAXTEXT.
  int room = e.limit - (static_cast<int>(e.text.size()) - (end - start));
  bool cut = false;
  if (static_cast<int>(insert.size()) > room) {
    // Room is negative when EM_LIMITTEXT was set below the length of the present text, so it is
    // raised to 0 before the conversion to an unsigned size.
    insert.resize(static_cast<size_t>(std::max(0, room)));
    cut = true;
  }
  // With nothing to insert and nothing to remove, the text stays as it is and neither EN_UPDATE
  // nor EN_CHANGE is sent.
  if (cut && insert.empty() && start == end) {
    NotifyParentCommand(hwnd, EN_MAXTEXT);
    return false;
  }
  e.text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), insert);
  e.anchor = e.caret = start + static_cast<int>(insert.size());
  Changed(hwnd, e, notify);
  if (cut) NotifyParentCommand(hwnd, EN_MAXTEXT);
  return true;
}

// The style bit is the only record of this state. EM_SETREADONLY changes that bit, and the next
// key sees it.
bool IsReadOnly(HWND hwnd) { return (StyleOf(hwnd) & ES_READONLY) != 0; }

void TypeCharacter(HWND hwnd, Edit& e, WCHAR ch) {
  if (IsReadOnly(hwnd)) return;
  if (ch == 8) {   // backspace
    if (e.HasSelection()) {
      ReplaceSelection(hwnd, e, u"", true);
    } else if (e.caret > 0) {
      // The erase uses the old caret position and the decrement follows. Both ends move together
      // before Changed measures the shorter text.
      e.text.erase(static_cast<size_t>(e.caret - 1), 1);
      e.anchor = --e.caret;
      Changed(hwnd, e, true);
    }
    return;
  }
  if (ch < 0x20 || ch == 0x7F) return;   // control characters are not text
  if ((StyleOf(hwnd) & ES_NUMBER) && (ch < u'0' || ch > u'9')) return;
  DWORD style = StyleOf(hwnd);
  // Only the ASCII letters change case. This comes before the width check below, so that the
  // character measured is the one that gets stored.
  if (style & ES_UPPERCASE && ch >= u'a' && ch <= u'z') ch = static_cast<WCHAR>(ch - 32);
  if (style & ES_LOWERCASE && ch >= u'A' && ch <= u'Z') ch = static_cast<WCHAR>(ch + 32);
  if (!(style & ES_AUTOHSCROLL)) {
    // Without horizontal scrolling the text must fit the box.
    std::u16string next = e.text;
    // The trial copy has the selection replaced already, so typing over a selection in a full box
    // is accepted when the result fits.
    next.replace(static_cast<size_t>(e.SelStart()), static_cast<size_t>(e.SelEnd() - e.SelStart()), 1, ch);
    MeasureScope measure(hwnd, e.font);
    if (measure.TextWidth(next) > ClientRect(hwnd).Width() - 2 * Margin()) {
      NotifyParentCommand(hwnd, EN_MAXTEXT);
      return;
    }
  }
  ReplaceSelection(hwnd, e, std::u16string(1, ch), true);
}

void KeyDown(HWND hwnd, Edit& e, UINT key) {
  bool shift = KeyIsDown(VK_SHIFT);
  int length = static_cast<int>(e.text.size());
  // Shift keeps the anchor where it is, so the selection grows or shrinks with the caret. Without
  // Shift the anchor follows. With 2 to 5 selected, Left goes to 2 and Right to 5, whichever end
  // the caret was at.
  auto moveTo = [&](int pos) {
    if (!shift && e.HasSelection() && (key == VK_LEFT || key == VK_RIGHT)) {
      // An arrow without Shift collapses the selection to its edge.
      pos = key == VK_LEFT ? e.SelStart() : e.SelEnd();
    }
    e.caret = std::clamp(pos, 0, length);
    if (!shift) e.anchor = e.caret;
    SelectionMoved(hwnd, e);
  };
  switch (key) {
    case VK_LEFT: moveTo(e.caret - 1); break;
    case VK_RIGHT: moveTo(e.caret + 1); break;
    case VK_HOME: moveTo(0); break;
    case VK_END: moveTo(length); break;
    case VK_DELETE:
      if (IsReadOnly(hwnd)) break;
      if (e.HasSelection()) {
        ReplaceSelection(hwnd, e, u"", true);
      } else if (e.caret < length) {
        e.text.erase(static_cast<size_t>(e.caret), 1);
        Changed(hwnd, e, true);
      }
      break;
    default: break;
  }
}

// Gives a caret position, not a character index: the boundary nearest to x. With widths {0, 6,
// 12}, 2 pixels into the text gives 0, 4 gives 1 and 10 gives 2. Points past the end give the
// text's length, and empty text gives 0.
int HitTest(HWND hwnd, const Edit& e, int x) {
  MeasureScope measure(hwnd, e.font);
  Layout layout = LayOut(hwnd, e, measure.dc());
  int rel = x - layout.originX;
  const std::vector<int>& w = layout.widths;
  for (size_t i = 0; i + 1 < w.size(); ++i) {
    if (rel < (w[i] + w[i + 1]) / 2) return static_cast<int>(i);
  }
  return static_cast<int>(w.size()) - 1;
}

void EditControl::Paint(HWND hwnd, const Edit& e) {
  PaintScope paint(hwnd, e.font);
  HDC dc = paint.dc();
  if (!dc) return;
  Rect client = ClientRect(hwnd);
  bool disabled = !IsWindowEnabled(hwnd);
  look::FillSolid(dc, client, look::WindowColor());
  Layout layout = LayOut(hwnd, e, dc);
  std::u16string shown = DisplayText(hwnd, e);
  Rect line(0, layout.top, client.right, layout.top + layout.lineHeight);
  COLORREF ink = disabled ? look::GrayTextColor() : look::TextColor();
  // The rectangle reaches far beyond the client area so that alignment and width never shorten the
  // text; the window's own clipping cuts it.
  look::DrawLabel(dc, shown, Rect(layout.originX, line.top, client.right + 4096, line.bottom),
                  DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP, ink);
  bool showSelection = e.focused || (StyleOf(hwnd) & ES_NOHIDESEL);
  if (showSelection && e.HasSelection()) {
    int x0 = layout.originX + layout.widths[static_cast<size_t>(e.SelStart())];
    int x1 = layout.originX + layout.widths[static_cast<size_t>(e.SelEnd())];
    Rect band(x0, line.top, x1, line.bottom);
    // The whole text is already drawn, so the band covers the selected part and that part is drawn
    // again in the highlight colour, starting at the same x.
    look::FillSolid(dc, band, look::HighlightColor());
    std::u16string selected = shown.substr(static_cast<size_t>(e.SelStart()), static_cast<size_t>(e.SelEnd() - e.SelStart()));
    look::DrawLabel(dc, selected, Rect(x0, line.top, x1 + 4096, line.bottom),
                    DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP, look::HighlightTextColor());
  }
  if (e.focused && !e.HasSelection()) {
    int x = layout.originX + layout.widths[static_cast<size_t>(e.caret)];
    // At the end of right-aligned or scrolled text the caret can fall on or past the edge; the
    // clamp keeps its one pixel inside the client area.
    x = std::clamp(x, 0, std::max(0, client.right - 1));
    look::FillSolid(dc, Rect(x, line.top, x + 1, line.bottom), look::TextColor());
  }
}

// A negative end means the end of the text, so 0 and -1 select everything with the caret last.
// Start may exceed end: 3 and 1 put the anchor at 3 and the caret at 1, which selects 1 to 3.
void SetSelection(HWND hwnd, Edit& e, int start, int end) {
  int length = static_cast<int>(e.text.size());
  if (start == -1) {
    e.anchor = e.caret;   // no selection; the caret stays
  } else {
    if (start < 0) start = 0;
    if (end < 0 || end > length) end = length;
    e.anchor = std::min(start, length);
    e.caret = end;
  }
  SelectionMoved(hwnd, e);
}

LRESULT EditControl::Message(HWND hwnd, Edit& e, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR:
      TypeCharacter(hwnd, e, static_cast<WCHAR>(wParam));
      return 0;
    case WM_KEYDOWN:
      KeyDown(hwnd, e, static_cast<UINT>(wParam));
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus delivers its messages before it returns, among them EN_SETFOCUS to the parent,
      // whose handler may destroy this control. The check comes before any further use of the
      // record.
      if (!IsWindow(hwnd)) return 0;
      int pos = HitTest(hwnd, e, GET_X_LPARAM(lParam));
      e.caret = pos;
      if (!KeyIsDown(VK_SHIFT)) e.anchor = pos;
      e.selecting = true;
      // Capture keeps the moves coming when the stylus leaves the control, so the selection can be
      // dragged past its edges.
      SetCapture(hwnd);
      SelectionMoved(hwnd, e);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (e.selecting) {
        int pos = HitTest(hwnd, e, GET_X_LPARAM(lParam));
        if (pos != e.caret) {
          e.caret = pos;
          SelectionMoved(hwnd, e);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (e.selecting) {
        // The flag is cleared first because ReleaseCapture sends WM_CAPTURECHANGED back to this
        // procedure.
        e.selecting = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      e.selecting = false;
      if (message == WM_CANCELMODE && GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_SETFOCUS:
      e.focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParentCommand(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      e.focused = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParentCommand(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETTEXT: {
      auto* text = reinterpret_cast<LPCWSTR>(lParam);
      e.text = text ? std::u16string(text) : std::u16string();
      e.anchor = e.caret = 0;
      e.scroll = 0;
      Changed(hwnd, e, true);
      // This has to follow Changed, which sets the flag: text set by a program does not count as
      // the user's edit.
      e.modified = false;
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<LPWSTR>(lParam);
      int max = static_cast<int>(wParam);
      if (!out || max <= 0) return 0;
      // The size in wParam includes the terminating null, the result does not: "hello" with a size
      // of 4 copies "hel" and returns 3.
      int n = std::min(max - 1, static_cast<int>(e.text.size()));
      std::copy_n(e.text.begin(), n, out);
      out[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(e.text.size());
    case WM_SETFONT:
      e.font = reinterpret_cast<HFONT>(wParam);
      ScrollToCaret(hwnd, e);
      if (LOWORD(static_cast<DWORD_PTR>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(e.font);
    case WM_GETDLGCODE:
      // In a dialog this keeps the arrow keys for the caret instead of moving the focus, and tells
      // the dialog manager that the control understands EM_SETSEL.
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_GETSEL: {
      if (auto* start = reinterpret_cast<DWORD*>(wParam)) *start = static_cast<DWORD>(e.SelStart());
      if (auto* end = reinterpret_cast<DWORD*>(lParam)) *end = static_cast<DWORD>(e.SelEnd());
      // The packed result holds 16 bits for each end; the two optional pointers receive the full
      // values.
      return MAKELONG(static_cast<WORD>(e.SelStart()), static_cast<WORD>(e.SelEnd()));
    }
    case EM_SETSEL:
      SetSelection(hwnd, e, static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
      return 0;
    case EM_REPLACESEL: {
      auto* text = reinterpret_cast<LPCWSTR>(lParam);
      ReplaceSelection(hwnd, e, text ? std::u16string(text) : std::u16string(), true);
      return 0;
    }
    case EM_LIMITTEXT:
      // The cap keeps the value positive when it becomes an int. Text already longer than the new
      // limit is not cut.
      e.limit = wParam == 0 ? kDefaultLimit : static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE));
      return 0;
    case EM_GETLIMITTEXT:
      return e.limit;
    case EM_SETREADONLY: {
      DWORD style = StyleOf(hwnd);
      style = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case EM_GETMODIFY:
      return e.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      e.modified = wParam != 0;
      return 0;
    case EM_GETLINECOUNT:
      return 1;
    case EM_SCROLLCARET:
      SelectionMoved(hwnd, e);
      return TRUE;
    case EM_GETRECT: {
      if (auto* rc = reinterpret_cast<RECT*>(lParam)) *rc = ClientRect(hwnd).Inflated(-Margin(), 0).ToRECT();
      return 0;
    }
    case WM_CLEAR:
      if (!IsReadOnly(hwnd) && e.HasSelection()) ReplaceSelection(hwnd, e, u"", true);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

WNDPROC EditWindowProc() { return ControlSkeleton<EditControl>::WindowProc; }

}  // namespace controls
