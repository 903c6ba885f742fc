/*
 * Translates host errno values into the device's error codes. Several errno values share one code,
 * so the mapping cannot be reversed.
 */
#include "platform/kernel/host_error.h"

#include <cerrno>

#include "platform/api/kernel.h"

namespace kernel {

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;   // no room for the file, whatever the limit
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EIO: return ERROR_WRITE_FAULT;
    default: return ERROR_ACCESS_DENIED;   // EACCES, EPERM, EISDIR, ELOOP, EROFS ...
  }
}

// Call it straight after the failed host call, since another call in between may change errno. The
// constant FALSE lets callers return it directly.
BOOL FailFromErrno() {
  SetLastError(ErrorFromErrno(errno));
  return FALSE;
}

}  // namespace kernel
