/*
 * Finds the running program's folder and joins folders and names into paths. PathBesideProgram
 * chains the two steps: ProgramFolder cuts the module's file name at its last backslash, then
 * JoinDevicePath appends the name. On failure a usable output buffer is left holding an empty
 * string.
 */
#include "model/program_path.h"

#include "platform/api/kernel.h"

namespace {

std::size_t TextLength(LPCWSTR text) {
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

}  // namespace

bool JoinDevicePath(LPCWSTR folder, LPCWSTR name, LPWSTR out, std::size_t capacity) {
  if (out == nullptr || capacity == 0) return false;
  out[0] = 0;
  if (folder == nullptr || name == nullptr) return false;

  std::size_t folderLength = TextLength(folder);
  const bool folderEndsInSeparator = folderLength > 0 && folder[folderLength - 1] == u'\\';
  // One leading backslash is dropped so the join does not double it; with an empty folder the name
  // keeps it.
  if (folderLength > 0 && name[0] == u'\\') ++name;
  const std::size_t nameLength = TextLength(name);
  const bool addSeparator = folderLength > 0 && !folderEndsInSeparator;

  const std::size_t total = folderLength + (addSeparator ? 1 : 0) + nameLength;
  // The extra 1 is the terminator: with capacity 260, 259 characters fit. Testing before copying
  // means no cut path is ever produced.
  if (total + 1 > capacity) return false;

  std::size_t at = 0;
  for (std::size_t i = 0; i < folderLength; ++i) out[at++] = folder[i];
  if (addSeparator) out[at++] = u'\\';
  for (std::size_t i = 0; i < nameLength; ++i) out[at++] = name[i];
  out[at] = 0;
  return true;
}

// out must have room for MAX_PATH characters, since no capacity is passed.
bool ProgramFolder(LPWSTR out) {
  if (out == nullptr) return false;
  out[0] = 0;
  WCHAR program[MAX_PATH] = {};
  const DWORD length = GetModuleFileName(nullptr, program, MAX_PATH);
  // 0: no program is running; MAX_PATH: the name was cut and names no file.
  if (length == 0 || length >= MAX_PATH) return false;

  std::size_t lastSeparator = 0;
  bool found = false;
  for (std::size_t i = 0; i < length; ++i) {
    if (program[i] == u'\\') {
      lastSeparator = i;
      found = true;
    }
  }
  // For \Apps\a.exe the last separator is at 5, giving \Apps without a trailing backslash.
  const std::size_t folderLength = found ? lastSeparator : 0;
  for (std::size_t i = 0; i < folderLength; ++i) out[i] = program[i];
  out[folderLength] = 0;
  return true;
}

bool PathBesideProgram(LPCWSTR name, LPWSTR out) {
  if (out == nullptr) return false;
  WCHAR folder[MAX_PATH] = {};
  if (!ProgramFolder(folder)) {
    out[0] = 0;
    return false;
  }
  return JoinDevicePath(folder, name, out, MAX_PATH);
}
