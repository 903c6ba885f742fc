// A small framebuffer with a DC over it, for pixel tests.
#pragma once

#include <string>
#include <vector>

#include "platform/api/gdi.h"
#include "platform/gdi/surface.h"

namespace gdi_test {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class Canvas {
 public:
  explicit Canvas(int width = 32, int height = 32, POINT origin = {0, 0}, std::vector<RECT> clip = {})
      : fb_(width, height, 0xFFFFFF) {
    if (clip.empty()) clip.push_back(RECT{0, 0, width, height});
    dc_ = gdi::CreateSurfaceDC(&fb_, origin, clip);
  }
  ~Canvas() { gdi::DestroySurfaceDC(dc_); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  gdi::Framebuffer& fb() { return fb_; }
  COLORREF At(int x, int y) const { return fb_.ColorAt(x, y); }
  bool IsWhite(int x, int y) const { return At(x, y) == kWhite; }
  // A part of the screen as a picture: '#' for pixels of the given colour
  // (by default: every pixel that is not white), '.' for the others.
  std::string Picture(int left, int top, int right, int bottom, COLORREF only = CLR_INVALID) const {
    std::string out;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        bool marked = only == CLR_INVALID ? !IsWhite(x, y) : At(x, y) == only;
        out += marked ? '#' : '.';
      }
      out += '\n';
    }
    return out;
  }
  // The smallest rectangle holding every non-white pixel (empty when none).
  RECT InkBounds() const {
    RECT r{fb_.width, fb_.height, 0, 0};
    for (int y = 0; y < fb_.height; ++y) {
      for (int x = 0; x < fb_.width; ++x) {
        if (IsWhite(x, y)) continue;
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
    }
    if (r.right == 0) r = RECT{};
    return r;
  }
  int CountNonWhite() const {
    int n = 0;
    for (int y = 0; y < fb_.height; ++y) {
      for (int x = 0; x < fb_.width; ++x) n += IsWhite(x, y) ? 0 : 1;
    }
    return n;
  }

 private:
  gdi::Framebuffer fb_;
  HDC dc_ = nullptr;
};

inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace gdi_test
