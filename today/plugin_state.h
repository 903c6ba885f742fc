// Everything the plug-in keeps for the life of its library: one item per
// process, so one record, zeroed when the library is loaded. All of it is
// used on the Today screen's thread only.
#pragma once

#include "model/cycle_history.h"
#include "model/day_classification.h"
#include "model/options_word.h"
#include "model/refresh_notice.h"
#include "platform/api/windows.h"

struct PluginState {
  HINSTANCE instance = nullptr;          // the plug-in library itself
  HMODULE languageLibrary = nullptr;     // ENU.dll, CHS.dll or CHT.dll from the install folder
  int uiCodePage = 0;                    // 1252, 936 or 950, chosen with the library
  HICON icon = nullptr;                  // icon 128 of the language library; null: none drawn
  HWND itemWindow = nullptr;             // the window handed to the Today screen
  HWND notificationWindow = nullptr;     // hidden top-level window for the refresh notice
  bool selected = false;                 // the Today screen gave the item the selection
  bool refreshPending = false;           // a refresh notice arrived since the last reload
  bool shellSeenReady = false;           // the Today screen's ready event was found set
  WCHAR path[MAX_PATH] = {};             // every path the plug-in builds
  int resolutionX = 0;                   // LOGPIXELSX of the screen, read once (0: not yet)
  int resolutionY = 0;

  // The item's content.
  Settings options{OptionsWord{0}};
  CycleHistory history;
  CycleStats stats;
  DayNumber firstDay = 0;                // first day of the strip: today at the last new-day query
  PackedDate today = 0;                  // today's date at the last query; gives the first weekday
  DayFlags strip[DayStripLength] = {};
  WCHAR weekdayText[200] = {};           // string 161 of the language library
  HFONT font = nullptr;
  int columnWidth = 0;
};

extern PluginState g_plugin;

// The screen's resolutions, each read on first use and kept (-1 when no
// screen device context could be had).
int HorizontalResolution();
int VerticalResolution();
int ScaleX(int n);
int ScaleY(int n);

// Joins the install folder (the default value of the calendar's registry
// key) and name into g_plugin.path-sized out (MAX_PATH characters). False
// when there is no folder value, it is empty, or the path does not fit.
bool MakeInstallPath(LPWSTR out, LPCWSTR name);

// Window procedures of the two windows.
LRESULT ItemWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT NotificationWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The item's content steps (item_content.cpp, item_paint.cpp).
void ReloadSettings();
bool ReloadHistory();
void ComputeStrip(DayNumber firstDay);
int FirstColumnWeekday();
void OnItemCreate(HWND hwnd);
void OnItemPaint(HWND hwnd);
void OnItemEraseBackground(HWND hwnd, HDC dc);
void DeleteItemFont();
