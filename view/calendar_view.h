// CCalendarView: the month view, the frame's one child window. It shows the
// month of the state's m_displayMonth as a framed panel (shaded header
// with month, year and arrow buttons, weekday names, six weeks of days with
// the cycle markings, today's line, and on portrait screens four lines of
// statistics), and changes the shown month on taps.
//
// Files: calendar_view.cpp (window class and the paint),
// calendar_view_header.cpp (the header), calendar_view_input.cpp (taps and
// the year box).
#pragma once

#include "model/day_classification.h"
#include "platform/afx/afx.h"
#include "view/calendar_state.h"
#include "view/view_layout.h"

class CCalendarView : public CWnd {
 public:
  explicit CCalendarView(CalendarState& state);
  ~CCalendarView() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Enter in the open year box applies it, Escape closes it unchanged.
  BOOL PreTranslateMessage(MSG* msg) override;

  int OnCreate(LPCREATESTRUCT cs);
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnCancelMode();

  // The header band, its buttons and the month and year texts; sets the
  // four header tap targets. Leaves the background mode transparent.
  void DrawHeader(CDC* dc, int headerHeight);

  const afx::MessageMapBase* GetMessageMap() const override { return &messageMap; }
  static const afx::MessageMap<CCalendarView> messageMap;

 private:
  ViewLayout CurrentLayout() const;
  void DrawCells(CDC* dc, const ViewLayout& layout, int firstDay, CBrush* discBrush, CPen* discPen);
  void DrawTodayLine(CDC* dc, const ViewLayout& layout, DayNumber today, PackedDate todayDate);
  void DrawStatistics(CDC* dc, const ViewLayout& layout);
  void OpenYearBox();
  void CloseYearBox(bool apply);
  void ShowMonthMenu(CPoint point);
  void StepMonth(int delta);
  void ShowTodaysMonth();
  void SetDisplayMonth(int yearField, int month);
  PackedDate DisplayedMonth() const;
  UiLanguage Language() const { return m_state.Language(); }

  CalendarState& m_state;
  int m_bYearEditing = 0;
  MonthGrid m_grid;
  CEdit m_editYear;
  CSpinButtonCtrl m_spinYear;
  // Tap targets as the last paint left them (view client coordinates).
  RECT m_rcToday{};
  RECT m_rcFrame{};
  RECT m_rcYear{};
  RECT m_rcMonth{};
  RECT m_rcPrev{};
  RECT m_rcNext{};
};
