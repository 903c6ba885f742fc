// CCalendarApp: the program's application object. It carries the state the
// month view, the dialogs and the cycle model share, owns the fonts and the
// language library, brings the program up and answers the dialog commands.
#pragma once

#include "model/cycle_history.h"
#include "model/history_file.h"
#include "model/options_word.h"
#include "platform/afx/afx.h"

class CCalendarApp : public CWinApp {
 public:
  CCalendarApp();
  ~CCalendarApp() override;

  BOOL InitInstance() override;

  // Commands of the application's map.
  void OnInfo();
  void OnEditDates();
  void OnOptions();

  // The four fonts and the text font's line height.
  void CreateAppFonts(CDC* dc);

  CFont* m_fontText = nullptr;       // 9 points
  CFont* m_fontTextBold = nullptr;   // 9 points, bold
  CFont* m_fontSmall = nullptr;      // 8 points
  CFont* m_fontHeading = nullptr;    // bold; 7 points on code page 1252, else 9
  int m_lineHeight = 0;
  DayNumber m_displayMonth = 0;      // the 1st of the shown month
  CycleStats m_stats;
  OptionsWord m_options = 0;
  // What the start-up load of the data file answered: a file it could not
  // read is not replaced by a save.
  HistoryFileStatus m_historyLoad = HistoryFileStatus::NotOpened;

  const afx::MessageMapBase* GetMessageMap() const override { return &messageMap; }
  static const afx::MessageMap<CCalendarApp> messageMap;
};

// The program's one application object.
CCalendarApp& CalendarApp();

// The recorded period starts; the Edit dates dialog replaces it on OK.
extern CycleHistory g_cycleHistory;
