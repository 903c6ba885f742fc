// Writes the calendar's icon at one size as a C++ source file defining
// device::DeviceWindowIcon() (platform/device/window_icon.h), for the device
// window's icon: write_icon_source SIZE FILE.cpp
#include <cstdio>
#include <cstdlib>

#include "lang/calendar_icon.h"

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 16 || size > 256) {
    std::fprintf(stderr, "usage: write_icon_source SIZE FILE.cpp (SIZE 16 to 256)\n");
    return 2;
  }
  const res::IconImage icon = lang::DrawCalendarIcon(size);
  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  std::fprintf(out, "// Written by write_icon_source from the calendar's icon drawing; do not edit.\n"
                    "#include \"platform/device/window_icon.h\"\n\n"
                    "namespace device {\n\nnamespace {\n\nconstexpr std::uint32_t kPixels[] = {");
  for (std::size_t i = 0; i < icon.argb.size(); ++i) {
    std::fprintf(out, "%s0x%08x,", i % 8 == 0 ? "\n    " : " ", static_cast<unsigned>(icon.argb[i]));
  }
  std::fprintf(out, "\n};\n\n}  // namespace\n\nWindowIconPixels DeviceWindowIcon() { return {%d, kPixels}; }\n\n"
                    "}  // namespace device\n", icon.width);
  if (std::fclose(out) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
