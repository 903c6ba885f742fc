// The LISTBOX class: a single-selection list of text lines with an optional
// vertical scroll bar (WS_VSCROLL) drawn inside the client area when the
// lines do not fit.
//
// Lines keep their insertion order unless LBS_SORT. LBN_SELCHANGE (with
// LBS_NOTIFY) reports only a user's choice, by tap or by key; LB_SETCURSEL
// never notifies.
//
// FIXME: single selection only (LBS_MULTIPLESEL and owner-drawn lines are
// not implemented).
#include <algorithm>
#include <vector>

#include "platform/controls/control_classes.h"
#include "platform/controls/control_common.h"
#include "platform/controls/control_skeleton.h"
#include "platform/controls/list_lines.h"
#include "platform/controls/look.h"

namespace controls {
namespace {

// Holding a scroll arrow repeats the step on a device-time timer.
constexpr UINT_PTR kRepeatTimer = 1;
// The first wait is longer than the later ones, so a short tap on an arrow moves the list by a
// single line.
constexpr UINT kFirstDelayMs = 400;
constexpr UINT kRepeatMs = 100;

// Selection is an index into lines, or -1 for none, so whatever adds or removes lines must adjust
// it too. Top is the index of the first line drawn. The pressed part and tracking describe one
// stylus press and are both reset when it ends.
struct ListBox {
  std::vector<ListLine> lines;
  int selection = -1;
  int top = 0;
  bool focused = false;
  bool tracking = false;   // stylus held down on the lines
  look::ScrollPart pressedPart = look::ScrollPart::None;
  HFONT font = nullptr;
  int Count() const { return static_cast<int>(lines.size()); }
};

struct ListBoxControl {
  using Record = ListBox;
  static void Destroying(HWND hwnd, ListBox&) {
    // The repeat timer and the capture may both be active if the window is destroyed during a
    // press.
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  static void Paint(HWND hwnd, const ListBox& l);
  static LRESULT Message(HWND hwnd, ListBox& l, UINT message, WPARAM wParam, LPARAM lParam);
};

// Measured from the current font on each call and not stored, so a new font needs no other update
// for the row height.
int ItemHeight(HWND hwnd, const ListBox& l) {
  MeasureScope measure(hwnd, l.font);
  return measure.LineHeight() + look::Scale(3);
}

// Counts whole lines only: a height of 100 with lines of 16 gives 6, though Paint also draws the
// part of a seventh. At least 1 is returned, so paging and scroll ranges work in a very low box.
int VisibleLines(HWND hwnd, const ListBox& l) {
  return std::max(1, ClientRect(hwnd).Height() / std::max(1, ItemHeight(hwnd, l)));
}

// The count comes from the full client height, which the vertical bar does not reduce, so showing
// the bar cannot change the answer. LBS_DISABLENOSCROLL keeps the bar even when all lines fit.
bool ShowsScrollBar(HWND hwnd, const ListBox& l) {
  return (StyleOf(hwnd) & WS_VSCROLL) && (l.Count() > VisibleLines(hwnd, l) || (StyleOf(hwnd) & LBS_DISABLENOSCROLL));
}

Rect LinesRect(HWND hwnd, const ListBox& l) {
  Rect client = ClientRect(hwnd);
  if (ShowsScrollBar(hwnd, l)) client.right -= look::ScrollBarWidth();
  return client;
}

// Laid out afresh from the present top and count for drawing, tapping and dragging alike, so the
// parts hit are the parts drawn.
look::ScrollBarLayout ScrollBar(HWND hwnd, const ListBox& l) {
  Rect client = ClientRect(hwnd);
  Rect bar(client.right - look::ScrollBarWidth(), client.top, client.right, client.bottom);
  return look::LayOutScrollBar(bar, l.top, VisibleLines(hwnd, l), l.Count());
}

// The largest top that still fills the box: 10 lines with 6 visible give 4. It is 0 when
// everything fits.
int MaxTop(HWND hwnd, const ListBox& l) { return std::max(0, l.Count() - VisibleLines(hwnd, l)); }

// Callers may pass any value, such as top - 1 at the start of the list, since the clamp is here. A
// call that changes nothing does not repaint.
void SetTop(HWND hwnd, ListBox& l, int top) {
  top = std::clamp(top, 0, MaxTop(hwnd, l));
  if (top == l.top) return;
  l.top = top;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void EnsureVisible(HWND hwnd, ListBox& l, int index) {
  if (index < 0) return;
  int visible = VisibleLines(hwnd, l);
  if (index < l.top) SetTop(hwnd, l, index);
  else if (index >= l.top + visible) SetTop(hwnd, l, index - visible + 1);
}

// An index of -1 clears the selection. A user's tap on the line already selected notifies again,
// while the key and drag paths call in only when the line differs. The notification comes last, so
// a parent that asks for the selection in its handler gets the new one.
void Select(HWND hwnd, ListBox& l, int index, bool byUser) {
  if (index < -1 || index >= l.Count()) return;
  bool changed = index != l.selection;
  l.selection = index;
  EnsureVisible(hwnd, l, index);
  if (changed) InvalidateRect(hwnd, nullptr, FALSE);
  if (byUser && (StyleOf(hwnd) & LBS_NOTIFY)) NotifyParentCommand(hwnd, LBN_SELCHANGE);
}

// Folds only A to Z and compares other characters by code value. When one string begins with the
// other, the shorter sorts first. Sorting and searching both use this order.
int CompareNoCase(const std::u16string& a, const std::u16string& b) {
  auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; };
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = fold(a[i]), y = fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int Insert(HWND hwnd, ListBox& l, int index, LPCWSTR text) {
  std::u16string s = text ? std::u16string(text) : std::u16string();
  if (index < 0 || index > l.Count()) index = l.Count();
  // The scan stops at the first line greater than the new one, so equal lines keep their order of
  // insertion: "b" added to "a", "C" goes to index 1.
  if (StyleOf(hwnd) & LBS_SORT) {
    index = 0;
    while (index < l.Count() && CompareNoCase(l.lines[static_cast<size_t>(index)].text, s) <= 0) ++index;
  }
  l.lines.insert(l.lines.begin() + index, ListLine{std::move(s), 0});
  // The selected line moves down when the new one lands at or above it, so the index must follow.
  // With no selection, -1 is below every index and stays.
  if (l.selection >= index) ++l.selection;
  InvalidateRect(hwnd, nullptr, FALSE);
  return index;
}

LRESULT Delete(HWND hwnd, ListBox& l, int index) {
  if (index < 0 || index >= l.Count()) return LB_ERR;
  l.lines.erase(l.lines.begin() + index);
  // Deleting the selected line leaves no selection and sends no notification; deleting one above
  // it moves the index up with its line.
  if (l.selection == index) l.selection = -1;
  else if (l.selection > index) --l.selection;
  // With fewer lines the old top could lie past the new maximum and leave blank space below the
  // last line.
  l.top = std::clamp(l.top, 0, MaxTop(hwnd, l));
  InvalidateRect(hwnd, nullptr, TRUE);
  return l.Count();
}

int Find(const ListBox& l, int after, LPCWSTR text, bool exact) {
  if (!text) return static_cast<int>(LB_ERR);
  std::u16string want(text);
  int n = l.Count();
  for (int step = 1; step <= n; ++step) {
    int i = ((after < -1 ? -1 : after) + step) % n;
    const std::u16string& s = l.lines[static_cast<size_t>(i)].text;
    if (exact ? CompareNoCase(s, want) == 0 : CompareNoCase(s.substr(0, want.size()), want) == 0) return i;
  }
  return static_cast<int>(LB_ERR);
}

void ListBoxControl::Paint(HWND hwnd, const ListBox& l) {
  PaintScope paint(hwnd, l.font);
  HDC dc = paint.dc();
  if (!dc) return;
  Rect area = LinesRect(hwnd, l);
  look::FillSolid(dc, ClientRect(hwnd), look::WindowColor());
  bool disabled = !IsWindowEnabled(hwnd);
  int height = ItemHeight(hwnd, l);
  // Drawing starts at top and stops at the first row wholly below the area, so the cost depends on
  // the box's height and not on the number of lines.
  for (int i = l.top; i < l.Count(); ++i) {
    int y = area.top + (i - l.top) * height;
    if (y >= area.bottom) break;
    Rect row(area.left, y, area.right, y + height);
    bool selected = i == l.selection;
    COLORREF ink = disabled ? look::GrayTextColor() : look::TextColor();
    // A disabled list shows its selected line in plain grey, without the highlight band.
    if (selected && !disabled) {
      look::FillSolid(dc, row, look::HighlightColor());
      ink = look::HighlightTextColor();
    }
    look::DrawLabel(dc, l.lines[static_cast<size_t>(i)].text, row.Inflated(-look::Scale(2), 0),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, ink);
    if (selected && l.focused) look::DrawFocus(dc, row);
  }
  // A focused list without a selected line (an empty one) still shows where
  // the keys are: the mark around its first line's place.
  if (l.focused && (l.selection < 0 || l.selection >= l.Count()))
    look::DrawFocus(dc, Rect(area.left, area.top, area.right, std::min(area.bottom, area.top + height)));
  if (ShowsScrollBar(hwnd, l)) look::DrawScrollBar(dc, ScrollBar(hwnd, l), l.pressedPart, disabled);
}

// Arrows step one line and start the repeat; the track on either side of the thumb moves a page,
// once per tap. Pressing the thumb only records it, and DragThumb does the rest on later moves.
void TapScrollBar(HWND hwnd, ListBox& l, gdi::Point p) {
  look::ScrollBarLayout bar = ScrollBar(hwnd, l);
  int page = VisibleLines(hwnd, l);
  if (bar.up.Contains(p)) {
    l.pressedPart = look::ScrollPart::Up;
    SetTop(hwnd, l, l.top - 1);
    SetTimer(hwnd, kRepeatTimer, kFirstDelayMs, nullptr);
  } else if (bar.down.Contains(p)) {
    l.pressedPart = look::ScrollPart::Down;
    SetTop(hwnd, l, l.top + 1);
    SetTimer(hwnd, kRepeatTimer, kFirstDelayMs, nullptr);
  } else if (bar.thumb.Contains(p)) {
    l.pressedPart = look::ScrollPart::Thumb;
  } else if (!bar.thumb.Empty() && p.y < bar.thumb.top) {
    SetTop(hwnd, l, l.top - page);
  } else if (!bar.thumb.Empty() && p.y >= bar.thumb.bottom) {
    SetTop(hwnd, l, l.top + page);
  }
  // Needed even when top did not change, because a pressed arrow is drawn differently.
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Puts the thumb's middle under the stylus and converts its place to a top line, rounded to the
// nearest. With a track of 100, a thumb of 20 and a maximum top of 4, the stylus 50 below the
// track's start gives (40 * 4 + 40) / 80 = 2. Positions beyond the track are clamped in SetTop.
void DragThumb(HWND hwnd, ListBox& l, gdi::Point p) {
  look::ScrollBarLayout bar = ScrollBar(hwnd, l);
  int travel = bar.track.Height() - bar.thumb.Height();
  // A thumb that fills the track has nowhere to go, and the division below needs a positive
  // travel.
  if (travel <= 0) return;
  int offset = p.y - bar.track.top - bar.thumb.Height() / 2;
  SetTop(hwnd, l, (offset * MaxTop(hwnd, l) + travel / 2) / travel);
}

int LineAt(HWND hwnd, const ListBox& l, gdi::Point p) {
  Rect area = LinesRect(hwnd, l);
  int height = std::max(1, ItemHeight(hwnd, l));
  if (p.y < area.top) return std::max(0, l.top - 1);
  int index = l.top + (p.y - area.top) / height;
  return std::min(index, l.Count() - 1);
}

void KeyDown(HWND hwnd, ListBox& l, UINT key) {
  if (l.Count() == 0) return;
  int page = VisibleLines(hwnd, l);
  int current = l.selection;
  int next = current;
  switch (key) {
    case VK_UP: next = current < 0 ? 0 : current - 1; break;
    case VK_DOWN: next = current < 0 ? 0 : current + 1; break;
    case VK_PRIOR: next = current - page + 1; break;
    case VK_NEXT: next = current + page - 1; break;
    case VK_HOME: next = 0; break;
    case VK_END: next = l.Count() - 1; break;
    default: return;
  }
  next = std::clamp(next, 0, l.Count() - 1);
  if (next != current) Select(hwnd, l, next, true);
}

LRESULT ListBoxControl::Message(HWND hwnd, ListBox& l, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (!IsWindow(hwnd)) return 0;
      gdi::Point p(PointFromLParam(lParam));
      // Taken before the tap is sorted out, because both a thumb drag and a selection drag need
      // the moves outside the window.
      SetCapture(hwnd);
      if (ShowsScrollBar(hwnd, l) && !LinesRect(hwnd, l).Contains(p)) {
        TapScrollBar(hwnd, l, p);
        return 0;
      }
      l.tracking = true;
      int index = LineAt(hwnd, l, p);
      if (index >= 0 && (StyleOf(hwnd) & LBS_NOSEL) == 0) Select(hwnd, l, index, true);
      return 0;
    }
    case WM_MOUSEMOVE: {
      gdi::Point p(PointFromLParam(lParam));
      if (l.pressedPart == look::ScrollPart::Thumb) {
        DragThumb(hwnd, l, p);
      } else if (l.tracking && (StyleOf(hwnd) & LBS_NOSEL) == 0) {
        int index = LineAt(hwnd, l, p);
        if (index >= 0 && index != l.selection) Select(hwnd, l, index, true);
      }
      return 0;
    }
    case WM_TIMER:
      if (wParam == kRepeatTimer) {
        if (l.pressedPart == look::ScrollPart::Up || l.pressedPart == look::ScrollPart::Down) {
          // Setting the same timer id again replaces the first long delay with the short repeat
          // interval.
          SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
          SetTop(hwnd, l, l.top + (l.pressedPart == look::ScrollPart::Up ? -1 : 1));
        } else {
          KillTimer(hwnd, kRepeatTimer);
        }
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      KillTimer(hwnd, kRepeatTimer);
      if (l.pressedPart != look::ScrollPart::None) InvalidateRect(hwnd, nullptr, FALSE);
      // The press state is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED into this
      // same case; that second pass then finds nothing left to undo. On WM_CAPTURECHANGED itself
      // there is no capture left to give back.
      l.pressedPart = look::ScrollPart::None;
      l.tracking = false;
      if (message != WM_CAPTURECHANGED && GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_KEYDOWN:
      KeyDown(hwnd, l, static_cast<UINT>(wParam));
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      l.focused = message == WM_SETFOCUS;
      InvalidateRect(hwnd, nullptr, FALSE);
      if (StyleOf(hwnd) & LBS_NOTIFY) NotifyParentCommand(hwnd, l.focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
    case WM_SIZE:
      // A taller box shows more lines, which lowers the largest top, so the old one may need to
      // come down.
      l.top = std::clamp(l.top, 0, MaxTop(hwnd, l));
      InvalidateRect(hwnd, nullptr, FALSE);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETFONT:
      l.font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(static_cast<DWORD_PTR>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(l.font);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
      return Insert(hwnd, l, -1, reinterpret_cast<LPCWSTR>(lParam));
    case LB_INSERTSTRING:
      return Insert(hwnd, l, static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCWSTR>(lParam));
    case LB_DELETESTRING:
      return Delete(hwnd, l, static_cast<int>(static_cast<INT_PTR>(wParam)));
    case LB_RESETCONTENT:
      l.lines.clear();
      l.selection = -1;
      l.top = 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_SETCURSEL: {
      // The conversion through a signed type recovers the -1 that a program passes in the unsigned
      // wParam.
      int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index == -1) {
        Select(hwnd, l, -1, false);
        return LB_ERR;   // as documented: -1 clears and answers LB_ERR
      }
      if (index < 0 || index >= l.Count()) return LB_ERR;
      Select(hwnd, l, index, false);
      return index;
    }
    case LB_GETCURSEL:
      return l.selection;
    case LB_GETTEXT:
      return CopyLineText(l.lines, wParam, lParam, LB_ERR);
    case LB_GETTEXTLEN:
      // The comparison is unsigned, so a negative index arrives as a huge number and fails the
      // same test as one past the end.
      return wParam < static_cast<WPARAM>(l.Count()) ? static_cast<LRESULT>(l.lines[wParam].text.size()) : LB_ERR;
    case LB_GETCOUNT:
      return l.Count();
    case LB_GETTOPINDEX:
      return l.top;
    case LB_SETTOPINDEX:
      // The minimum of 1 lets index 0 succeed on an empty list.
      if (wParam >= static_cast<WPARAM>(std::max(1, l.Count()))) return LB_ERR;
      SetTop(hwnd, l, static_cast<int>(wParam));
      return 0;
    case LB_GETITEMHEIGHT:
      return ItemHeight(hwnd, l);
    case LB_GETITEMDATA:
      return wParam < static_cast<WPARAM>(l.Count()) ? l.lines[wParam].data : LB_ERR;
    case LB_SETITEMDATA:
      if (wParam >= static_cast<WPARAM>(l.Count())) return LB_ERR;
      l.lines[wParam].data = lParam;
      return 0;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      if (l.Count() == 0) return LB_ERR;
      return Find(l, static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCWSTR>(lParam),
                  message == LB_FINDSTRINGEXACT);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

WNDPROC ListBoxWindowProc() { return ControlSkeleton<ListBoxControl>::WindowProc; }

}  // namespace controls
