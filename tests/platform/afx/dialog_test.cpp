// CDialog: a template of the resource handle, run modally; OnInitDialog,
// OnOK/OnCancel through the IDOK/IDCANCEL commands, a button's BN_CLICKED
// entry, and ownership by the main window.
#include "afx_test_support.h"
#include "platform/afx/afx.h"

namespace afx_test {
namespace {

// Counts its handler calls, so a test can tell which path ended the dialog. Template 200 comes
// from the resource handle set by the fixture.
class CTestDialog : public CDialog {
 public:
  CTestDialog() : CDialog(200) {}
  BOOL OnInitDialog() override {
    ++inits;
    // The owner is read here because the window is gone once DoModal returns.
    owner = ::GetParent(m_hWnd);
    CDialog::OnInitDialog();
    // FALSE tells the dialog manager not to set the default focus.
    return FALSE;
  }
  void OnOK() override {
    ++oks;
    CDialog::OnOK();
  }
  void OnPress() {
    ++presses;
    // 55 is neither IDOK nor IDCANCEL, so this result cannot be mistaken for theirs.
    EndDialog(55);
  }
  const afx::MessageMapBase* GetMessageMap() const override { return &messageMap; }
  static const afx::MessageMap<CTestDialog> messageMap;

  int inits = 0, oks = 0, presses = 0;
  HWND owner = nullptr;
};
const afx::MessageMap<CTestDialog> CTestDialog::messageMap{&CDialog::messageMap, {
    afx::BnClicked(1001, &CTestDialog::OnPress),
}};

class Dialogs : public DeviceTest {};

TEST_F(Dialogs, TheDialogsEndingComesFromItsHandlers) {
  enum class Action { PostOk, PostCancel, TapPress };
  struct Case {
    const char* what;
    Action action;
    INT_PTR result;
    int oks, presses;
  } cases[] = {
      {"IDOK runs OnOK", Action::PostOk, IDOK, 1, 0},
      {"IDCANCEL runs OnCancel", Action::PostCancel, IDCANCEL, 0, 0},
      {"a tap on the button runs its BN_CLICKED entry", Action::TapPress, 55, 0, 1},
  };
  for (const Case& c : cases) {
    CTestDialog dialog;
    // The step is queued before DoModal and runs inside its modal loop, when the active window is
    // the dialog.
    ScriptStep([&] {
      const HWND hwnd = GetActiveWindow();
      if (c.action == Action::PostOk) PostMessage(hwnd, WM_COMMAND, IDOK, 0);
      if (c.action == Action::PostCancel) PostMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
      if (c.action == Action::TapPress) {
        // The template gives dialog units, so the tap point is taken from the button's actual
        // screen rectangle.
        RECT r{};
        GetWindowRect(GetDlgItem(hwnd, 1001), &r);
        core::InjectStylus(core::StylusAction::Down, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        core::InjectStylus(core::StylusAction::Up, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      }
    });
    EXPECT_EQ(dialog.DoModal(), c.result) << c.what;
    EXPECT_EQ(dialog.inits, 1) << c.what;
    EXPECT_EQ(dialog.oks, c.oks) << c.what;
    EXPECT_EQ(dialog.presses, c.presses) << c.what;
    EXPECT_EQ(dialog.m_hWnd, nullptr) << c.what << ": unbound after the run";
    EXPECT_FALSE(frontEnd.ranOut) << c.what;
    // Steps hold references to this iteration's locals and must not survive into the next case.
    frontEnd.steps.clear();
  }
}

TEST_F(Dialogs, WithoutAParentTheMainWindowOwnsIt) {
  CWinApp app;
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, u"main", WS_VISIBLE, CRect(0, 26, 240, 320), nullptr, 0));
  app.m_pMainWnd = &main;
  CTestDialog dialog;
  ScriptStep([] { PostMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.owner, main.m_hWnd);
  // main lives on the stack, so the application drops its pointer before the window and the object
  // go.
  app.m_pMainWnd = nullptr;
  main.DestroyWindow();
}

// No script is queued: template 999 is not in the test module, so DoModal has to return -1 before
// it waits for input.
TEST_F(Dialogs, AMissingTemplateFails) {
  CDialog dialog(999);
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

}  // namespace
}  // namespace afx_test
