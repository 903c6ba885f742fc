// Device paths of the files beside the program.
//
// Paths are device paths with backslashes and must fit, with their
// terminating zero, in the platform's limit of MAX_PATH (260) characters. A
// path that does not fit is never formed (and never cut short): the caller
// then touches no file at all rather than one with a shortened name.
#pragma once

#include <cstddef>

#include "platform/api/wintypes.h"

// Joins folder and name with exactly one backslash between them: a trailing
// backslash of folder and a leading one of name are not doubled. An empty
// folder gives name alone. False (and out empty, when it has room) when the
// result and its terminator do not fit capacity characters.
bool JoinDevicePath(LPCWSTR folder, LPCWSTR name, LPWSTR out, std::size_t capacity);

// The folder of the running program file (everything before its last
// backslash; empty for a program in the root). out holds MAX_PATH characters.
bool ProgramFolder(LPWSTR out);

// The folder of the running program joined with name; out holds MAX_PATH
// characters.
bool PathBesideProgram(LPCWSTR name, LPWSTR out);
