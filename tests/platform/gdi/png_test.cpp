// PNG output, read back with libpng.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include "platform/gdi/surface.h"
#include "tests/support/picture.h"

namespace {

// Writes framebuffers as PNG files, reads them back to compare size and pixels, and checks that
// failed writes are reported. The process id in each path keeps test runs at the same time from
// sharing files.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("gdi_png_test_") + std::to_string(::getpid()) + name))
      .string();
}

TEST(GdiPng, RoundTripKeepsEveryPixel) {
  gdi::Framebuffer fb(7, 5);
  // Each channel grows at its own rate, so swapped channels or shifted pixels would show. The mask
  // keeps the product to 24 bits, which matters from i = 26 on.
  for (size_t i = 0; i < fb.pixels.size(); ++i) fb.pixels[i] = static_cast<std::uint32_t>(i * 0x0A0B0C) & 0xFFFFFF;
  std::string path = TempPath("round.png");
  std::string error;
  ASSERT_TRUE(gdi::WritePng(fb, path, &error)) << error;
  const test_support::Picture back = test_support::ReadPng(path);
  ASSERT_TRUE(back.Valid());
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.height, 5);
  EXPECT_EQ(back.pixels, fb.pixels);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  std::filesystem::remove(path);
}

TEST(GdiPng, FailuresAreReportedAndLeaveNoFile) {
  gdi::Framebuffer fb(2, 2);
  std::string error;
  EXPECT_FALSE(gdi::WritePng(fb, "/nonexistent-folder-for-gdi-test/x.png", &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  gdi::Framebuffer empty;
  std::string path = TempPath("empty.png");
  EXPECT_FALSE(gdi::WritePng(empty, path, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(path));
  gdi::Framebuffer lying(4, 4);
  lying.pixels.resize(3);   // fewer pixels than its size says
  // The error pointer is optional, and a failure without one still returns false.
  EXPECT_FALSE(gdi::WritePng(lying, path, nullptr));
}

}  // namespace
