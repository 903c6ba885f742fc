// CDialog: modal dialogs through the platform's dialog manager, with the
// dialog procedure dispatching through the message map.
#include "platform/afx/dialog.h"

#include "platform/afx/module_state.h"
#include "platform/afx/win_app.h"

// These entries serve dialogs whose own tables do not handle IDOK or IDCANCEL; commands not found
// here go on to CWnd's table.
const afx::MessageMap<CDialog> CDialog::messageMap{&CWnd::messageMap, {
    afx::Command(IDOK, &CDialog::OnOK),
    afx::Command(IDCANCEL, &CDialog::OnCancel),
}};

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(LPCWSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

INT_PTR CDialog::DoModal() {
  // Without a template, or while this object is already bound to a window, the answer is -1, which
  // DialogBoxParam also uses for failure.
  if (m_lpszTemplateName == nullptr || m_hWnd != nullptr) return -1;
  HWND owner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  if (owner == nullptr && AfxGetMainWnd() != nullptr) owner = AfxGetMainWnd()->m_hWnd;

  afx::ModuleState& s = afx::State();
  // The outer values are saved because a dialog can be opened while another window is being
  // created; they are put back once the modal loop ends.
  CWnd* const outerCreating = s.creating;
  const bool outerBound = s.creatingBound;
  s.creating = this;
  s.creatingBound = false;
  const INT_PTR result = ::DialogBoxParam(AfxGetResourceHandle(), m_lpszTemplateName, owner, &AfxDlgProc,
                                          reinterpret_cast<LPARAM>(this));
  s.creating = outerCreating;
  s.creatingBound = outerBound;
  // A dialog whose end bypassed its procedure is unbound here.
  if (m_hWnd != nullptr && !::IsWindow(m_hWnd)) afx::WndAccess::Unbind(*this);
  return result;
}

void CDialog::EndDialog(int result) {
  if (m_hWnd != nullptr) ::EndDialog(m_hWnd, result);
}

LRESULT CDialog::DefWindowProc(UINT, WPARAM, LPARAM) {
  // The dialog manager does the default processing once the dialog
  // procedure answers FALSE: mark the message as not handled.
  if (afx::CurrentMessage* current = afx::State().current; current != nullptr && current->hwnd == m_hWnd)
    current->defaultCalled = true;
  return 0;
}

INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  afx::ModuleState& s = afx::State();
  CWnd* wnd = s.Lookup(hwnd);
  if (wnd == nullptr) {
    // Messages reach the procedure before DialogBoxParam returns, so the first one from an unknown
    // window binds it to the object DoModal left in creating. creatingBound stops a second window
    // from claiming the same object.
    if (s.creating == nullptr || s.creatingBound || s.creating->m_hWnd != nullptr) return FALSE;
    wnd = s.creating;
    s.creatingBound = true;
    afx::WndAccess::Bind(*wnd, hwnd);
  }
  auto* dialog = static_cast<CDialog*>(wnd);   // only CDialog::DoModal hands this procedure out

  afx::DispatchDepth depth;
  // A handler can send messages that re-enter this procedure, so each record links to the outer
  // one, which is restored after the dispatch.
  afx::CurrentMessage current{hwnd, message, wParam, lParam, false, s.current};
  s.current = &current;
  INT_PTR answer = FALSE;
  if (message == WM_INITDIALOG) {
    answer = dialog->OnInitDialog();
  } else {
    LRESULT result = 0;
    // A handler that passed the message on to DefWindowProc has set defaultCalled, and then counts
    // as not having handled it.
    const bool handled = dialog->OnWndMsg(message, wParam, lParam, &result) && !current.defaultCalled;
    // The return value only says whether the message was handled; the handler's result travels in
    // DWL_MSGRESULT.
    if (handled) {
      ::SetWindowLong(hwnd, DWL_MSGRESULT, result);
      answer = TRUE;
    }
  }
  s.current = current.outer;
  // Done after the dispatch, so the WM_DESTROY handler still runs with the object bound to its
  // window.
  if (message == WM_DESTROY && dialog->m_hWnd == hwnd) afx::WndAccess::WindowGone(*dialog);
  return answer;
}
