// The device folder holds health data: it and everything the device and the
// data tool write in it are the user's alone, whatever the umask. Files are
// made private where they are made (host_file.h, CreateFile, CreateDirectory);
// these make and check the folder itself.
#pragma once

#include <string>

namespace kernel {

// Makes hostFolder, and each missing folder above it, with mode 0700 (the
// umask not taken into account); an existing folder is left as it is. False
// with error set when it cannot be made.
bool MakePrivateFolder(const std::string& hostFolder, std::string& error);

// Takes the group's and others' access away from hostFolder, every folder
// below it and every regular file there (never through a link, nor a file
// with another name elsewhere: a hard link's other name may be outside the
// folder). True when anything was more open, so the caller can say so.
bool TightenPrivateFolder(const std::string& hostFolder);

}  // namespace kernel
