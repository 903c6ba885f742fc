// CEditDatesDlg: the Edit dates dialog (template 129). It lists the recorded
// period starts with the length of the cycle each one began, adds a start
// picked on a pop-up month calendar, deletes one start or all of them, and
// shows the statistics of its list. It works on its own copy of the state's
// history and hands it back to g_cycleHistory only on OK; the command that opened it
// (CCalendarApp::OnEditDates) then saves, repaints and notifies the Today item.
#pragma once

#include "model/cycle_history.h"
#include "platform/afx/afx.h"
#include "view/calendar_state.h"

// A list line holds at most this many characters; longer lines are cut.
constexpr int DATE_LINE_MAX_CHARS = 127;
// The growth step of the dialog's copy of the history.
constexpr int EDIT_DATES_GROW_BY = 20;

// Which list-line format an entry uses: the counted-gap format (string 156)
// for a cycle of 18 to 38 days, the other format (string 157) otherwise.
constexpr bool IsCountedCycle(int length) { return length >= ShortestCountedGap && length <= LongestCountedGap; }

// The list line selected after line `deleted` of a list of `countBefore`
// lines was removed: the same index, the new last line when it was the last,
// or -1 when the list is now empty.
constexpr int SelectionAfterDelete(int deleted, int countBefore) {
  const int count = countBefore - 1;
  if (count <= 0) return -1;
  return deleted < count ? deleted : count - 1;
}

class CEditDatesDlg : public CDialog {
 public:
  explicit CEditDatesDlg(CalendarState& state);
  ~CEditDatesDlg() override;

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  void OnAddDate();
  void OnDeleteDate();
  void OnDeleteAll();
  void OnSelChangeDates();

  // Rebuilds list box 1000 from m_dates, oldest first.
  void FillDateList();
  // Writes the statistics of m_dates into controls 1014, 1015 and 1016.
  void ShowCycleStats();

  // The dialog's own copy of the history: ascending, no repeats.
  CycleHistory m_dates;

  const afx::MessageMapBase* GetMessageMap() const override { return &messageMap; }
  static const afx::MessageMap<CEditDatesDlg> messageMap;

 private:
  // Adds the picked day unless it is refused (after today, listed already,
  // outside what the data file accepts).
  void AddPickedDay(const CivilDate& picked);
  // Enables or disables the Delete and Delete all buttons together.
  void EnableDeleteButtons(bool enable);
  // Runs the picker's local loop until the calendar is gone or a message
  // ends the pick.
  void RunPickerLoop();
  // Where Add was pressed, in screen pixels: the stylus point when the tap
  // pressed it, the middle of the button when a key did.
  POINT AddPressPoint();

  CalendarState& m_state;
  // The pop-up date picker, alive only inside OnAddDate.
  CMonthCalCtrl* m_pCalendar = nullptr;
};
