// Opening host files of the device folder. Only a regular file is ever
// opened, never through a symbolic link, and never in a way that could
// block: a FIFO or a device node planted under a file's name is refused
// before anything is read from it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kernel {

// A descriptor of the regular file at hostPath, opened with flags (an access
// mode, perhaps O_CREAT | O_EXCL) and mode; -1 with errno set otherwise:
// ELOOP for a symbolic link, EPERM for anything but a regular file. The
// descriptor blocks as usual once it is known to be a regular file.
int OpenRegularHostFile(const std::string& hostPath, int flags, mode_t mode = 0666);

// A new, empty regular file at hostPath for writing. Whatever held the name
// before (a stale temporary file, a planted link, a FIFO) is removed first,
// so the write can only land in a file of our own. -1 with errno set when
// the name cannot be freed (a folder holds it) or the file cannot be made.
int CreateFreshHostFile(const std::string& hostPath);

// The whole regular file at hostPath (opened as OpenRegularHostFile does)
// into text; false with errno set when it cannot be read, EFBIG when it
// holds more than maxBytes.
bool ReadRegularHostFile(const std::string& hostPath, std::string& text, std::size_t maxBytes = SIZE_MAX);

// Writes all of text to fd, going on after interruptions and short writes;
// false with errno set on an error.
bool WriteAllToHostFile(int fd, std::string_view text);

}  // namespace kernel
