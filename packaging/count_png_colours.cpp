// Prints how many different colours a PNG holds: count_png_colours FILE.png
// The package check uses it to tell a drawn screen from a blank one.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: count_png_colours FILE.png\n");
    return 2;
  }
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[1])) {
    std::fprintf(stderr, "count_png_colours: %s: %s\n", argv[1], image.message);
    return 1;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "count_png_colours: %s: %s\n", argv[1], image.message);
    return 1;
  }
  const std::set<std::uint32_t> colours(pixels.begin(), pixels.end());
  std::printf("%zu\n", colours.size());
  return 0;
}
