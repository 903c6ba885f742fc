// CDialog: a modal dialog from a template of AfxGetResourceHandle(), whose
// dialog procedure dispatches through the message map. WM_INITDIALOG calls
// OnInitDialog; the IDOK and IDCANCEL commands (the Enter and Escape keys,
// the OK/Cancel soft keys) call OnOK and OnCancel, which end the dialog.
// Messages no entry takes go to the platform's dialog manager.
#pragma once

#include "platform/afx/wnd.h"

class CDialog : public CWnd {
 public:
  CDialog() = default;
  // parent null: owned by the application's main window.
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(LPCWSTR templateName, CWnd* parent = nullptr);

  // Runs the dialog; the EndDialog result, or -1 when it could not be made.
  virtual INT_PTR DoModal();
  // TRUE: the dialog manager focuses the first control.
  virtual BOOL OnInitDialog() { return TRUE; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  void EndDialog(int result);

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  const afx::MessageMapBase* GetMessageMap() const override { return &messageMap; }
  static const afx::MessageMap<CDialog> messageMap;

  LPCWSTR m_lpszTemplateName = nullptr;
  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;
};

// The dialog procedure of CDialog.
INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
