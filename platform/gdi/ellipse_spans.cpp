#include "platform/gdi/ellipse_spans.h"

#include <cmath>
#include <cstdint>

namespace gdi {

bool EllipseRowSpan(const Rect& box, int y, int* left, int* right) {
  if (box.Empty() || y < box.top || y >= box.bottom) return false;
  // With X = 2x + 1 - (l + r) and Y = 2y + 1 - (t + b), a pixel centre lies
  // inside when X^2 H^2 + Y^2 W^2 <= W^2 H^2.
  const std::int64_t w = box.Width();
  const std::int64_t h = box.Height();
  const std::int64_t yy = 2 * static_cast<std::int64_t>(y) + 1 - box.top - box.bottom;   // [-(h-1), h-1]
  const std::int64_t limit = w * w * (h * h - yy * yy);                                 // >= 0
  const std::int64_t h2 = h * h;
  auto inside = [&](std::int64_t x) { return x * x * h2 <= limit; };
  std::int64_t m = static_cast<std::int64_t>(std::sqrt(static_cast<double>(limit) / static_cast<double>(h2)));
  while (m > 0 && !inside(m)) --m;
  while (inside(m + 1)) ++m;
  // X has the parity of w + 1 (odd for an even width).
  if ((m - (w + 1)) % 2 != 0) --m;
  if (m < 0) return false;
  const std::int64_t sum = static_cast<std::int64_t>(box.left) + box.right;
  *left = static_cast<int>((-m - 1 + sum) / 2);
  *right = static_cast<int>((m - 1 + sum) / 2) + 1;
  return true;
}

}  // namespace gdi
