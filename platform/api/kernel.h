// The device's kernel services: last error, files and the device file system,
// local memory, registry, clock, locale, named events, the wide-string
// formatter and string helpers, modules and resources.
//
// Win32-shaped: Unicode only, names without the W suffix, the platform's own
// numeric values. Handles (HANDLE, HKEY, HMODULE, HRSRC) are entries of the
// kernel's tables, checked on every use; a stale or foreign handle fails the
// call with ERROR_INVALID_HANDLE. Nothing throws: calls return the platform's
// failure value and set the last error.
//
// [SECTION] Last error and error codes
// [SECTION] Files and the device file system
// [SECTION] Local memory
// [SECTION] Registry
// [SECTION] Clock
// [SECTION] Locale
// [SECTION] Events, processes and waiting
// [SECTION] Strings: formatter and helpers
// [SECTION] Modules and resources
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#include "platform/api/module.h"
#include "platform/api/resources.h"
#include "platform/api/wintypes.h"

using SIZE_T = std::size_t;
using LPSTR = char*;
using LPCSTR = const char*;
using PLONG = LONG*;
using PHKEY = HKEY*;
using HRESULT = LONG;

struct SECURITY_ATTRIBUTES {
  DWORD nLength = 0;
  LPVOID lpSecurityDescriptor = nullptr;
  BOOL bInheritHandle = FALSE;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Overlapped I/O does not exist on the device; the pointer must be null.
struct OVERLAPPED {
  DWORD_PTR Internal = 0;
  DWORD_PTR InternalHigh = 0;
  DWORD Offset = 0;
  DWORD OffsetHigh = 0;
  HANDLE hEvent = nullptr;
};
using LPOVERLAPPED = OVERLAPPED*;

// 100-nanosecond intervals since 1 January 1601.
struct FILETIME {
  DWORD dwLowDateTime = 0;
  DWORD dwHighDateTime = 0;
};
using PFILETIME = FILETIME*;

// ===========================================================================
// [SECTION] Last error and error codes
// ===========================================================================

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD NO_ERROR = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_DATA = 13;
constexpr DWORD ERROR_OUTOFMEMORY = 14;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_WRITE_PROTECT = 19;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_READ_FAULT = 30;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_HANDLE_EOF = 38;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
constexpr DWORD ERROR_KEY_DELETED = 1018;
constexpr DWORD ERROR_DLL_INIT_FAILED = 1114;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
constexpr DWORD ERROR_CANT_ACCESS_FILE = 1920;   // the name holds no regular file (a link, a FIFO, a device node)

// The last error is kept per thread, as on the device.
DWORD GetLastError();
void SetLastError(DWORD error);

// ===========================================================================
// [SECTION] Files and the device file system
// ===========================================================================
//
// Device paths start at the device root with a backslash
// ("\Program Files\Pelda\MCDates.dat"); a path without the leading backslash
// is taken from the root too (the device has no current directory). Names
// match without regard to case; new files keep the case they are given. No
// path, however written, reaches outside the device folder.

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;

// The device's find record: cFileName holds the entry's name only.
struct WIN32_FIND_DATA {
  DWORD dwFileAttributes = 0;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh = 0;
  DWORD nFileSizeLow = 0;
  DWORD dwOID = 0;
  WCHAR cFileName[MAX_PATH] = {};
};
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

// Share mode 0 is exclusive within the device: a second open of the same
// file fails with ERROR_SHARING_VIOLATION. Share modes are checked both ways
// (the new open's access against the old opens' share modes and the other
// way round). OPEN_ALWAYS and CREATE_ALWAYS on an existing file succeed and
// set the last error to ERROR_ALREADY_EXISTS. Fails with INVALID_HANDLE_VALUE.
HANDLE CreateFile(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                  LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                  DWORD flagsAndAttributes, HANDLE templateFile);
// Reading at the end of the file succeeds with 0 bytes read.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped);
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod);
BOOL SetEndOfFile(HANDLE file);
// Writes the file's data through to the host's storage (fsync).
BOOL FlushFileBuffers(HANDLE file);
// Closes any kernel object: file, event or process handle.
BOOL CloseHandle(HANDLE object);

// Patterns use '*' and '?' and match without regard to case; the folder part
// of the pattern names the folder searched.
HANDLE FindFirstFile(LPCWSTR fileName, LPWIN32_FIND_DATA findData);
BOOL FindNextFile(HANDLE findFile, LPWIN32_FIND_DATA findData);
BOOL FindClose(HANDLE findFile);

// Fails with ERROR_ALREADY_EXISTS when the target exists, as the platform does.
// A file open in the device cannot be moved, replaced or deleted
// (ERROR_SHARING_VIOLATION).
BOOL MoveFile(LPCWSTR existingFileName, LPCWSTR newFileName);
// MOVEFILE_REPLACE_EXISTING replaces the target atomically.
BOOL MoveFileEx(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags);
BOOL DeleteFile(LPCWSTR fileName);
DWORD GetFileAttributes(LPCWSTR fileName);
BOOL CreateDirectory(LPCWSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
BOOL RemoveDirectory(LPCWSTR pathName);

// ===========================================================================
// [SECTION] Local memory
// ===========================================================================

constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// LMEM_FIXED blocks: the handle is the pointer. Null on failure.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// Null on success; the handle itself when it is not a live block.
HLOCAL LocalFree(HLOCAL memory);
SIZE_T LocalSize(HLOCAL memory);

// ===========================================================================
// [SECTION] Registry
// ===========================================================================
//
// Key names match without regard to case; paths are backslash-separated.
// The default (unnamed) value is named by null or "". The hive is saved in
// the device folder after every change, atomically. RegDeleteKey removes the
// key with all its subkeys, as the device's registry does.

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Registry calls return the error code (ERROR_SUCCESS on success).
LSTATUS RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                       REGSAM desired, LPSECURITY_ATTRIBUTES securityAttributes, PHKEY result,
                       LPDWORD disposition);
LSTATUS RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM desired, PHKEY result);
// data null: reports the size in *dataSize. A buffer too small fails with
// ERROR_MORE_DATA and reports the size needed. A string value (REG_SZ,
// REG_EXPAND_SZ, REG_MULTI_SZ) always ends terminated inside the caller's
// buffer: a value stored without its terminator needs room for one more
// character, else ERROR_MORE_DATA.
LSTATUS RegQueryValueEx(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                        LPDWORD dataSize);
LSTATUS RegSetValueEx(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                      DWORD dataSize);
LSTATUS RegDeleteValue(HKEY key, LPCWSTR valueName);
LSTATUS RegDeleteKey(HKEY key, LPCWSTR subKey);
// nameSize in characters, in: buffer size including the terminator, out: the
// length without it.
LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved,
                     LPWSTR keyClass, LPDWORD classSize, PFILETIME lastWriteTime);
LSTATUS RegEnumValue(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameSize, LPDWORD reserved,
                     LPDWORD type, LPBYTE data, LPDWORD dataSize);
LSTATUS RegCloseKey(HKEY key);

// ===========================================================================
// [SECTION] Clock
// ===========================================================================

// The device clock: host local time, or the configured start running on, or
// (headless) a virtual clock that moves only when advanced. wDayOfWeek 0 =
// Sunday.
void GetLocalTime(SYSTEMTIME* systemTime);
// Milliseconds since the device started (device time: virtual when the clock is).
DWORD GetTickCount();

// ===========================================================================
// [SECTION] Locale
// ===========================================================================

constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

constexpr LCTYPE LOCALE_SDATE = 0x0000001D;
constexpr LCTYPE LOCALE_SSHORTDATE = 0x0000001F;
constexpr LCTYPE LOCALE_IDATE = 0x00000021;
constexpr LCTYPE LOCALE_IDAYLZERO = 0x00000026;
constexpr LCTYPE LOCALE_IMONLZERO = 0x00000027;
constexpr LCTYPE LOCALE_IFIRSTDAYOFWEEK = 0x0000100C;

constexpr LANGID LANG_ENGLISH_US = 0x0409;
constexpr LANGID LANG_CHINESE_SIMPLIFIED_PRC = 0x0804;
constexpr LANGID LANG_CHINESE_TRADITIONAL_TW = 0x0404;

constexpr WORD PRIMARYLANGID(LANGID lang) { return static_cast<WORD>(lang & 0x3FF); }
constexpr WORD SUBLANGID(LANGID lang) { return static_cast<WORD>(lang >> 10); }
constexpr LANGID MAKELANGID(WORD primary, WORD sub) { return static_cast<LANGID>((sub << 10) | primary); }
constexpr LCID MAKELCID(LANGID lang, WORD sort) { return (static_cast<DWORD>(sort) << 16) | lang; }
constexpr LANGID LANGIDFROMLCID(LCID lcid) { return static_cast<LANGID>(lcid & 0xFFFF); }

LANGID GetUserDefaultUILanguage();
LANGID GetSystemDefaultUILanguage();
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
// Answers as text, as the platform does ("0", "/", "6"). Returns the number of
// characters written including the terminator; with cchData 0 the number
// needed; 0 on failure (ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER).
// The user and system default locales carry the device's regional settings;
// any other LCID answers its language's defaults.
int GetLocaleInfo(LCID locale, LCTYPE type, LPWSTR data, int cchData);

// ===========================================================================
// [SECTION] Events, processes and waiting
// ===========================================================================

constexpr DWORD SYNCHRONIZE = 0x00100000;
constexpr DWORD EVENT_MODIFY_STATE = 0x0002;
constexpr DWORD EVENT_ALL_ACCESS = 0x001F0003;

constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD STILL_ACTIVE = 259;

// Names are case-sensitive ("SYSTEM/ShellAPIReady"). Creating an existing
// name returns a new handle to the same event and sets ERROR_ALREADY_EXISTS.
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES eventAttributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
// Null with ERROR_FILE_NOT_FOUND when no event has the name.
HANDLE OpenEvent(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// The device has one thread: nobody could signal an object while we wait, so
// an unsignalled object answers WAIT_TIMEOUT at once, whatever the time-out
// (also INFINITE). A signalled auto-reset event is reset by the wait. A
// process handle is signalled once its process has ended.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

// ===========================================================================
// [SECTION] Strings: formatter and helpers
// ===========================================================================
//
// The formatter understands %d %i %u %x %X %s %c %% with the flags '-', '0'
// and '#', a width and a precision, and the size prefixes 'l' (ignored: long
// is 32 bits on the device) and 'h' (%hs / %hc: a narrow string / char).
// %s takes a const WCHAR* (null prints "(null)"), %c a WCHAR promoted to int.
// An unknown conversion prints its letter. Output is always terminated
// inside the capacity; longer output is cut.

// The platform's limit of wsprintf: 1024 characters, plus the terminator.
constexpr size_t WSPRINTF_LIMIT = 1024;

// Returns the number of characters written, without the terminator.
int FormatBounded(LPWSTR out, size_t capacity, LPCWSTR format, va_list args);
// Bounded to WSPRINTF_LIMIT characters: out must hold WSPRINTF_LIMIT + 1.
int wsprintf(LPWSTR out, LPCWSTR format, ...);
int wvsprintf(LPWSTR out, LPCWSTR format, va_list args);
// cch is the buffer's capacity including the terminator. Returns the number
// of characters written, or -1 when the output was cut (the buffer is still
// terminated).
int StringCchPrintf(LPWSTR out, size_t cch, LPCWSTR format, ...);

// Decimal conversion: leading white space, an optional sign, the leading
// digits; 0 when there are none. Values beyond int clamp to INT_MAX/INT_MIN.
int _wtoi(LPCWSTR text);
int lstrlen(LPCWSTR text);                    // 0 for null
// Copies at most maxLength - 1 characters and always terminates (maxLength > 0).
LPWSTR lstrcpyn(LPWSTR out, LPCWSTR text, int maxLength);
int lstrcmp(LPCWSTR a, LPCWSTR b);
// Compares without regard to case (ASCII and Latin-1 letters).
int lstrcmpi(LPCWSTR a, LPCWSTR b);

// ===========================================================================
// [SECTION] Modules and resources
// ===========================================================================

inline LPCSTR MAKEINTRESOURCEA(UINT id) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id & 0xFFFF)); }

inline const LPCWSTR RT_ICON = MAKEINTRESOURCE(3);
inline const LPCWSTR RT_MENU = MAKEINTRESOURCE(4);
inline const LPCWSTR RT_DIALOG = MAKEINTRESOURCE(5);
inline const LPCWSTR RT_STRING = MAKEINTRESOURCE(6);
inline const LPCWSTR RT_RCDATA = MAKEINTRESOURCE(10);
inline const LPCWSTR RT_GROUP_ICON = MAKEINTRESOURCE(14);

// Loads the module behind a device path ("\Program Files\Pelda\ENU.dll"). The
// same file loaded again gives the same handle with one more reference.
// dllMain(DLL_PROCESS_ATTACH) answering FALSE unloads it and fails with
// ERROR_DLL_INIT_FAILED.
HMODULE LoadLibrary(LPCWSTR fileName);
// At the last reference: dllMain(DLL_PROCESS_DETACH), then unload.
BOOL FreeLibrary(HMODULE module);
// By name, or by ordinal when the pointer's value is below 0x10000
// (MAKEINTRESOURCEA(240)).
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// Null name: the running program's image. Otherwise the full device path or
// the file name of a loaded module, without regard to case.
HMODULE GetModuleHandle(LPCWSTR moduleName);
// The device path of the module (null: the running program's image). Returns
// the length copied; a buffer too small gets the path cut and terminated, the
// return value is size and the last error ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileName(HMODULE module, LPWSTR fileName, DWORD size);

// RCDATA and named custom types ("CEUX"). Null module: the running program.
HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resourceData);
DWORD SizeofResource(HMODULE module, HRSRC resource);
