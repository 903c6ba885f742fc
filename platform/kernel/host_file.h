// Opening host files of the device folder. Only a regular file is ever
// opened, never through a symbolic link, and never in a way that could
// block: a FIFO or a device node planted under a file's name is refused
// before anything is read from it.
#pragma once

#include <sys/types.h>

#include <string>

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

}  // namespace kernel
