// Framebuffer to PNG file, with libpng.
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/kernel/host_file.h"

namespace gdi {

namespace {

void SetError(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
}

void AppendToText(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// libpng reports errors by longjmp; nothing with a destructor may live
// between setjmp and the calls that can jump, so the rows and the text that
// takes the encoded bytes are made first.
bool EncodeRows(std::string& encoded, int width, int height, std::vector<png_bytep>& rows, std::string* error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    SetError(error, "cannot start the PNG writer");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    SetError(error, "cannot start the PNG writer");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    SetError(error, "PNG encoding failed");
    return false;
  }
  png_set_write_fn(png, &encoded, AppendToText, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const Framebuffer& fb, const std::string& hostPath, std::string* error) {
  if (fb.width <= 0 || fb.height <= 0 || fb.pixels.size() != static_cast<size_t>(fb.width) * fb.height) {
    SetError(error, "the framebuffer is empty or malformed");
    return false;
  }
  std::vector<png_byte> bytes(static_cast<size_t>(fb.width) * fb.height * 3);
  for (size_t i = 0; i < fb.pixels.size(); ++i) {
    std::uint32_t p = fb.pixels[i];
    bytes[i * 3] = static_cast<png_byte>(p >> 16);
    bytes[i * 3 + 1] = static_cast<png_byte>(p >> 8);
    bytes[i * 3 + 2] = static_cast<png_byte>(p);
  }
  std::vector<png_bytep> rows(static_cast<size_t>(fb.height));
  for (int y = 0; y < fb.height; ++y) rows[static_cast<size_t>(y)] = &bytes[static_cast<size_t>(y) * fb.width * 3];

  std::string encoded;
  if (!EncodeRows(encoded, fb.width, fb.height, rows, error)) return false;
  // The picture goes to a fresh temporary file (whatever held its name,
  // a link or a FIFO, removed first; never blocking) and is renamed into
  // place, so nothing is written through a planted name and a failed write
  // never leaves a truncated picture under the wanted name.
  if (!kernel::ReplaceHostFile(hostPath, hostPath + ".tmp", encoded)) {
    SetError(error, "cannot write " + hostPath + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace gdi
