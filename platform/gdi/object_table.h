// The device's table of drawing objects: pens, brushes, fonts and icons share
// one typed handle table (kernel/typed_handle_table.h). A handle kept after
// DeleteObject no longer finds anything, and a handle carries its object's
// type, so a pen is never taken for a brush nor a device context for either.
//
// Handle values start at 0x10000: the small numbers (COLOR_x + 1) stay free
// for the system-colour brushes that FillRect and window classes accept.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/api/gdi.h"

namespace gdi {

enum class ObjectKind { Pen, Brush, Font, Icon };

struct PenData {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};
struct BrushData {
  bool hollow = false;
  COLORREF color = 0;
};
struct IconData {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;   // 0xAARRGGBB, straight alpha
};

struct GdiObject {
  ObjectKind kind = ObjectKind::Pen;
  bool stock = false;
  int stockIndex = -1;
  bool systemOwned = false;   // made by the system for itself (a system-colour brush)
  int selections = 0;   // how many device contexts hold it selected
  PenData pen;
  BrushData brush;
  LOGFONT font;
  IconData icon;
};

// The live object behind a handle, or null (also for a handle of another kind
// when kind is given).
GdiObject* LookupObject(HGDIOBJ handle);
GdiObject* LookupObject(HGDIOBJ handle, ObjectKind kind);
HGDIOBJ AddObject(GdiObject object);
// Frees the slot; the handle and every copy of it go stale.
void RemoveObject(HGDIOBJ handle);

// The handle of a stock object, null for an index without one.
HGDIOBJ StockHandle(int index);

// Destroys every object the programs made; their handles go stale and are
// not given out again. The stock objects and the system's own objects stay,
// with their handles, so what the system classes hold stays valid. Device
// contexts holding objects must be gone first.
void ResetObjects();

// What a brush paints: a real brush handle or a system-colour brush
// (COLOR_x + 1). False for anything else.
bool ResolveBrush(HBRUSH brush, BrushData* out);

// The LOGFONT of SYSTEM_FONT / DEFAULT_GUI_FONT at the current dpi.
LOGFONT StockFontLogFont(int stockIndex);

}  // namespace gdi
