/*
 * Brings text from a file or standard input into memory and decides whether it may be parsed. Both
 * readers gather bytes until the input ends or the size passes kLargestInput, then leave the
 * verdict on size, encoding and NUL bytes to CheckInputText. Failures come back as false or -1
 * with the reason in the InputError reference; text may then still hold what was read.
 */
#include "tools/input_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The length of the UTF-8 sequence at text[at], or 0 when it is not a
// well-formed one (overlong forms, surrogates and values past U+10FFFF
// included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // The second byte alone rules out the forbidden values, so only its range is narrowed: E0 9F BF
  // would spell U+07FF in three bytes, ED A0 80 the surrogate U+D800, F4 90 80 80 a value past
  // U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of text is refused here, before the bytes after the lead are
  // read.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

int LineOfOffset(std::string_view text, std::size_t offset) {
  // An offset past the end counts as the end; a newline at offset itself still belongs to the line
  // it closes.
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

bool CheckInputText(std::string& text, InputError& error) {
  if (text.size() > kLargestInput) {
    error = {0, "is larger than " + std::to_string(kLargestInput >> 20) + " MiB"};
    return false;
  }
  if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF'))) {
    error = {1, "is UTF-16 text; save it as UTF-8"};
    return false;
  }
  // On text shorter than three bytes compare looks at what there is, so empty input does not throw
  // and is accepted.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);

  int line = 1;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == '\n') {
      ++line;
      ++at;
      continue;
    }
    if (c == '\0') {
      error = {line, "holds binary data (a NUL byte); expected text"};
      return false;
    }
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) {
      error = {line, "is not UTF-8 text (save the file as UTF-8)"};
      return false;
    }
    at += length;
  }
  return true;
}

int OpenRegularInput(const std::string& path, long long& size, InputError& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = {0, std::string("cannot be opened: ") + std::strerror(errno)};
    return -1;
  }
  struct stat info {};
  // Asked of the open descriptor, not the path, so the answer concerns the very file that will be
  // read. Once fd is returned, closing it is the caller's duty.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    error = {0, "is not a regular file"};
    return -1;
  }
  size = info.st_size;
  return fd;
}

bool ReadInputFile(const std::string& path, std::string& text, InputError& error) {
  text.clear();
  long long size = 0;
  const int fd = OpenRegularInput(path, size, error);
  if (fd < 0) return false;
  if (static_cast<unsigned long long>(size) > kLargestInput) {
    close(fd);
    error = {0, "is larger than " + std::to_string(kLargestInput >> 20) + " MiB"};
    return false;
  }
  // Read at most one byte past the limit, so a file that grows while it is
  // read is still refused rather than read without end.
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal may interrupt read before it brings a byte; that is no failure, so it is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = {0, std::string("cannot be read: ") + std::strerror(errno)};
      close(fd);
      return false;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > kLargestInput) break;
  }
  close(fd);
  return CheckInputText(text, error);
}

bool ReadStandardInput(std::string& text, InputError& error) {
  text.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = {0, std::string("cannot be read: ") + std::strerror(errno)};
      return false;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // Leaving the loop here keeps text over the limit, which CheckInputText then refuses, so a
    // pipe that keeps sending cannot hold the tool.
    if (text.size() > kLargestInput) break;
  }
  return CheckInputText(text, error);
}
