// png_pixel FILE X Y: prints the pixel at (X, Y) as RRGGBB in hex, for the
// window test's shell script. Exit status 1 when the file cannot be read.
#include <cstdio>
#include <cstdlib>

#include "tests/support/picture.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: png_pixel FILE X Y\n");
    return 2;
  }
  const test_support::Picture picture = test_support::ReadPng(argv[1]);
  if (!picture.Valid()) {
    std::fprintf(stderr, "png_pixel: cannot read %s\n", argv[1]);
    return 1;
  }
  int x = std::atoi(argv[2]);
  int y = std::atoi(argv[3]);
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
    std::fprintf(stderr, "png_pixel: (%d, %d) is outside the %dx%d picture\n", x, y, picture.width, picture.height);
    return 1;
  }
  std::printf("%06X\n", picture.Rgb(x, y));
  return 0;
}
