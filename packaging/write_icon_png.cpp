// Writes the calendar's icon at one size as a PNG with transparency, for the
// desktop's icon theme: write_icon_png SIZE FILE.png
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lang/calendar_icon.h"

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, as does a wrong argument count here, so both end
  // in the usage message.
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "usage: write_icon_png SIZE FILE.png (SIZE 16 to 1024)\n");
    return 2;
  }
  const res::IconImage icon = lang::DrawCalendarIcon(size);
  std::vector<png_byte> rgba;
  rgba.reserve(icon.argb.size() * 4);
  // A pixel holds alpha in its top byte, while PNG_FORMAT_RGBA wants the bytes red, green, blue,
  // alpha: 0x80112233 becomes 11 22 33 80.
  for (std::uint32_t pixel : icon.argb) {
    rgba.push_back(static_cast<png_byte>(pixel >> 16));
    rgba.push_back(static_cast<png_byte>(pixel >> 8));
    rgba.push_back(static_cast<png_byte>(pixel));
    rgba.push_back(static_cast<png_byte>(pixel >> 24));
  }
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(icon.width);
  image.height = static_cast<png_uint_32>(icon.height);
  image.format = PNG_FORMAT_RGBA;
  // Row stride 0 means rows packed without padding, as rgba was filled.
  if (!png_image_write_to_file(&image, argv[2], 0, rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "write_icon_png: %s: %s\n", argv[2], image.message);
    return 1;
  }
  return 0;
}
