/*
 * Decodes a PNG with libpng's simplified API into packed 0x00RRGGBB pixels, which Rgb and At look
 * up with a bounds check.
 */
#include "tests/support/picture.h"

#include <png.h>

namespace test_support {

std::uint32_t Picture::Rgb(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFF;
  return pixels[static_cast<size_t>(y) * width + x];
}

COLORREF Picture::At(int x, int y) const {
  const std::uint32_t p = Rgb(x, y);
  // COLORREF keeps red in the low byte, so 0x112233 comes back as 0x332211.
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

Picture ReadPng(const std::string& path) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return picture;
  }
  // The size is set only after a successful decode, so every failure above returns a picture that
  // is not Valid.
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = (std::uint32_t{rgb[i * 3]} << 16) | (std::uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
  return picture;
}

}  // namespace test_support
