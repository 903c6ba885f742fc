// The registry hive as a readable text file.
//
//   PELDA-REGISTRY-HIVE 1
//   # Lines starting with '#' and blank lines are ignored.
//   key "HKEY_CURRENT_USER" "Software" "Nembrel" "Cyndrel"
//   value "" sz "\\Program Files\\Pelda"
//   value "Options" dword 0x0010120B
//   value "Blob" hex 3 01 02 0A
//
// A `key` line names a key by its path from a root, one quoted component per
// level; every key is written, also empty ones, parents before children. The
// `value` lines after it belong to it: the name ("" is the default value),
// then the data as
//   sz "text"         REG_SZ holding exactly one terminated string
//   dword 0xHHHHHHHH  REG_DWORD of exactly 4 bytes
//   hex TYPE BYTES    anything else: the type number in decimal, then the
//                     stored bytes in hex (none for empty data)
// Quoted text is UTF-8 with the escapes \\ \" \n \r \t and \uXXXX (one UTF-16
// unit: control characters and lone surrogates are written this way).
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/registry_tree.h"

namespace kernel {

constexpr std::string_view kHiveHeader = "PELDA-REGISTRY-HIVE 1";

std::string FormatHive(const HiveRoots& roots);

enum class HiveParse {
  Read,          // roots hold the hive
  Malformed,     // the text is not a hive
  BeyondLimits,  // a key deeper or with a longer name than the registry allows, or a name holding U+0000
};
// Fills fresh roots; anything but Read comes with a message naming the line
// in error, and roots are then left empty. A key line is checked before any
// of its keys is made, so a hive beyond the limits costs no more than its text.
HiveParse ParseHive(std::string_view text, HiveRoots& roots, std::string& error);

}  // namespace kernel
