// Edit dates (401) and Options (32771) open their templates as plain dialogs
// with the OK/Cancel menu bar.
// FIXME: the Edit dates and Options dialogs' behaviour (CEditDatesDlg,
// COptionsDlg) is a separate piece of work; until it lands these commands
// show the templates and change nothing.
#include "app/calendar_app.h"
#include "app/dialog_menubar.h"
#include "lang/resource_ids.h"

namespace {

class CPlaceholderDialog : public CDialog {
 public:
  explicit CPlaceholderDialog(UINT templateId) : CDialog(templateId, nullptr) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    CreateDialogMenuBar(this);
    return FALSE;
  }
};

}  // namespace

void CCalendarApp::OnEditDates() {
  CPlaceholderDialog dialog(IDD_EDIT_DATES);
  dialog.DoModal();
}

void CCalendarApp::OnOptions() {
  CPlaceholderDialog dialog(IDD_OPTIONS);
  dialog.DoModal();
}
