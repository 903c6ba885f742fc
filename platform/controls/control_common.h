// Small helpers every control shares: notifying the parent, the font a
// control draws with, painting scopes, and reading a window's text.
#pragma once

#include <optional>
#include <string>

#include "platform/api/commctrl.h"
#include "platform/api/scoped_select.h"
#include "platform/api/user.h"
#include "platform/gdi/geometry.h"

namespace controls {

using gdi::Rect;

DWORD StyleOf(HWND hwnd);
int ControlId(HWND hwnd);
bool HasStyle(HWND hwnd, DWORD bits);

// WM_COMMAND to the parent: MAKEWPARAM(id, code), lParam = the control.
void NotifyParentCommand(HWND control, WORD code);
// WM_NOTIFY to the parent with a record whose NMHDR is filled here.
LRESULT NotifyParent(HWND control, NMHDR* header, UINT code);

// The font a control draws with when WM_SETFONT gave it none.
HFONT DefaultControlFont();

Rect ClientRect(HWND hwnd);
POINT PointFromLParam(LPARAM lParam);

std::u16string WindowText(HWND hwnd);

// BeginPaint/EndPaint with the control's font selected.
class PaintScope {
 public:
  PaintScope(HWND hwnd, HFONT font);
  ~PaintScope();
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC dc() const { return paint_.hdc; }

 private:
  HWND hwnd_;
  PAINTSTRUCT paint_{};
  std::optional<ScopedSelectObject> font_;   // undone before EndPaint
};

// GetDC/ReleaseDC with a font selected, for measuring text outside painting.
class MeasureScope {
 public:
  MeasureScope(HWND hwnd, HFONT font);
  ~MeasureScope();
  MeasureScope(const MeasureScope&) = delete;
  MeasureScope& operator=(const MeasureScope&) = delete;
  HDC dc() const { return dc_; }
  int TextWidth(std::u16string_view text) const;
  int LineHeight() const;

 private:
  HWND hwnd_;
  HDC dc_ = nullptr;
  std::optional<ScopedSelectObject> font_;   // undone before ReleaseDC
};

// Whether the key is down now (for Shift-Tab and the like).
bool KeyIsDown(UINT virtualKey);

std::u16string ClassNameOf(HWND hwnd);
bool IsClass(HWND hwnd, const char16_t* className);

}  // namespace controls
