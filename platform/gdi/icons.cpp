// Icons: ARGB images in the object table, scaled when made, alpha-blended
// when drawn.
#include <algorithm>

#include "platform/api/gdi.h"
#include "platform/api/kernel.h"
#include "platform/api/resources.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/services.h"

namespace gdi {

namespace {

// Nearest pixel when growing, the average of the covered source pixels
// (premultiplied, so transparent pixels lend no colour) when shrinking.
std::vector<std::uint32_t> Scale(const res::IconImage& image, int width, int height) {
  std::vector<std::uint32_t> out(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Output row y covers source rows [sy0, sy1); columns work the same way. From 32 rows to 16, y
    // = 3 averages rows 6 and 7. From 16 to 32, y = 4 gives 2 for both ends, so the max widens the
    // range to row 2 alone; without it n would be 0.
    int sy0 = y * image.height / height;
    int sy1 = std::max(sy0 + 1, (y + 1) * image.height / height);
    for (int x = 0; x < width; ++x) {
      int sx0 = x * image.width / width;
      int sx1 = std::max(sx0 + 1, (x + 1) * image.width / width);
      std::uint64_t a = 0, r = 0, g = 0, b = 0;
      int n = 0;
      for (int sy = sy0; sy < sy1; ++sy) {
        for (int sx = sx0; sx < sx1; ++sx) {
          std::uint32_t p = image.argb[static_cast<size_t>(sy) * image.width + sx];
          std::uint32_t pa = p >> 24;
          a += pa;
          r += ((p >> 16) & 0xFF) * pa;
          g += ((p >> 8) & 0xFF) * pa;
          b += (p & 0xFF) * pa;
          ++n;
        }
      }
      std::uint32_t pixel = 0;
      // Dividing by the alpha sum turns the weighted colour back into straight alpha; a sum of 0
      // leaves the pixel 0 and avoids the division. One opaque red and one transparent pixel give
      // a = 255, n = 2: alpha is (255 + 1) / 2 = 128 and red stays 255, so 0x80FF0000.
      if (a > 0) {
        auto ch = [a](std::uint64_t c) { return static_cast<std::uint32_t>((c + a / 2) / a); };
        auto alpha = static_cast<std::uint32_t>((a + static_cast<std::uint64_t>(n) / 2) / static_cast<std::uint64_t>(n));
        pixel = (alpha << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
      }
      out[static_cast<size_t>(y) * width + x] = pixel;
    }
  }
  return out;
}

}  // namespace

HICON CreateIconFromImage(const res::IconImage& image, int width, int height) {
  // Scale indexes argb without bounds checks, so the pixel count must match the dimensions first.
  if (image.width <= 0 || image.height <= 0 ||
      image.argb.size() != static_cast<size_t>(image.width) * image.height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Each side falls back by itself: a 32x32 image asked for at 16 by 0 becomes 16x32.
  if (width <= 0) width = image.width;
  if (height <= 0) height = image.height;
  GdiObject o;
  o.kind = ObjectKind::Icon;
  o.icon.width = width;
  o.icon.height = height;
  o.icon.argb = (width == image.width && height == image.height) ? image.argb : Scale(image, width, height);
  return reinterpret_cast<HICON>(AddObject(std::move(o)));
}

// Either pointer may be null. A bad handle returns false without setting the last error here.
bool IconSize(HICON icon, int* width, int* height) {
  GdiObject* o = LookupObject(reinterpret_cast<HGDIOBJ>(icon), ObjectKind::Icon);
  if (o == nullptr) return false;
  if (width != nullptr) *width = o->icon.width;
  if (height != nullptr) *height = o->icon.height;
  return true;
}

}  // namespace gdi

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFreeBrush, UINT flags) {
  gdi::DeviceContext* d = gdi::LookupDC(dc);
  gdi::GdiObject* o = gdi::LookupObject(reinterpret_cast<HGDIOBJ>(icon), gdi::ObjectKind::Icon);
  if (d == nullptr || o == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // FIXME: DI_MASK and DI_IMAGE alone are drawn as DI_NORMAL; nothing here
  // draws a mask by itself.
  const gdi::IconData& icn = o->icon;
  if (cx <= 0) cx = icn.width;
  if (cy <= 0) cy = icn.height;
  gdi::Painter p = d->MakePainter();
  if (cx == icn.width && cy == icn.height) {
    p.BlendArgb(x, y, icn.argb.data(), icn.width, icn.height);
    return TRUE;
  }
  // The scaled pixels last for this call only. The stored icon is untouched, so repeated draws do
  // not lose further detail.
  res::IconImage source{icn.width, icn.height, icn.argb};
  std::vector<std::uint32_t> scaled = gdi::Scale(source, cx, cy);
  p.BlendArgb(x, y, scaled.data(), cx, cy);
  return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

// Takes icon handles only, the ones DeleteObject refuses. RemoveObject leaves a system-owned icon
// in place, and the call still returns TRUE.
BOOL DestroyIcon(HICON icon) {
  auto handle = reinterpret_cast<HGDIOBJ>(icon);
  if (gdi::LookupObject(handle, gdi::ObjectKind::Icon) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  gdi::RemoveObject(handle);
  return TRUE;
}
