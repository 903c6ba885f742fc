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

// The word's fields. Only Settings below reads or writes them.
constexpr OptionsWord OPT_LONGEST_OFFSET_MASK = 0xFF;
constexpr OptionsWord OPT_SHORTEST_OFFSET_MASK = 0xFF00;
constexpr int OPT_SHORTEST_OFFSET_SHIFT = 8;
constexpr OptionsWord OPT_NO_START_CIRCLES = 0x10000;
constexpr OptionsWord OPT_FIXED_DAYS = 0x20000;
constexpr OptionsWord OPT_SHADING = 0xC0000;
constexpr int OPT_SHADING_SHIFT = 18;
constexpr OptionsWord OPT_GREGORIAN_YEARS = 0x100000;

// Values of the OPT_SHADING field; 3 is never written and shades nothing.
constexpr int SHADE_FERTILE = 0;
constexpr int SHADE_INFERTILE = 1;
constexpr int SHADE_NONE = 2;

// The settings word as typed fields: the one place that decodes and encodes
// it. A value keeps every bit it was made with, the meaningless ones too, so
// a word read and written back is unchanged but for the fields set.
class Settings {
 public:
  constexpr Settings() = default;
  // Every word is a settings value: the stored word converts as it is.
  constexpr Settings(OptionsWord word) : m_word(word) {}   // NOLINT(google-explicit-constructor)
  constexpr OptionsWord Word() const { return m_word; }

  // The calendar rule's offsets.
  constexpr int LongestOffset() const { return static_cast<int>(m_word & OPT_LONGEST_OFFSET_MASK); }
  constexpr int ShortestOffset() const {
    return static_cast<int>((m_word & OPT_SHORTEST_OFFSET_MASK) >> OPT_SHORTEST_OFFSET_SHIFT);
  }
  constexpr bool StartCircles() const { return (m_word & OPT_NO_START_CIRCLES) == 0; }
  constexpr bool FixedDays() const { return (m_word & OPT_FIXED_DAYS) != 0; }
  // SHADE_FERTILE, SHADE_INFERTILE, SHADE_NONE or 3 (shades nothing).
  constexpr int Shading() const { return static_cast<int>((m_word & OPT_SHADING) >> OPT_SHADING_SHIFT); }
  constexpr bool GregorianYears() const { return (m_word & OPT_GREGORIAN_YEARS) != 0; }

  // The calendar rule with these offsets (each kept to its 8 bits).
  constexpr Settings WithCalendarRule(int shortestOffset, int longestOffset) const {
    OptionsWord w = m_word & ~(OPT_LONGEST_OFFSET_MASK | OPT_SHORTEST_OFFSET_MASK | OPT_FIXED_DAYS);
    w |= (static_cast<OptionsWord>(shortestOffset) << OPT_SHORTEST_OFFSET_SHIFT) & OPT_SHORTEST_OFFSET_MASK;
    w |= static_cast<OptionsWord>(longestOffset) & OPT_LONGEST_OFFSET_MASK;
    return Settings(w);
  }
  // The fixed-days rule; the stored offsets stay for a later calendar rule.
  constexpr Settings WithFixedDays() const { return Settings(m_word | OPT_FIXED_DAYS); }
  constexpr Settings WithStartCircles(bool on) const { return With(OPT_NO_START_CIRCLES, !on); }
  // Two bits: a value of -1 (no choice) is stored as 3.
  constexpr Settings WithShading(int value) const {
    return Settings((m_word & ~OPT_SHADING) | ((static_cast<OptionsWord>(value) & 3) << OPT_SHADING_SHIFT));
  }
  constexpr Settings WithGregorianYears(bool on) const { return With(OPT_GREGORIAN_YEARS, on); }

  friend constexpr bool operator==(Settings, Settings) = default;

 private:
  constexpr Settings With(OptionsWord flag, bool on) const { return Settings(on ? (m_word | flag) : (m_word & ~flag)); }

  OptionsWord m_word = DefaultOptions;
};

// The registry key of the settings word (and, in its default value, of the
// install folder).
inline constexpr const char16_t* OptionsKeyPath = u"Software\\Nembrel\\Cyndrel";
inline constexpr const char16_t* OptionsValueName = u"Options";

// The start-up read: DefaultOptions, replaced by a stored "Options" value
// that is a REG_DWORD of 4 bytes (anything else leaves the defaults). The
// program's build then sets OPT_GREGORIAN_YEARS unless codePage is 950; the
// plug-in's build leaves bit 20 as read.
OptionsWord ReadOptionsWord(int codePage);
inline Settings ReadSettings(int codePage) { return Settings(ReadOptionsWord(codePage)); }

// Stores word as the REG_DWORD "Options", creating the key if needed.
// False when the key cannot be created or opened or the value not set;
// callers report nothing.
bool WriteOptionsWord(OptionsWord word);
inline bool WriteSettings(Settings settings) { return WriteOptionsWord(settings.Word()); }
