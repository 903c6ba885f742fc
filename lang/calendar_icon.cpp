#include "lang/calendar_icon.h"

#include <cstdint>

namespace lang {
namespace {

constexpr std::uint32_t ICON_CLEAR = 0x00000000;
constexpr std::uint32_t ICON_OUTLINE = 0xFF5A2A1E;
constexpr std::uint32_t ICON_PAGE = 0xFFFFFFFF;
constexpr std::uint32_t ICON_HEADER = 0xFFE36D8D;   // the month view's band colour
constexpr std::uint32_t ICON_RING = 0xFF404040;
constexpr std::uint32_t ICON_GRID = 0xFFC8C8C8;
constexpr std::uint32_t ICON_DOT = 0xFFFF3C3C;

class IconCanvas {
 public:
  explicit IconCanvas(int size) {
    image_.width = size;
    image_.height = size;
    image_.argb.assign(static_cast<size_t>(size) * size, ICON_CLEAR);
  }
  void Fill(int l, int t, int r, int b, std::uint32_t argb) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) Put(x, y, argb);
  }
  void Frame(int l, int t, int r, int b, std::uint32_t argb) {
    Fill(l, t, r, t + 1, argb);
    Fill(l, b - 1, r, b, argb);
    Fill(l, t, l + 1, b, argb);
    Fill(r - 1, t, r, b, argb);
  }
  // A filled disc centred on (cx, cy) in half pixels, so even sizes centre well.
  void Disc(int cx2, int cy2, int radius2, std::uint32_t argb) {
    for (int y = 0; y < image_.height; ++y)
      for (int x = 0; x < image_.width; ++x) {
        int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
        if (dx * dx + dy * dy <= radius2 * radius2) Put(x, y, argb);
      }
  }
  res::IconImage Take() { return std::move(image_); }

 private:
  void Put(int x, int y, std::uint32_t argb) {
    if (x >= 0 && y >= 0 && x < image_.width && y < image_.height) image_.argb[y * image_.width + x] = argb;
  }
  res::IconImage image_;
};

}  // namespace

res::IconImage DrawCalendarIcon(int size) {
  IconCanvas canvas(size);
  const int u = size / 16 > 0 ? size / 16 : 1;   // one unit of the 16-pixel design
  const int top = 2 * u, bottom = size - u;
  const int left = u, right = size - u;
  canvas.Fill(left, top, right, bottom, ICON_PAGE);
  canvas.Fill(left, top, right, top + 4 * u, ICON_HEADER);
  // Faint day grid on the page below the header.
  for (int x = left + 3 * u; x < right - u; x += 3 * u) canvas.Fill(x, top + 5 * u, x + u, bottom - u, ICON_GRID);
  canvas.Frame(left, top, right, bottom, ICON_OUTLINE);
  // Binder rings over the header's top edge.
  canvas.Fill(left + 3 * u, 0, left + 4 * u, top + 2 * u, ICON_RING);
  canvas.Fill(right - 4 * u, 0, right - 3 * u, top + 2 * u, ICON_RING);
  // The red dot: a marked day.
  canvas.Disc(size, top + 4 * u + bottom, 7 * u, ICON_DOT);
  return canvas.Take();
}

res::Icon CalendarIcon(UINT id) { return res::Icon{id, {DrawCalendarIcon(16), DrawCalendarIcon(32)}}; }

}  // namespace lang
