// COptionsDlg: the Options dialog (template 133). It shows the state's
// settings m_options in its controls and, on OK, writes the controls back into them;
// the command that opened it (CCalendarApp::OnOptions) then stores the word,
// repaints and notifies the Today item. Cancel changes nothing.
#pragma once

#include "model/options_word.h"
#include "model/ui_language.h"
#include "platform/afx/afx.h"
#include "view/calendar_state.h"

// Offsets the dialog accepts for the calendar rule.
constexpr int SHORTEST_OFFSET_MIN = 16;
constexpr int SHORTEST_OFFSET_MAX = 21;
constexpr int LONGEST_OFFSET_MIN = 6;
constexpr int LONGEST_OFFSET_MAX = 15;
constexpr bool IsShortestOffsetAccepted(int v) { return v >= SHORTEST_OFFSET_MIN && v <= SHORTEST_OFFSET_MAX; }
constexpr bool IsLongestOffsetAccepted(int v) { return v >= LONGEST_OFFSET_MIN && v <= LONGEST_OFFSET_MAX; }

// The fixed-days rule fits only regular cycles: below this shortest or above
// this longest cycle the dialog warns before choosing it.
constexpr int FIXED_DAYS_SHORTEST_CYCLE = 26;
constexpr int FIXED_DAYS_LONGEST_CYCLE = 32;
constexpr bool FixedDaysNeedsWarning(int shortestCycle, int longestCycle) {
  return shortestCycle < FIXED_DAYS_SHORTEST_CYCLE || longestCycle > FIXED_DAYS_LONGEST_CYCLE;
}

// What the user chose in the dialog's controls, already validated.
struct OptionsChoices {
  bool calendarRule = true;   // radio 1012; false: fixed days (1013)
  int shortestOffset = 0;     // edit 1005, read only with the calendar rule
  int longestOffset = 0;      // edit 1006, read only with the calendar rule
  bool noStartCircles = false;
  int shadingPosition = 0;    // combo 1011's selection; -1: none
  bool eraYearsChecked = false;   // check box 1014, read only on code page 950
};

// The word stored after OK: old with the fields the dialog owns replaced.
// The fixed-days rule keeps the stored offsets; no shading selection gives
// the two-bit value 3; bit 20 follows the era box on code page 950 and is
// set elsewhere; every other bit (21 to 31 included) stays as it was.
constexpr Settings SettingsFromChoices(Settings old, const OptionsChoices& c, int codePage) {
  const Settings rule = c.calendarRule ? old.WithCalendarRule(c.shortestOffset, c.longestOffset) : old.WithFixedDays();
  const bool gregorian = codePage != CODE_PAGE_TRADITIONAL_CHINESE || !c.eraYearsChecked;
  return rule.WithStartCircles(!c.noStartCircles).WithShading(c.shadingPosition).WithGregorianYears(gregorian);
}
constexpr OptionsWord OptionsWordFromChoices(OptionsWord old, const OptionsChoices& c, int codePage) {
  return SettingsFromChoices(old, c, codePage).Word();
}

class COptionsDlg : public CDialog {
 public:
  explicit COptionsDlg(CalendarState& state);

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  // Reads an offset's edit box as a decimal number (no digits: 0).
  int ReadOffset(UINT id) const;
  // Message 154, then the box's text selected and focused.
  void RefuseOffset(UINT id);

  CalendarState& m_state;
};
