// The check a module file passes before it is mapped. Mapping a file cut
// short faults on the first touch of a page past its end (SIGBUS inside the
// loader), so the loader first reads the file's own description of itself.
#pragma once

namespace kernel {

// True when the open file fd is a shared object of this machine (the same
// ELF class, byte order and machine as the running device) whose header,
// program header table and every segment lie within the file's size.
bool IsLoadableModuleImage(int fd);

}  // namespace kernel
