// Device contexts: where a DC draws (framebuffer, origin, clip) and what it
// draws with (selected pen, brush and font, colours, modes, current position).
#pragma once

#include <vector>

#include "platform/api/gdi.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/painter.h"
#include "platform/gdi/surface.h"

namespace gdi {

struct DcState {
  Point viewportOrg;            // added to the surface origin
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ font = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  Point current;                // MoveToEx / LineTo position
};

struct DeviceContext {
  Framebuffer* fb = nullptr;
  Point surfaceOrigin;          // where the surface's logical (0,0) lies on fb
  std::vector<Rect> clip;       // fb pixels
  DcState state;
  std::vector<DcState> saved;   // SaveDC stack

  Point Origin() const { return surfaceOrigin.Offset(state.viewportOrg.x, state.viewportOrg.y); }
  Painter MakePainter() const { return Painter(*fb, Origin(), clip); }
};

// The live DC behind a handle, or null.
DeviceContext* LookupDC(HDC dc);

}  // namespace gdi
