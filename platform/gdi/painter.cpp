/*
 * Draws into the framebuffer by translating logical coordinates with the origin and cutting the
 * result down to what may be touched. Area operations hand a device rectangle to ForEachVisible,
 * which calls them back with visible pieces, so their inner loops index pixels without further
 * checks. Single-pixel operations ask Visible instead. Both routes apply the same three limits:
 * the framebuffer's bounds, the optional restriction and the clip list.
 */
#include "platform/gdi/painter.h"

namespace gdi {

namespace {

// Each channel is (src * alpha + dst * (255 - alpha) + 127) / 255, rounded
// down. Red and blue are mixed side by side in one word (16 bits a lane,
// none of which overflows), and v / 255 is (v + (v >> 8) + 1) >> 8, exact
// for every v the mix can reach.
Pixel Blend(Pixel dst, Pixel src, int alpha) {   // alpha [0, 255]
  const Pixel a = static_cast<Pixel>(alpha);
  const Pixel inverse = 255 - a;
  // Adding 127 before the division rounds to nearest. With src 200, dst 100 and alpha 128 a lane
  // holds 25600 + 12700 + 127 = 38427, and the next step gives (38427 + 150 + 1) >> 8 = 150. The
  // largest lane is 255 * 255 + 127 = 65152.
  Pixel rb = (src & 0x00FF00FF) * a + (dst & 0x00FF00FF) * inverse + 0x007F007F;
  Pixel g = ((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * inverse + 0x7F;
  // The inner mask drops the low byte of the red lane, which the shift would otherwise add into
  // the blue lane.
  rb = ((rb + ((rb >> 8) & 0x00FF00FF) + 0x00010001) >> 8) & 0x00FF00FF;
  g = ((g + (g >> 8) + 1) >> 8) & 0xFF;
  return rb | (g << 8);
}

// Stores color into n pixels from p, sixteen bytes per store where the
// compiler offers vector types (the row is not otherwise vectorised below
// -O3), then the last few one by one.
inline void FillRow(Pixel* p, size_t n, Pixel color) {
  // For n = 13 the loops store 8, then 4, then 1 pixel; without vector types the last loop does
  // all the work.
  size_t i = 0;
#if defined(__GNUC__)
  typedef Pixel Quad __attribute__((vector_size(16)));
  const Quad quad = {color, color, color, color};
  for (; i + 8 <= n; i += 8) {
    // A byte copy is used because p need not be aligned to 16 bytes.
    __builtin_memcpy(p + i, &quad, sizeof quad);
    __builtin_memcpy(p + i + 4, &quad, sizeof quad);
  }
  for (; i + 4 <= n; i += 4) __builtin_memcpy(p + i, &quad, sizeof quad);
#endif
  for (; i < n; ++i) p[i] = color;
}

}  // namespace

// The clip rectangles must not overlap: f would then see a pixel twice, and InvertRect would undo
// itself while the blends would apply twice.
template <typename F>
void Painter::ForEachVisible(const Rect& device, F&& f) const {
  Rect bounded = device.Intersected(Rect{0, 0, fb_.width, fb_.height});
  if (restricted_) bounded.Intersect(restrict_);
  if (bounded.Empty()) return;
  for (const Rect& c : clip_) {
    Rect piece = bounded.Intersected(c);
    if (!piece.Empty()) f(piece);
  }
}

void Painter::RestrictTo(const Rect& logical) {
  Rect device = logical.Offsetted(origin_.x, origin_.y);
  // Repeated calls can only narrow the area. It is held in device coordinates, ready to intersect
  // in ForEachVisible.
  if (restricted_) {
    restrict_.Intersect(device);
  } else {
    restrict_ = device;
    restricted_ = true;
  }
  // An empty restriction must stay empty, not become "unrestricted".
  if (restrict_.Empty()) restrict_ = Rect{0, 0, 0, 0};
}

void Painter::FillRect(const Rect& logical, Pixel color) {
  ForEachVisible(logical.Offsetted(origin_.x, origin_.y), [&](const Rect& r) {
    const auto width = static_cast<size_t>(fb_.width);
    Pixel* first = &fb_.pixels[static_cast<size_t>(r.top) * width + r.left];
    if (r.left == 0 && r.right == fb_.width) {   // whole rows lie end to end
      FillRow(first, static_cast<size_t>(r.bottom - r.top) * width, color);
      return;
    }
    for (int y = r.top; y < r.bottom; ++y, first += width) FillRow(first, static_cast<size_t>(r.right - r.left), color);
  });
}

// The mask leaves the top byte alone, and inverting the same area twice restores it.
void Painter::InvertRect(const Rect& logical) {
  ForEachVisible(logical.Offsetted(origin_.x, origin_.y), [&](const Rect& r) {
    for (int y = r.top; y < r.bottom; ++y) {
      Pixel* row = &fb_.pixels[static_cast<size_t>(y) * fb_.width];
      for (int x = r.left; x < r.right; ++x) row[x] ^= 0x00FFFFFF;
    }
  });
}

bool Painter::Visible(int x, int y) const {
  int dx = x + origin_.x;
  int dy = y + origin_.y;
  if (dx < 0 || dy < 0 || dx >= fb_.width || dy >= fb_.height) return false;
  if (restricted_ && !restrict_.Contains(dx, dy)) return false;
  for (const Rect& c : clip_) {
    if (c.Contains(dx, dy)) return true;
  }
  return false;
}

void Painter::SetPixel(int x, int y, Pixel color) {
  if (!Visible(x, y)) return;
  fb_.pixels[static_cast<size_t>(y + origin_.y) * fb_.width + (x + origin_.x)] = color;
}

void Painter::XorPixel(int x, int y, Pixel mask) {
  if (!Visible(x, y)) return;
  fb_.pixels[static_cast<size_t>(y + origin_.y) * fb_.width + (x + origin_.x)] ^= mask;
}

// When the point is not visible, out is not written.
bool Painter::GetPixel(int x, int y, Pixel* out) const {
  if (!Visible(x, y)) return false;
  *out = fb_.At(x + origin_.x, y + origin_.y);
  return true;
}

void Painter::BlendCoverage(int x, int y, const std::uint8_t* coverage, int width, int height, int pitch,
                            Pixel color) {
  int dx0 = x + origin_.x;
  int dy0 = y + origin_.y;
  ForEachVisible(Rect::FromSize(dx0, dy0, width, height), [&](const Rect& r) {
    for (int dy = r.top; dy < r.bottom; ++dy) {
      // Source rows count from the unclipped top: with dy0 = -3, the first visible row 0 reads
      // mask row 3. Rows are pitch bytes apart, which may differ from width.
      const std::uint8_t* src = coverage + static_cast<ptrdiff_t>(dy - dy0) * pitch;
      Pixel* row = &fb_.pixels[static_cast<size_t>(dy) * fb_.width];
      for (int dx = r.left; dx < r.right; ++dx) {
        int a = src[dx - dx0];
        if (a == 0) continue;
        row[dx] = a == 255 ? color : Blend(row[dx], color, a);
      }
    }
  });
}

void Painter::BlendArgb(int x, int y, const std::uint32_t* argb, int width, int height) {
  int dx0 = x + origin_.x;
  int dy0 = y + origin_.y;
  ForEachVisible(Rect::FromSize(dx0, dy0, width, height), [&](const Rect& r) {
    for (int dy = r.top; dy < r.bottom; ++dy) {
      // Unlike the coverage mask, these rows are packed, exactly width pixels apart.
      const std::uint32_t* src = argb + static_cast<size_t>(dy - dy0) * width;
      Pixel* row = &fb_.pixels[static_cast<size_t>(dy) * fb_.width];
      for (int dx = r.left; dx < r.right; ++dx) {
        std::uint32_t s = src[dx - dx0];
        int a = static_cast<int>(s >> 24);
        if (a == 0) continue;
        // Alpha is stripped from the source so that the stored pixel stays 0x00RRGGBB.
        row[dx] = a == 255 ? (s & 0x00FFFFFF) : Blend(row[dx], s & 0x00FFFFFF, a);
      }
    }
  });
}

}  // namespace gdi
