/*
 * Wraps the window calls that controls repeat: reading styles, ids, text and class names,
 * notifying the parent, and preparing a device context. Notifications are sent synchronously, so
 * the parent's handler has finished, and may have destroyed the control, when they return. The two
 * scope classes pair acquiring a context with releasing it and keep a font selected in between,
 * using the default GUI font when given none.
 */
#include "platform/controls/control_common.h"

#include <vector>

namespace controls {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
int ControlId(HWND hwnd) { return static_cast<int>(GetWindowLong(hwnd, GWL_ID)); }
bool HasStyle(HWND hwnd, DWORD bits) { return (StyleOf(hwnd) & bits) == bits; }

void NotifyParentCommand(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ControlId(control)), code),
              reinterpret_cast<LPARAM>(control));
}

// The header is usually the first member of a larger record, which the parent may fill in; the
// caller reads the answer there or in the result. Without a parent the result is 0.
LRESULT NotifyParent(HWND control, NMHDR* header, UINT code) {
  HWND parent = GetParent(control);
  if (!parent) return 0;
  header->hwndFrom = control;
  header->idFrom = static_cast<UINT_PTR>(ControlId(control));
  header->code = code;
  return SendMessage(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

HFONT DefaultControlFont() { return GetStockObject(DEFAULT_GUI_FONT); }

Rect ClientRect(HWND hwnd) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  return Rect(rc);
}

POINT PointFromLParam(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

std::u16string WindowText(HWND hwnd) {
  int length = GetWindowTextLength(hwnd);
  if (length <= 0) return {};
  // One extra unit holds the terminator. The count actually copied sets the result's length.
  std::vector<WCHAR> buffer(static_cast<size_t>(length) + 1);
  int got = GetWindowText(hwnd, buffer.data(), length + 1);
  return std::u16string(buffer.data(), static_cast<size_t>(got < 0 ? 0 : got));
}

PaintScope::PaintScope(HWND hwnd, HFONT font) : hwnd_(hwnd) {
  BeginPaint(hwnd, &paint_);
  if (paint_.hdc) font_.emplace(paint_.hdc, font ? font : DefaultControlFont());
}

PaintScope::~PaintScope() {
  // The old font must be selected back while the context is still valid, so this precedes
  // EndPaint.
  font_.reset();
  EndPaint(hwnd_, &paint_);
}

MeasureScope::MeasureScope(HWND hwnd, HFONT font) : hwnd_(hwnd) {
  dc_ = GetDC(hwnd);
  if (dc_) font_.emplace(dc_, font ? font : DefaultControlFont());
}

MeasureScope::~MeasureScope() {
  font_.reset();
  if (dc_) ReleaseDC(hwnd_, dc_);
}

int MeasureScope::TextWidth(std::u16string_view text) const {
  if (!dc_ || text.empty()) return 0;
  std::u16string copy(text);
  SIZE size{};
  GetTextExtentPoint32(dc_, copy.c_str(), static_cast<int>(copy.size()), &size);
  return size.cx;
}

int MeasureScope::LineHeight() const {
  TEXTMETRIC tm{};
  // A fixed fallback keeps layout code working with a positive height when no context or metrics
  // are available.
  if (!dc_ || !GetTextMetrics(dc_, &tm)) return 13;
  return tm.tmHeight + tm.tmExternalLeading;
}

bool KeyIsDown(UINT virtualKey) { return (GetKeyState(static_cast<int>(virtualKey)) & 0x8000) != 0; }

std::u16string ClassNameOf(HWND hwnd) {
  WCHAR buffer[64] = {};
  int n = GetClassName(hwnd, buffer, 64);
  return std::u16string(buffer, static_cast<size_t>(n < 0 ? 0 : n));
}

bool IsClass(HWND hwnd, const char16_t* className) {
  std::u16string name = ClassNameOf(hwnd);
  std::u16string want(className);
  if (name.size() != want.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    // Folds ASCII letters only, so "EDIT" matches "Edit" while other characters must be identical.
    auto fold = [](char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; };
    if (fold(name[i]) != fold(want[i])) return false;
  }
  return true;
}

}  // namespace controls
