// Wrappers of the device's controls used by programs: the edit box, the
// up-down (spin) control and the month calendar. Each is a CWnd created on
// the control's own window class; the calls are the control's messages.
#pragma once

#include "platform/afx/wnd.h"

class CEdit : public CWnd {
 public:
  using CWnd::Create;   // the generic window creation stays callable beside the control's own
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void SetSel(DWORD selection, BOOL noScroll = FALSE);   // MAKELONG(start, end)
  void GetSel(int& start, int& end) const;
  DWORD GetSel() const;                                   // MAKELONG(start, end)
  void LimitText(int maxChars = 0);                       // 0: the control's largest limit
  void SetLimitText(UINT maxChars) { LimitText(static_cast<int>(maxChars)); }
  UINT GetLimitText() const;
  void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE);
};

class CSpinButtonCtrl : public CWnd {
 public:
  using CWnd::Create;   // the generic window creation stays callable beside the control's own
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRange(short lower, short upper);
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  // Returns the previous position.
  int SetPos(int pos);
  // As the control answers UDM_GETPOS: the position in the low word, a
  // non-zero high word when the buddy's text is not a valid position.
  int GetPos() const;
  int GetPos32(BOOL* error = nullptr) const;
  CWnd* SetBuddy(CWnd* buddy);   // returns the previous buddy
  CWnd* GetBuddy() const;
};

class CMonthCalCtrl : public CWnd {
 public:
  using CWnd::Create;   // the generic window creation stays callable beside the control's own
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Created at its minimum size with its top-left corner at topLeft.
  BOOL Create(DWORD style, const POINT& topLeft, CWnd* parent, UINT id);
  BOOL GetMinReqRect(RECT* rect) const;
  BOOL SetCurSel(const SYSTEMTIME& day);
  BOOL GetCurSel(SYSTEMTIME& day) const;
  // Either bound may be null (no limit on that side).
  BOOL SetRange(const SYSTEMTIME* minDay, const SYSTEMTIME* maxDay);
  DWORD GetRange(SYSTEMTIME* minDay, SYSTEMTIME* maxDay) const;   // GDTR_ flags of the bounds set
  void SetToday(const SYSTEMTIME* today);   // null: the device clock
  BOOL GetToday(SYSTEMTIME& today) const;
};
