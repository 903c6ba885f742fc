// CDC and the paint/client/window DCs.
#include "platform/afx/dc.h"

#include "platform/afx/module_state.h"
#include "platform/afx/wnd.h"

namespace afx {
CDC* DCFromHandle(HDC dc) { return CDC::FromHandle(dc); }
}  // namespace afx

// A null handle gives null without a table lookup. Other handles get a wrapper from the module
// state's temporary table, which must not be kept beyond the current message.
CDC* CDC::FromHandle(HDC dc) { return dc == nullptr ? nullptr : afx::State().tempDCs.Get(dc); }

// Refuses a null handle and a second handle while one is held, so a DC that still has to be
// released is never overwritten.
BOOL CDC::Attach(HDC dc) {
  if (dc == nullptr || m_hDC != nullptr) return FALSE;
  m_hDC = dc;
  return TRUE;
}

// Gives the handle back to the caller and leaves this object empty; the destructors below use it
// to learn what to release.
HDC CDC::Detach() {
  const HDC dc = m_hDC;
  m_hDC = nullptr;
  return dc;
}

// A null pen selects nothing and gives null; the overloads below do the same. Select the returned
// object back before deleting the new one, since GDI objects must not be deleted while selected in
// a DC.
CPen* CDC::SelectObject(CPen* pen) {
  return pen == nullptr ? nullptr : CPen::FromHandle(::SelectObject(m_hDC, pen->m_hObject));
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return brush == nullptr ? nullptr : CBrush::FromHandle(::SelectObject(m_hDC, brush->m_hObject));
}
CFont* CDC::SelectObject(CFont* font) {
  return font == nullptr ? nullptr : CFont::FromHandle(::SelectObject(m_hDC, font->m_hObject));
}
CGdiObject* CDC::SelectObject(CGdiObject* object) {
  return object == nullptr ? nullptr : CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject));
}
// The previous object comes back as a plain CGdiObject, because its kind depends on index. Stock
// objects belong to the system and need no deletion.
CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
UINT CDC::SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(m_hDC, metrics); }
CSize CDC::GetTextExtent(LPCWSTR text, int count) const {
  SIZE size;
  ::GetTextExtentPoint32(m_hDC, text, count, &size);
  return CSize(size);
}
// The number returned identifies the saved state and is what RestoreDC takes to bring it back.
int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
// Moves the point where logical (0, 0) lands and returns the old origin for restoring. With origin
// (10, 20), a pixel set at (1, 1) appears at (11, 21).
CPoint CDC::SetViewportOrg(int x, int y) {
  POINT previous;
  ::SetViewportOrgEx(m_hDC, x, y, &previous);
  return CPoint(previous);
}
CPoint CDC::GetViewportOrg() const {
  POINT origin;
  ::GetViewportOrgEx(m_hDC, &origin);
  return CPoint(origin);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  if (brush != nullptr) ::FillRect(m_hDC, rect, brush->m_hObject);
}
// An opaque text call with no text paints the rectangle in the background colour, so no brush has
// to be created and deleted.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  ::SetBkColor(m_hDC, color);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  // cx and cy are sizes, while a RECT holds edges with right and bottom excluded: x = 10 and cx =
  // 5 give right = 15 and fill columns 10 to 14.
  const RECT rect{x, y, x + cx, y + cy};
  FillSolidRect(&rect, color);
}
void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
  if (brush != nullptr) ::FrameRect(m_hDC, rect, brush->m_hObject);
}
void CDC::InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
void CDC::DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
BOOL CDC::Rectangle(int left, int top, int right, int bottom) { return ::Rectangle(m_hDC, left, top, right, bottom); }
// A null rectangle gives FALSE instead of being dereferenced, as in the Ellipse overload below.
BOOL CDC::Rectangle(LPCRECT r) { return r != nullptr && Rectangle(r->left, r->top, r->right, r->bottom); }
BOOL CDC::Ellipse(int left, int top, int right, int bottom) { return ::Ellipse(m_hDC, left, top, right, bottom); }
BOOL CDC::Ellipse(LPCRECT r) { return r != nullptr && Ellipse(r->left, r->top, r->right, r->bottom); }
// Sets the point where the next LineTo starts; LineTo leaves out its end pixel and moves the
// position there.
CPoint CDC::MoveTo(int x, int y) {
  POINT previous;
  ::MoveToEx(m_hDC, x, y, &previous);
  return CPoint(previous);
}
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }
// mesh is untyped because the element type it points to depends on mode.
BOOL CDC::GradientFill(TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode) {
  return ::GradientFill(m_hDC, vertices, vertexCount, mesh, meshCount, mode);
}
BOOL CDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

int CDC::DrawText(LPCWSTR text, int count, LPRECT rect, UINT format) {
  return ::DrawText(m_hDC, text, count, rect, format);
}
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, UINT count, const int* dx) {
  return ::ExtTextOut(m_hDC, x, y, options, rect, text, count, dx);
}
BOOL CDC::TextOut(int x, int y, LPCWSTR text, int count) { return ::TextOut(m_hDC, x, y, text, count); }

// BeginPaint also validates the update region, without which WM_PAINT would keep coming. The
// window handle is copied so that the destructor does not need wnd.
CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd != nullptr ? wnd->m_hWnd : nullptr) {
  Attach(::BeginPaint(m_hWnd, &m_ps));
}
CPaintDC::~CPaintDC() {
  // The handle is dropped first, as it is no longer valid after EndPaint, which takes the DC from
  // m_ps.
  Detach();
  ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd != nullptr ? wnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }
CClientDC::~CClientDC() {
  const HDC dc = Detach();
  // ReleaseDC needs the same window handle that GetDC was given, hence the stored copy. When GetDC
  // failed there is nothing to release.
  if (dc != nullptr) ::ReleaseDC(m_hWnd, dc);
}

// This DC covers the whole window with its frame, so (0, 0) is the window's corner and not the
// client area's.
CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd != nullptr ? wnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }
CWindowDC::~CWindowDC() {
  const HDC dc = Detach();
  if (dc != nullptr) ::ReleaseDC(m_hWnd, dc);
}
