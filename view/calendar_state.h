// CalendarState: the state the calendar program shares. The application
// object owns the one instance and fills it at start-up; the month view is
// handed it when it is made and draws from it (the shown month is all it
// writes); the dialogs are handed it to edit the history and the settings.
// Nothing of it is global. The members keep the names the program has
// always given them (g_ for what it reads as the program's own).
#pragma once

#include "model/cycle_history.h"
#include "model/locale_prefs.h"
#include "model/options_word.h"
#include "model/ui_language.h"
#include "platform/afx/afx.h"

// The four fonts of the view and the dialogs' texts, made for the screen at
// start-up (owned by the application object), and the text font's line height.
struct CalendarFonts {
  CFont* text = nullptr;       // 9 points
  CFont* textBold = nullptr;   // 9 points, bold
  CFont* small = nullptr;      // 8 points
  CFont* heading = nullptr;    // bold; 7 points on code page 1252, else 9
  int lineHeight = 0;
};

struct CalendarState {
  // The recorded period starts; the Edit dates dialog replaces them on OK.
  CycleHistory g_cycleHistory;
  CycleStats m_stats;
  Settings m_options;
  DayNumber m_displayMonth = 0;   // the 1st of the shown month

  // Read once at start-up.
  LocalePrefs m_localePrefs;
  int g_logPixelsX = 96;    // LOGPIXELSX of the screen
  int g_logPixelsY = 96;    // LOGPIXELSY of the screen
  int g_borderWidth = 1;    // SM_CXBORDER
  CalendarFonts m_fonts;

  // The loaded language library (null until start-up loads it) and its code
  // page, 1252, 936 or 950.
  HINSTANCE g_resourceLibrary = nullptr;
  int m_uiCodePage = CODE_PAGE_WESTERN;
  UiLanguage Language() const { return UiLanguage{g_resourceLibrary, m_uiCodePage}; }
};
