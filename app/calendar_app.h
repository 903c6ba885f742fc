// CCalendarApp: the program's application object. It owns the state the
// month view, the dialogs and the cycle model share (CalendarState), the
// fonts and the language library; it brings the program up and answers the
// dialog commands.
#pragma once

#include "model/history_file.h"
#include "platform/afx/afx.h"
#include "view/calendar_state.h"

class CCalendarApp : public CWinApp {
 public:
  CCalendarApp();
  ~CCalendarApp() override;

  BOOL InitInstance() override;

  // Commands of the application's map.
  void OnInfo();
  void OnEditDates();
  void OnOptions();

  // The four fonts and the text font's line height, into m_state.m_fonts.
  void CreateAppFonts(CDC* dc);

  CalendarState m_state;
  // What the start-up load of the data file answered: a file it could not
  // read is not replaced by a save.
  HistoryFileStatus m_historyLoad = HistoryFileStatus::NotOpened;

  const afx::MessageMapBase* GetMessageMap() const override { return &messageMap; }
  static const afx::MessageMap<CCalendarApp> messageMap;
};
