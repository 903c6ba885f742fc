// ShellExecuteEx: the shell's way to start a program. The device knows one
// verb, "Open", and one kind of file, a program module; the start is queued
// like CreateProcess's and runs from the device's top-level loop.
#include "platform/api/shellapi.h"
#include "platform/api/user.h"

#include <string>

namespace {

bool IsOpenVerb(LPCWSTR verb) { return verb == nullptr || verb[0] == 0 || lstrcmpi(verb, u"Open") == 0; }

HINSTANCE ResultCode(UINT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

}  // namespace

BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info) {
  if (info == nullptr || info->cbSize != sizeof(SHELLEXECUTEINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->hProcess = nullptr;
  if (info->lpFile == nullptr || info->lpFile[0] == 0) {
    info->hInstApp = ResultCode(SE_ERR_FNF);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  if (!IsOpenVerb(info->lpVerb)) {
    info->hInstApp = ResultCode(SE_ERR_NOASSOC);
    SetLastError(ERROR_NO_ASSOCIATION);
    return FALSE;
  }
  // A folder is not a program either: only a file can be opened.
  const DWORD attributes = GetFileAttributes(info->lpFile);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    info->hInstApp = ResultCode(SE_ERR_FNF);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // CreateProcess wants a writable command line, as on the device.
  std::u16string arguments = info->lpParameters != nullptr ? std::u16string(info->lpParameters) : std::u16string();
  arguments.push_back(0);
  PROCESS_INFORMATION process;
  if (!CreateProcess(info->lpFile, arguments.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                     &process)) {
    info->hInstApp = ResultCode(SE_ERR_FNF);
    return FALSE;
  }
  if ((info->fMask & SEE_MASK_NOCLOSEPROCESS) != 0) {
    info->hProcess = process.hProcess;
  } else if (process.hProcess != nullptr) {
    CloseHandle(process.hProcess);
  }
  info->hInstApp = ResultCode(SE_ERR_LAUNCHED);
  return TRUE;
}
