// CGdiObject and its kinds CPen, CBrush and CFont: each owns its handle and
// deletes it in the destructor, unless it is a temporary (FromHandle, or the
// previous object CDC::SelectObject hands back), which only borrows it.
#pragma once

#include "platform/api/gdi.h"
#include "platform/api/user.h"

class CDC;

class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;
  operator HGDIOBJ() const { return m_hObject; }   // NOLINT
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  static CGdiObject* FromHandle(HGDIOBJ object);   // temporary
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  // A stock object (never deleted by the platform, whatever the destructor asks).
  BOOL CreateStockObject(int index);
  int GetObject(int size, LPVOID out) const;
};

// The handle of an object that may be missing (null for none), for calls
// such as ScopedSelectObject.
inline HGDIOBJ SafeHandleOf(const CGdiObject* object) { return object != nullptr ? object->m_hObject : nullptr; }

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  static CPen* FromHandle(HPEN pen);
  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL CreatePenIndirect(const LOGPEN* pen);
  operator HPEN() const { return m_hObject; }   // NOLINT
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  static CBrush* FromHandle(HBRUSH brush);
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateSysColorBrush(int index);
  operator HBRUSH() const { return m_hObject; }   // NOLINT
};

class CFont : public CGdiObject {
 public:
  static CFont* FromHandle(HFONT font);
  BOOL CreateFontIndirect(const LOGFONT* font);
  // pointSize in tenths of a point, converted with dc's (default: the
  // screen's) vertical resolution into a character height.
  BOOL CreatePointFont(int pointSize, LPCWSTR face, CDC* dc = nullptr);
  int GetLogFont(LOGFONT* font) const;
  operator HFONT() const { return m_hObject; }   // NOLINT
};
