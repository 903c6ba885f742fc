// CGdiObject, CPen, CBrush, CFont.
#include "platform/afx/gdi_objects.h"

#include <cmath>

#include "platform/afx/dc.h"
#include "platform/afx/module_state.h"

// Ties GDI handles to C++ objects so that a handle's lifetime follows its owner. The creation
// calls pass the platform's result to Attach, which takes only a nonnull handle into an empty
// object, so one FALSE covers both a failed call and an occupied object. The destructor deletes
// through DeleteObject, which itself goes through Detach. The FromHandle functions instead look
// wrappers up in the per-type temporary tables of afx::State().
CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
  return object == nullptr ? nullptr : afx::State().tempObjects.Get(object);
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (object == nullptr || m_hObject != nullptr) return FALSE;
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  const HGDIOBJ object = m_hObject;
  m_hObject = nullptr;
  return object;
}

// Detaching first leaves the member null, so a repeated call, or the destructor afterwards,
// deletes nothing and gets FALSE.
BOOL CGdiObject::DeleteObject() {
  const HGDIOBJ object = Detach();
  return object != nullptr && ::DeleteObject(object);
}

BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }
int CGdiObject::GetObject(int size, LPVOID out) const { return ::GetObject(m_hObject, size, out); }

CPen* CPen::FromHandle(HPEN pen) { return pen == nullptr ? nullptr : afx::State().tempPens.Get(pen); }
BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
BOOL CPen::CreatePenIndirect(const LOGPEN* pen) { return Attach(::CreatePenIndirect(pen)); }

CBrush* CBrush::FromHandle(HBRUSH brush) { return brush == nullptr ? nullptr : afx::State().tempBrushes.Get(brush); }
BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
BOOL CBrush::CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }

CFont* CFont::FromHandle(HFONT font) { return font == nullptr ? nullptr : afx::State().tempFonts.Get(font); }
BOOL CFont::CreateFontIndirect(const LOGFONT* font) { return Attach(::CreateFontIndirect(font)); }

// pointSize 90 at 96 dpi gives 90 * 96 / 720 = 12, hence lfHeight -12; 720 is 72 points per inch
// times ten.
BOOL CFont::CreatePointFont(int pointSize, LPCWSTR face, CDC* dc) {
  const HDC hdc = dc != nullptr ? dc->m_hDC : ::GetDC(nullptr);
  const int dpiY = hdc != nullptr ? ::GetDeviceCaps(hdc, LOGPIXELSY) : 96;
  // Only the screen DC obtained here is released; a caller's dc stays untouched.
  if (dc == nullptr && hdc != nullptr) ::ReleaseDC(nullptr, hdc);
  LOGFONT lf;
  // Tenths of a point to a character height in pixels (negative: character height).
  lf.lfHeight = -static_cast<LONG>(std::lround(pointSize * dpiY / 720.0));
  lf.lfWeight = FW_NORMAL;
  for (int i = 0; face != nullptr && face[i] != 0 && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* font) const { return ::GetObject(m_hObject, sizeof(LOGFONT), font); }
