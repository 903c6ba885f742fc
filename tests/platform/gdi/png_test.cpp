// PNG output, read back with libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include "platform/gdi/surface.h"

namespace {

// Reads an 8-bit RGB PNG into a framebuffer; false when it is not one.
bool ReadPng(const std::string& path, gdi::Framebuffer* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
  *out = gdi::Framebuffer(static_cast<int>(image.width), static_cast<int>(image.height));
  for (size_t i = 0; i < out->pixels.size(); ++i) {
    out->pixels[i] = (static_cast<std::uint32_t>(bytes[i * 3]) << 16) | (static_cast<std::uint32_t>(bytes[i * 3 + 1]) << 8) |
                     bytes[i * 3 + 2];
  }
  return true;
}

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("gdi_png_test_") + std::to_string(::getpid()) + name))
      .string();
}

TEST(GdiPng, RoundTripKeepsEveryPixel) {
  gdi::Framebuffer fb(7, 5);
  for (size_t i = 0; i < fb.pixels.size(); ++i) fb.pixels[i] = static_cast<std::uint32_t>(i * 0x0A0B0C) & 0xFFFFFF;
  std::string path = TempPath("round.png");
  std::string error;
  ASSERT_TRUE(gdi::WritePng(fb, path, &error)) << error;
  gdi::Framebuffer back;
  ASSERT_TRUE(ReadPng(path, &back));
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
  EXPECT_FALSE(gdi::WritePng(lying, path, nullptr));
}

}  // namespace
