// Creating, describing and deleting pens, brushes and fonts.
#include <algorithm>
#include <cstring>

#include "platform/api/gdi.h"
#include "platform/api/kernel.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/object_table.h"

using gdi::GdiObject;
using gdi::LookupObject;
using gdi::ObjectKind;

HPEN CreatePen(int style, int width, COLORREF color) {
  // Dashed pens are drawn solid on this device; other styles are refused.
  if (style != PS_SOLID && style != PS_DASH && style != PS_NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  GdiObject o;
  o.kind = ObjectKind::Pen;
  o.pen = gdi::PenData{style, std::max(width, 1), color & 0x00FFFFFF};
  return gdi::AddObject(std::move(o));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (pen == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  GdiObject o;
  o.kind = ObjectKind::Brush;
  o.brush = gdi::BrushData{false, color & 0x00FFFFFF};
  return gdi::AddObject(std::move(o));
}

HGDIOBJ GetStockObject(int index) { return gdi::StockHandle(index); }

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (font == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  GdiObject o;
  o.kind = ObjectKind::Font;
  o.font = *font;
  o.font.lfFaceName[LF_FACESIZE - 1] = 0;   // a name without terminator is cut, never over-read
  return gdi::AddObject(std::move(o));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCWSTR face) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  for (int i = 0; face != nullptr && face[i] != 0 && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirect(&lf);
}

namespace {

int CopyOut(const void* record, int recordSize, int size, LPVOID out) {
  if (out == nullptr) return recordSize;
  if (size <= 0) return 0;
  int n = std::min(size, recordSize);
  std::memcpy(out, record, static_cast<size_t>(n));
  return n;
}

}  // namespace

int GetObject(HGDIOBJ object, int size, LPVOID out) {
  GdiObject* o = LookupObject(object);
  if (o == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  switch (o->kind) {
    case ObjectKind::Pen: {
      LOGPEN lp;
      lp.lopnStyle = static_cast<UINT>(o->pen.style);
      lp.lopnWidth.x = o->pen.width;
      lp.lopnColor = o->pen.color;
      return CopyOut(&lp, sizeof lp, size, out);
    }
    case ObjectKind::Brush: {
      LOGBRUSH lb;
      lb.lbStyle = o->brush.hollow ? BS_NULL : BS_SOLID;
      lb.lbColor = o->brush.color;
      return CopyOut(&lb, sizeof lb, size, out);
    }
    case ObjectKind::Font: {
      // Stock fonts follow the dpi in force when they are asked about.
      LOGFONT lf = o->stock ? gdi::StockFontLogFont(o->stockIndex) : o->font;
      return CopyOut(&lf, sizeof lf, size, out);
    }
    case ObjectKind::Icon: break;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return 0;
}

DWORD GetObjectType(HGDIOBJ object) {
  // Device contexts have handles of their own type; this device makes no
  // memory DCs, so every one is OBJ_DC.
  if (gdi::LookupDC(reinterpret_cast<HDC>(object)) != nullptr) return OBJ_DC;
  GdiObject* o = LookupObject(object);
  if (o == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  switch (o->kind) {
    case ObjectKind::Pen: return OBJ_PEN;
    case ObjectKind::Brush: return OBJ_BRUSH;
    case ObjectKind::Font: return OBJ_FONT;
    case ObjectKind::Icon: return 0;
  }
  return 0;
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = LookupObject(object);
  if (o == nullptr || o->kind == ObjectKind::Icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Stock objects and the system's own brushes live for ever: deleting one
  // does nothing, so the system window classes that hold them still paint.
  if (o->stock || o->systemOwned) return TRUE;
  // A DC still drawing with it would be left with a dangling pen or brush:
  // refuse, as GDI does, and let the caller select it out first.
  if (o->selections > 0) return FALSE;
  gdi::RemoveObject(object);
  return TRUE;
}
