// The drawing surface contract between the window system and the painter.
//
// The window system (platform/core) owns the screen's Framebuffer and asks
// this layer for device contexts that draw into it with an origin (the
// window's client or window origin in screen pixels) and a clip region (the
// visible part of the window, intersected with the update region while
// painting). A device context never draws outside its clip.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api/wintypes.h"

namespace gdi {

// 32-bit pixels 0x00RRGGBB, row-major from the top-left corner.
struct Framebuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Framebuffer() = default;
  Framebuffer(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  COLORREF ColorAt(int x, int y) const {   // as a COLORREF 0x00BBGGRR
    std::uint32_t p = At(x, y);
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
  }
};

// A device context drawing into fb. origin is where logical (0,0) lies on fb;
// clip is a list of non-overlapping rectangles in fb pixels (empty: nothing is
// drawn). The surface must outlive the DC.
HDC CreateSurfaceDC(Framebuffer* fb, POINT origin, std::vector<RECT> clip);
// Narrows the clip of an existing surface DC (BeginPaint's update region).
void SetSurfaceClip(HDC dc, std::vector<RECT> clip);
// Releases a DC made by CreateSurfaceDC; selected objects are not deleted.
void DestroySurfaceDC(HDC dc);
// Releases every DC still made; the table of DCs is as new.
void ResetDeviceContexts();

// Writes fb as an 8-bit RGB PNG at a host path. Returns false with a reason.
bool WritePng(const Framebuffer& fb, const std::string& hostPath, std::string* error);

}  // namespace gdi
