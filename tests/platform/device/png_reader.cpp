/*
 * Decodes a PNG file through libpng's simplified API and packs its pixels into 0x00RRGGBB values,
 * touching the caller's picture only after the whole decode has succeeded.
 */
#include "png_reader.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace device::test {

bool ReadPng(const std::string& path, Picture& out) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    // Rows are tightly packed, three bytes a pixel: FF 80 00 becomes 0xFF8000.
    out.pixels[i] = (std::uint32_t{rgb[i * 3]} << 16) | (std::uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
  }
  return true;
}

}  // namespace device::test
