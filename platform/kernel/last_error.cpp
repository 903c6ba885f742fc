// The last error, kept per thread as on the device.
#include "platform/api/kernel.h"

namespace {
thread_local DWORD g_lastError = ERROR_SUCCESS;
}  // namespace

DWORD GetLastError() { return g_lastError; }
void SetLastError(DWORD error) { g_lastError = error; }
