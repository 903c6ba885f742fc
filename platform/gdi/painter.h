// The painter: pixel operations on a Framebuffer through an origin and a clip.
//
// Coordinates given to a Painter are logical (the DC's coordinates); origin
// is where logical (0,0) lies on the framebuffer. The clip is a list of
// non-overlapping framebuffer rectangles, optionally narrowed further by one
// more rectangle (text clipped to its box). Every routine translates, clips,
// and returns early when nothing is left: nothing ever lands outside.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/gdi/surface.h"

namespace gdi {

// 0x00RRGGBB as the framebuffer stores it.
using Pixel = std::uint32_t;
constexpr Pixel ToPixel(COLORREF c) {
  return (static_cast<Pixel>(GetRValue(c)) << 16) | (static_cast<Pixel>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ToColorRef(Pixel p) {
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

class Painter {
 public:
  Painter(Framebuffer& fb, Point origin, const std::vector<Rect>& clip) : fb_(fb), origin_(origin), clip_(clip) {}

  // Narrows every later operation to a logical rectangle as well.
  void RestrictTo(const Rect& logical);

  void FillRect(const Rect& logical, Pixel color);
  void InvertRect(const Rect& logical);
  void SetPixel(int x, int y, Pixel color);
  void XorPixel(int x, int y, Pixel mask);
  // False when the point lies outside the clip.
  bool GetPixel(int x, int y, Pixel* out) const;
  bool Visible(int x, int y) const;

  // Blends color onto the pixels under a coverage mask (0 = none, 255 = full),
  // the mask's top-left corner at logical (x, y).
  void BlendCoverage(int x, int y, const std::uint8_t* coverage, int width, int height, int pitch, Pixel color);
  // Blends 0xAARRGGBB pixels (straight alpha) with their top-left at logical (x, y).
  void BlendArgb(int x, int y, const std::uint32_t* argb, int width, int height);

  Point Origin() const { return origin_; }

 private:
  // Calls f(r) for each non-empty piece of the device rectangle inside the clip.
  template <typename F>
  void ForEachVisible(const Rect& device, F&& f) const;

  Framebuffer& fb_;
  Point origin_;
  const std::vector<Rect>& clip_;
  bool restricted_ = false;
  Rect restrict_;   // device coordinates
};

}  // namespace gdi
