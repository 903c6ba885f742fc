// Reading an input file as text: only a regular file, at most
// kLargestInput bytes, UTF-8 (a leading byte-order mark is dropped), no NUL
// bytes. Lines may be of any length: a minified JSON export is one line. Anything else is refused with the line where it went wrong, before
// any record is looked at.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kLargestInput = 8u << 20;   // 8 MiB: decades of daily records are far less

// A problem of an input file; line 0 when it concerns the whole file.
struct InputError {
  int line = 0;
  std::string message;
};

bool ReadInputFile(const std::string& path, std::string& text, InputError& error);

// The file at path opened for reading without waiting (a FIFO must not
// hang before it is refused), only when it is a regular file: its
// descriptor and size, or -1 with the reason.
int OpenRegularInput(const std::string& path, long long& size, InputError& error);

// The same checks on what standard input brings (a pipe or a redirected
// file), read to its end or one byte past the size limit.
bool ReadStandardInput(std::string& text, InputError& error);

// The checks of ReadInputFile on text already in memory; drops a UTF-8
// byte-order mark from text.
bool CheckInputText(std::string& text, InputError& error);

// The 1-based line of byte offset in text.
int LineOfOffset(std::string_view text, std::size_t offset);
