// The settings word: every user setting in one 32-bit value, stored as the
// REG_DWORD "Options" under HKEY_CURRENT_USER\Software\Nembrel\Cyndrel.
//
// Bits 0-7 LongestOffset, 8-15 ShortestOffset (the calendar rule's offsets),
// 16 OPT_NO_START_CIRCLES, 17 OPT_FIXED_DAYS, 18-19 OPT_SHADING,
// 20 OPT_GREGORIAN_YEARS; bits 21-31 mean nothing and are written back as
// they were read.
#pragma once

#include <cstdint>

using OptionsWord = std::uint32_t;

constexpr OptionsWord DefaultOptions = 0x120B;   // LongestOffset 11, ShortestOffset 18, no flags

constexpr OptionsWord OPT_LONGEST_OFFSET_MASK = 0xFF;
constexpr OptionsWord OPT_SHORTEST_OFFSET_MASK = 0xFF00;
constexpr OptionsWord OPT_NO_START_CIRCLES = 0x10000;
constexpr OptionsWord OPT_FIXED_DAYS = 0x20000;
constexpr OptionsWord OPT_SHADING = 0xC0000;
constexpr int OPT_SHADING_SHIFT = 18;
constexpr OptionsWord OPT_GREGORIAN_YEARS = 0x100000;

// Values of the OPT_SHADING field; 3 is never written and shades nothing.
constexpr int SHADE_FERTILE = 0;
constexpr int SHADE_INFERTILE = 1;
constexpr int SHADE_NONE = 2;

constexpr int LongestOffset(OptionsWord w) { return static_cast<int>(w & OPT_LONGEST_OFFSET_MASK); }
constexpr int ShortestOffset(OptionsWord w) { return static_cast<int>((w & OPT_SHORTEST_OFFSET_MASK) >> 8); }
constexpr int ShadingOf(OptionsWord w) { return static_cast<int>((w & OPT_SHADING) >> OPT_SHADING_SHIFT); }

// The registry key of the settings word (and, in its default value, of the
// install folder).
inline constexpr const char16_t* OptionsKeyPath = u"Software\\Nembrel\\Cyndrel";
inline constexpr const char16_t* OptionsValueName = u"Options";

// The start-up read: DefaultOptions, replaced by a stored "Options" value
// that is a REG_DWORD of 4 bytes (anything else leaves the defaults). The
// program's build then sets OPT_GREGORIAN_YEARS unless codePage is 950; the
// plug-in's build leaves bit 20 as read.
OptionsWord ReadOptionsWord(int codePage);

// Stores word as the REG_DWORD "Options", creating the key if needed.
// False when the key cannot be created or opened or the value not set;
// callers report nothing.
bool WriteOptionsWord(OptionsWord word);
