// Writes the pocketpc(1) manual page: write_manual_page VERSION FILE
#include <cstdio>
#include <fstream>

#include "platform/device/manual_page.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_manual_page VERSION FILE\n");
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << device::ManualPage(argv[1]);
  out.close();
  // Tested after close, so that a failed open, a failed write and a failure to flush the last
  // buffered bytes all end here.
  if (!out) {
    std::fprintf(stderr, "write_manual_page: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
