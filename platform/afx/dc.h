// CDC: a device context and the drawing calls on it. CPaintDC brackets a
// paint (BeginPaint/EndPaint), CClientDC and CWindowDC borrow a window's DC
// (GetDC/GetWindowDC ... ReleaseDC).
//
// SelectObject returns the previously selected object as a temporary
// wrapper of the same kind, to be selected back; temporaries borrow their
// handles and are deleted when the message loop is idle.
#pragma once

#include "platform/afx/gdi_objects.h"
#include "platform/afx/geometry.h"
#include "platform/api/gdi.h"
#include "platform/api/user.h"

class CWnd;

class CDC {
 public:
  CDC() = default;
  // A CDC made with Attach owns nothing; DeleteDC is not offered (the
  // platform's DCs are all borrowed from windows).
  virtual ~CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  operator HDC() const { return m_hDC; }   // NOLINT
  HDC GetSafeHdc() const { return m_hDC; }

  static CDC* FromHandle(HDC dc);   // temporary
  BOOL Attach(HDC dc);
  HDC Detach();

  // --- Objects ---------------------------------------------------------------
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CGdiObject* SelectObject(CGdiObject* object);
  CGdiObject* SelectStockObject(int index);

  // --- Attributes ------------------------------------------------------------
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  UINT SetTextAlign(UINT align);
  int GetDeviceCaps(int index) const;
  BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;
  CSize GetTextExtent(LPCWSTR text, int count) const;
  int SaveDC();
  BOOL RestoreDC(int saved);
  CPoint SetViewportOrg(int x, int y);
  CPoint GetViewportOrg() const;

  // --- Drawing ---------------------------------------------------------------
  void FillRect(LPCRECT rect, CBrush* brush);
  // Fills with a solid colour; leaves the background colour set to it, as
  // the class library does.
  void FillSolidRect(LPCRECT rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FrameRect(LPCRECT rect, CBrush* brush);
  void InvertRect(LPCRECT rect);
  void DrawFocusRect(LPCRECT rect);
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(LPCRECT rect);
  BOOL Ellipse(int left, int top, int right, int bottom);
  BOOL Ellipse(LPCRECT rect);
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  BOOL Polyline(const POINT* points, int count);
  BOOL Polygon(const POINT* points, int count);
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF GetPixel(int x, int y) const;
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
  BOOL GradientFill(TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode);
  BOOL DrawIcon(int x, int y, HICON icon);

  // --- Text ------------------------------------------------------------------
  // count -1: null-terminated.
  int DrawText(LPCWSTR text, int count, LPRECT rect, UINT format);
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, UINT count, const int* dx = nullptr);
  BOOL TextOut(int x, int y, LPCWSTR text, int count);
};

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd = nullptr;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);   // null: the whole screen
  ~CClientDC() override;

 protected:
  HWND m_hWnd = nullptr;
};

class CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* wnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd = nullptr;
};
