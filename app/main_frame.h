// CMainFrame: the program's one top-level window. It holds the month view as
// its pane and the menu bar, and routes commands: the view first, then the
// frame itself (exit), then the application object.
#pragma once

#include "platform/afx/afx.h"
#include "view/calendar_view.h"

class CMainFrame : public CFrameWnd {
 public:
  // The view is made with the state it draws from.
  explicit CMainFrame(CalendarState& state) : m_wndView(state) {}

  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  int OnCreate(LPCREATESTRUCT cs);
  void OnSetFocus(CWnd* oldWnd);
  void OnCancelMode();
  void OnExit();

  CCalendarView& View() { return m_wndView; }

  const afx::MessageMapBase* GetMessageMap() const override { return &messageMap; }
  static const afx::MessageMap<CMainFrame> messageMap;

 private:
  CCommandBar m_wndCommandBar;
  CCalendarView m_wndView;
};

// After a dialog's change has been stored: repaint the month view from the
// current history and settings (nothing when frame is not the calendar's).
void RepaintMonthView(CWnd* frame);
// Tells the Today item to reread the data file and settings (a posted notice;
// nothing happens when the item is not loaded).
void NotifyTodayPlugIn();
