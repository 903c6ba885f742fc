// The shell's program launch: ShellExecuteEx with the "Open" verb starts a
// program of the device as a process.
#pragma once

#include "platform/api/kernel.h"
#include "platform/api/wintypes.h"

constexpr DWORD ERROR_NO_ASSOCIATION = 1155;

constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;   // hand back the new process's handle in hProcess
constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

// hInstApp after the call: above 32 on success, else one of these.
constexpr UINT_PTR SE_ERR_FNF = 2;            // file not found
constexpr UINT_PTR SE_ERR_PNF = 3;            // path not found
constexpr UINT_PTR SE_ERR_NOASSOC = 31;       // no program for the verb or the file
constexpr UINT_PTR SE_ERR_LAUNCHED = 33;      // the value we hand back on success

// cbSize is sizeof(SHELLEXECUTEINFO).
struct SHELLEXECUTEINFO {
  DWORD cbSize = 0;
  ULONG fMask = 0;
  HWND hwnd = nullptr;
  LPCWSTR lpVerb = nullptr;         // null or "Open" (any case)
  LPCWSTR lpFile = nullptr;         // device path of the program
  LPCWSTR lpParameters = nullptr;   // the program's command line
  LPCWSTR lpDirectory = nullptr;
  int nShow = 0;
  HINSTANCE hInstApp = nullptr;
  LPVOID lpIDList = nullptr;
  LPCWSTR lpClass = nullptr;
  HKEY hkeyClass = nullptr;
  DWORD dwHotKey = 0;
  HANDLE hIcon = nullptr;
  HANDLE hProcess = nullptr;        // with SEE_MASK_NOCLOSEPROCESS; the caller closes it
};
using LPSHELLEXECUTEINFO = SHELLEXECUTEINFO*;

// Queues the start of the program lpFile (it runs from the device's top-level
// loop once the caller's message handling has returned). FALSE with
// ERROR_FILE_NOT_FOUND (hInstApp SE_ERR_FNF) when there is no such file,
// ERROR_NO_ASSOCIATION for a verb other than "Open", ERROR_INVALID_PARAMETER
// for a bad record.
BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info);
