// Opening and writing host files of the device. Only a regular file is ever
// opened, never through a symbolic link, and never in a way that could
// block: a FIFO or a device node planted under a file's name is refused
// before anything is read from it.
//
// Every file the device writes goes through one rule: a fresh temporary
// name (whatever held it removed, then created with O_EXCL | O_NOFOLLOW,
// never blocking), written, synced, renamed into place. So nothing is ever
// written through a name someone else may have made, a hard link included,
// and a crash leaves the old file or the new one. Files made this way are
// the user's alone (0600, whatever the umask): the device keeps health data.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kernel {

// The mode of every file the device makes, and of every folder.
inline constexpr mode_t kPrivateFileMode = 0600;
inline constexpr mode_t kPrivateFolderMode = 0700;

// A descriptor of the regular file at hostPath, opened with flags (an access
// mode, perhaps O_CREAT | O_EXCL); -1 with errno set otherwise: ELOOP for a
// symbolic link, EPERM for anything but a regular file. A file it creates
// gets kPrivateFileMode whatever the umask. The descriptor blocks as usual
// once it is known to be a regular file.
int OpenRegularHostFile(const std::string& hostPath, int flags);

// A new, empty regular file at hostPath for writing. Whatever held the name
// before (a stale temporary file, a planted link or hard link, a FIFO) is
// removed first, so the write can only land in a file of our own. -1 with
// errno set when the name cannot be freed (a folder holds it) or the file
// cannot be made.
int CreateFreshHostFile(const std::string& hostPath);

// The rule above in one call: text goes to a fresh file at temporaryPath,
// is synced, and is renamed over hostPath; the folder is synced after. False
// with errno set when any step failed: the temporary file is then removed
// and hostPath is as it was. beforeRename, when given, runs between the
// sync and the rename (crash tests end the process there).
bool ReplaceHostFile(const std::string& hostPath, const std::string& temporaryPath, std::string_view text,
                     void (*beforeRename)() = nullptr);

// Renames hostPath (the entry itself, whatever it is) to asideBase, or to
// asideBase + ".1", ".2" ... when that name is taken: a copy kept aside never
// replaces an earlier one. The name used; empty with errno set when none.
std::string SetAsideHostFile(const std::string& hostPath, const std::string& asideBase);

// Syncs the folder holding hostPath, so a rename into it is durable.
void SyncFolderOf(const std::string& hostPath);

// The whole regular file at hostPath (opened as OpenRegularHostFile does)
// into text; false with errno set when it cannot be read, EFBIG when it
// holds more than maxBytes. The size is looked at before anything is read,
// so a huge file costs neither time nor memory.
bool ReadRegularHostFile(const std::string& hostPath, std::string& text, std::size_t maxBytes = SIZE_MAX);

// Writes all of text to fd, going on after interruptions and short writes;
// false with errno set on an error.
bool WriteAllToHostFile(int fd, std::string_view text);

}  // namespace kernel
