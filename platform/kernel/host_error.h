// The device's error code for a host errno.
#pragma once

#include "platform/api/wintypes.h"

namespace kernel {

DWORD ErrorFromErrno(int error);
// Sets the last error from errno and returns FALSE, for the common failure path.
BOOL FailFromErrno();

}  // namespace kernel
