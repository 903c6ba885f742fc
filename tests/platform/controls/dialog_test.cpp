/*
 * Tests modal dialogs built from a template in memory: their layout, keyboard handling, item
 * functions and the way they hand activation back to their owner. RunModalDialog blocks until the
 * dialog ends, so a test queues its keys and its looks at the open dialog first, then runs it, and
 * compares the captured values afterwards. The dialog and window procedures are plain functions
 * that reach the fixture's logs through global pointers, set in SetUp and cleared in TearDown. A
 * script has to end with a key that closes the dialog.
 */
#include "controls_test_support.h"

#include "platform/controls/dialog_manager.h"
#include "tests/support/dialog_item.h"

namespace controls_test {
namespace {

// Item order is Tab order. WS_GROUP on 1012 and again on 1005 encloses the two radio buttons in
// one group. 1013 and the label have no WS_TABSTOP, so Tab skips them.
res::Dialog TestTemplate() {
  res::Dialog d;
  d.id = 133;
  d.style = WS_POPUP | WS_CAPTION;
  d.caption = u"Options";
  d.cx = 150;
  d.cy = 160;
  auto item = test_support::Item;
  d.items = {
      item(u"BUTTON", u"Calendar", 1012, 8, 8, 100, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
      item(u"BUTTON", u"Fixed", 1013, 8, 20, 100, 10, BS_AUTORADIOBUTTON),
      item(u"EDIT", u"18", 1005, 8, 36, 40, 12, WS_BORDER | ES_NUMBER | WS_TABSTOP | WS_GROUP),
      item(u"EDIT", u"11", 1006, 60, 36, 40, 12, WS_BORDER | ES_NUMBER | WS_TABSTOP),
      item(u"STATIC", u"label", 0xFFFF, 8, 52, 60, 10, SS_LEFT),
      item(u"BUTTON", u"OK", IDOK, 8, 70, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
      item(u"BUTTON", u"Cancel", IDCANCEL, 70, 70, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
  };
  return d;
}

struct DialogLog {
  LPARAM initParam = 0;
  std::vector<int> commands;
  bool endOnOk = true;
};
// Must be set whenever a dialog with TestDialogProc is created, since the procedure uses it
// without a null test.
DialogLog* g_log = nullptr;

// Logs each command before acting on it, so the one that ends the dialog is in the list too. OK
// ends with 42 rather than IDOK, which shows that the result comes from this procedure and not
// from the button's id.
INT_PTR TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      g_log->initParam = lParam;
      return TRUE;
    case WM_COMMAND:
      g_log->commands.push_back(LOWORD(wParam));
      if (LOWORD(wParam) == IDOK && g_log->endOnOk) EndDialog(dialog, 42);
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

class DialogTest : public ControlsTest {
 protected:
  // The base class starts the device first. TearDown goes the other way and clears g_log before
  // the device stops.
  void SetUp() override {
    ControlsTest::SetUp();
    g_log = &log;
  }
  void TearDown() override {
    g_log = nullptr;
    ControlsTest::TearDown();
  }
  // Blocks until the dialog ends, so the steps have to be queued before the call. It returns -100,
  // which TestDialogProc never passes to EndDialog, when the dialog could not be created.
  INT_PTR Run(const res::Dialog& t) {
    HWND dialog = controls::CreateDialogFromTemplate(t, Parent(), TestDialogProc, 0x5151);
    if (!dialog) return -100;
    return controls::RunModalDialog(dialog, Parent(), IDCANCEL);
  }
  // Runs code against the open dialog as the next scripted step.
  void WithDialog(std::function<void(HWND)> f) {
    // The step keeps its own copy of f, because the parameter is gone by the time it runs. The
    // dialog is looked up at that moment too, as it does not exist yet when the step is queued.
    frontEnd.steps.push_back([f] { f(FindWindow(u"Dialog", u"Options")); });
  }
  DialogLog log;
};

TEST_F(DialogTest, InitParamEndResultAndModalOwner) {
  // Starts as true so that the later check for false fails if the step never ran.
  bool ownerEnabled = true;
  WithDialog([&](HWND) { ownerEnabled = IsWindowEnabled(Parent()) != FALSE; });
  ScriptKey(VK_RETURN);
  EXPECT_EQ(Run(TestTemplate()), 42);
  EXPECT_EQ(log.initParam, 0x5151);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(Parent()));
  EXPECT_EQ(FindWindow(u"Dialog", u"Options"), nullptr);
  EXPECT_EQ(log.commands, std::vector<int>{IDOK});
}

TEST_F(DialogTest, EscapeSendsCancel) {
  ScriptKey(VK_ESCAPE);
  EXPECT_EQ(Run(TestTemplate()), IDCANCEL);
  EXPECT_EQ(log.commands, std::vector<int>{IDCANCEL});
}

TEST_F(DialogTest, ControlsArePlacedInDialogUnitsBelowTheTitle) {
  std::vector<RECT> rects;
  int cxChar = 0, cyChar = 0;
  RECT dialogRect{};
  WithDialog([&](HWND dialog) {
    GetWindowRect(dialog, &dialogRect);
    // Four horizontal units are one average character width and eight vertical units one character
    // height, so mapping this rectangle yields both in pixels.
    RECT unit{0, 0, 4, 8};
    MapDialogRect(dialog, &unit);
    cxChar = unit.right;
    cyChar = unit.bottom;
    for (int id : {1012, 1005, 1006, IDOK}) {
      RECT r{};
      GetWindowRect(GetDlgItem(dialog, id), &r);
      rects.push_back(r);
    }
  });
  // The rectangles are collected while the dialog is open; after Run its windows are gone.
  ScriptKey(VK_ESCAPE);
  Run(TestTemplate());
  ASSERT_EQ(rects.size(), 4u);
  RECT work = core::WorkArea().ToRECT();
  EXPECT_EQ(dialogRect.top, work.top) << "a Pocket PC dialog fills the work area";
  EXPECT_EQ(dialogRect.right - dialogRect.left, 240);
  ASSERT_GT(cxChar, 3);
  ASSERT_GT(cyChar, 8);
  int strip = dialogRect.top + 24;   // the title strip at 96 dpi
  EXPECT_EQ(rects[0].left, 8 * cxChar / 4);
  EXPECT_EQ(rects[0].top, strip + 8 * cyChar / 8);
  EXPECT_EQ(rects[1].left, 8 * cxChar / 4);
  // The division truncates. With a character height of 13, for example, 36 units give 36 * 13 / 8
  // = 58 pixels below the strip.
  EXPECT_EQ(rects[1].top, strip + 36 * cyChar / 8);
  // The field starts at unit 8 and is 40 wide, so its right edge is at unit 48 and its width comes
  // to ten character widths.
  EXPECT_EQ(rects[1].right - rects[1].left, 48 * cxChar / 4 - 8 * cxChar / 4);
  EXPECT_EQ(rects[2].left, 60 * cxChar / 4);
  EXPECT_EQ(rects[3].top, strip + 70 * cyChar / 8);
}

TEST_F(DialogTest, TabMovesThroughTabStopsInOrderAndShiftTabBack) {
  std::vector<int> focusIds;
  auto record = [&](HWND) { focusIds.push_back(GetDlgCtrlID(GetFocus())); };
  WithDialog(record);   // WM_INITDIALOG returned TRUE: the first tab stop has the focus
  for (int i = 0; i < 4; ++i) {
    ScriptKey(VK_TAB);
    WithDialog(record);
  }
  // Shift goes down and up in steps of its own, so that it is held while the Tab between them is
  // handled.
  frontEnd.steps.push_back([] { core::InjectKey(VK_SHIFT, true); });
  ScriptKey(VK_TAB);
  frontEnd.steps.push_back([] { core::InjectKey(VK_SHIFT, false); });
  WithDialog(record);
  ScriptKey(VK_ESCAPE);
  Run(TestTemplate());
  // The start and four Tabs give the first five ids, without 1013 and the label; Shift+Tab then
  // goes from Cancel back to OK.
  EXPECT_EQ(focusIds, (std::vector<int>{1012, 1005, 1006, IDOK, IDCANCEL, IDOK}));
}

TEST_F(DialogTest, TabIntoAnEditSelectsItsText) {
  // The 9s are values the test does not expect, so they show up if EM_GETSEL writes nothing. The
  // field holds "18", so a full selection runs from 0 to 2.
  DWORD start = 9, end = 9;
  ScriptKey(VK_TAB);
  WithDialog([&](HWND dialog) { SendMessage(GetDlgItem(dialog, 1005), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)); });
  ScriptKey(VK_ESCAPE);
  Run(TestTemplate());
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 2u);
}

TEST_F(DialogTest, ArrowsMoveAndCheckWithinARadioGroup) {
  UINT fixedChecked = 0;
  // The focus is already on 1012, the first tab stop. Down moves it to 1013, the other member of
  // the group, and must check that button as well.
  WithDialog([](HWND dialog) { CheckRadioButton(dialog, 1012, 1013, 1012); });
  ScriptKey(VK_DOWN);
  WithDialog([&](HWND dialog) { fixedChecked = IsDlgButtonChecked(dialog, 1013); });
  ScriptKey(VK_ESCAPE);
  Run(TestTemplate());
  EXPECT_EQ(fixedChecked, BST_CHECKED);
}

TEST_F(DialogTest, EnterOnAFocusedPushButtonPressesThatButton) {
  // OK is the default button and would end the dialog with 42, so a result of IDCANCEL proves that
  // the focused button was pressed.
  WithDialog([](HWND dialog) { SetFocus(GetDlgItem(dialog, IDCANCEL)); });
  ScriptKey(VK_RETURN);
  EXPECT_EQ(Run(TestTemplate()), IDCANCEL);
}

TEST_F(DialogTest, ItemTextAndNumbers) {
  WithDialog([&](HWND dialog) {
    // The parameter is unsigned, so -12 is passed as its bit pattern; the final TRUE has it
    // written and read back as a signed number.
    EXPECT_TRUE(SetDlgItemInt(dialog, 1005, static_cast<UINT>(-12), TRUE));
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog, 1005, &ok, TRUE)), -12);
    EXPECT_TRUE(ok);
    // Spaces around a number are accepted, but empty text, trailing letters and a minus sign in an
    // unsigned read are not. 4294967295 is the largest 32-bit value, and the case one above it
    // must fail instead of wrapping to 0.
    struct Case {
      const char16_t* text;
      BOOL isSigned;
      bool translated;
      UINT value;
    } cases[] = {
        {u"21", FALSE, true, 21}, {u" 7 ", FALSE, true, 7}, {u"", FALSE, false, 0},
        {u"18x", FALSE, false, 0}, {u"-3", FALSE, false, 0}, {u"4294967296", FALSE, false, 0},
        {u"4294967295", FALSE, true, 4294967295u},
    };
    for (const Case& c : cases) {
      SetDlgItemText(dialog, 1006, c.text);
      // Starts nonzero, so a case that should fail passes only if the call itself writes FALSE.
      ok = 7;
      UINT v = GetDlgItemInt(dialog, 1006, &ok, c.isSigned);
      EXPECT_EQ(ok != FALSE, c.translated) << "case with " << std::char_traits<char16_t>::length(c.text) << " characters";
      if (c.translated) {
        EXPECT_EQ(v, c.value);
      }
    }
    WCHAR buffer[8] = {};
    SetDlgItemText(dialog, 1006, u"abcdefghij");
    // The size of 8 includes the terminator, so seven of the ten characters are copied.
    EXPECT_EQ(GetDlgItemText(dialog, 1006, buffer, 8), 7u);
    EXPECT_EQ(std::u16string(buffer), u"abcdefg");
    // There is no control 4242. The buffer still holds "abcdefg" from the call before, so the next
    // check shows that a failed read empties it.
    EXPECT_EQ(GetDlgItemText(dialog, 4242, buffer, 8), 0u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(SendDlgItemMessage(dialog, 1013, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_TRUE(CheckDlgButton(dialog, 1013, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1013), BST_CHECKED);
  });
  ScriptKey(VK_ESCAPE);
  Run(TestTemplate());
}

TEST_F(DialogTest, AnUnknownControlClassFailsTheDialog) {
  res::Dialog t = TestTemplate();
  // The item before this one is valid, so the failure comes partway through the template. No
  // half-built dialog may remain, which the FindWindow check confirms.
  t.items[1].className = u"NoSuchClass";
  EXPECT_EQ(controls::CreateDialogFromTemplate(t, Parent(), TestDialogProc, 0), nullptr);
  EXPECT_EQ(FindWindow(u"Dialog", u"Options"), nullptr);
}

TEST_F(DialogTest, AMessageBoxInsideADialogReturnsToTheDialogAndItsFocus) {
  int answer = 0;
  HWND focusAfter = nullptr, edit = nullptr;
  WithDialog([&](HWND dialog) {
    edit = GetDlgItem(dialog, 1006);
    SetFocus(edit);
    // The message box runs its own modal loop on the same queue of steps. The Return queued below
    // is meant for the dialog, so Escape has to go in front of it, or the box would take the
    // Return.
    frontEnd.steps.push_front([] {
      core::InjectKey(VK_ESCAPE, true);
      core::InjectKey(VK_ESCAPE, false);
    });
    answer = MessageBox(dialog, u"Sure?", u"Cyndrel", MB_YESNO | MB_ICONQUESTION);
    focusAfter = GetFocus();
  });
  ScriptKey(VK_RETURN);
  // After the box closes, Return reaches the edit field, which is no push button, so the default
  // OK ends the dialog with 42.
  EXPECT_EQ(Run(TestTemplate()), 42);
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(focusAfter, edit);
}

// A top-level window that logs the messages the tests look for.
struct WindowLog {
  std::vector<UINT> messages;      // WM_CANCELMODE and WM_ENABLE, in order
  std::vector<WORD> activations;   // LOWORD of each WM_ACTIVATE
};
WindowLog* g_otherLog = nullptr;

// Logs and then passes every message on, so the window behaves like one with default handling.
LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_otherLog != nullptr) {
    if (message == WM_CANCELMODE || message == WM_ENABLE) g_otherLog->messages.push_back(message);
    if (message == WM_ACTIVATE) g_otherLog->activations.push_back(LOWORD(wParam));
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class ModalOwnershipTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    g_otherLog = &other;
    WNDCLASS wc;
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = u"LoggingWindow";
    // The result is not checked here; without the class MakeTopLevel would return null, which the
    // tests assert against.
    RegisterClass(&wc);
  }
  void TearDown() override {
    // Cleared before the device stops, so messages from closing windows are not logged.
    g_otherLog = nullptr;
    DialogTest::TearDown();
  }
  // A visible top-level window, as the Today screen is beside a program.
  HWND MakeTopLevel(const char16_t* title) {
    return CreateWindowEx(0, u"LoggingWindow", title, WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                          nullptr, nullptr);
  }
  WindowLog other;
};

TEST_F(ModalOwnershipTest, ADisabledWindowIsNeverActivatedNorFocused) {
  HWND disabled = MakeTopLevel(u"Disabled");
  HWND child = CreateWindowEx(0, u"BUTTON", u"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 60, 20, disabled,
                              nullptr, nullptr, nullptr);
  ASSERT_TRUE(disabled && child);
  SetActiveWindow(Parent());
  SetFocus(Parent());
  ASSERT_EQ(GetActiveWindow(), Parent());
  EnableWindow(disabled, FALSE);
  // Drops what creating the window and activating the parent logged, so the final check covers
  // only the attempts below.
  other.activations.clear();

  EXPECT_EQ(SetActiveWindow(disabled), nullptr);
  EXPECT_EQ(GetActiveWindow(), Parent());
  // The button itself is enabled; it is the disabled window above it that makes SetFocus refuse
  // and return null.
  EXPECT_EQ(SetFocus(child), nullptr);
  EXPECT_EQ(GetFocus(), Parent());
  EXPECT_EQ(GetActiveWindow(), Parent());
  SetForegroundWindow(disabled);
  EXPECT_EQ(GetActiveWindow(), Parent());
  TapWindow(child);
  EXPECT_EQ(GetActiveWindow(), Parent());
  EXPECT_EQ(other.activations, std::vector<WORD>{}) << "never activated";
  DestroyWindow(disabled);
}

// When a box inside a dialog closes, the dialog is enabled first and then
// active again: no other top-level window (the Today screen below) becomes
// active in between. The same when the dialog itself ends.
TEST_F(ModalOwnershipTest, TheOwnerIsActiveAgainWithoutAnotherWindowInBetween) {
  HWND today = MakeTopLevel(u"Today");
  ASSERT_NE(today, nullptr);
  // Moves the window to the bottom of the order and changes nothing else: position, size and
  // activation are kept by the three flags.
  SetWindowPos(today, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetActiveWindow(Parent());
  other.activations.clear();
  HWND activeAfterBox = nullptr, dialogSeen = nullptr;
  WithDialog([&](HWND dialog) {
    dialogSeen = dialog;
    // Goes to the front for the box; the Escape queued later is left for the dialog.
    frontEnd.steps.push_front([] {
      core::InjectKey(VK_RETURN, true);
      core::InjectKey(VK_RETURN, false);
    });
    MessageBox(dialog, u"The date is after today.", u"Cyndrel", MB_OK | MB_ICONEXCLAMATION);
    activeAfterBox = GetActiveWindow();
  });
  ScriptKey(VK_ESCAPE);
  EXPECT_EQ(Run(TestTemplate()), IDCANCEL);
  EXPECT_EQ(activeAfterBox, dialogSeen);
  EXPECT_EQ(GetActiveWindow(), Parent());
  // WA_INACTIVE is allowed, since it only tells the window that it lost the activation. Any other
  // value means that it became active while the box or the dialog was closing.
  for (WORD a : other.activations) EXPECT_EQ(a, WA_INACTIVE) << "the Today screen was activated in between";
  DestroyWindow(today);
}

// Opening a dialog first tells the window losing the activation to end what
// it was in the middle of, before that window is disabled.
TEST_F(ModalOwnershipTest, TheWindowLosingTheActivationGetsCancelModeBeforeItIsDisabled) {
  HWND owner = MakeTopLevel(u"Owner");
  ASSERT_NE(owner, nullptr);
  SetActiveWindow(owner);
  // Leaves out messages from the window's creation, so that index 0 is the first one caused by the
  // dialog.
  other.messages.clear();
  ScriptKey(VK_ESCAPE);
  // Calls the dialog manager directly because Run uses Parent() as the owner, and here the owner
  // must be the logging window.
  HWND dialog = controls::CreateDialogFromTemplate(TestTemplate(), owner, TestDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(controls::RunModalDialog(dialog, owner, IDCANCEL), IDCANCEL);
  // At least two, because enabling the owner again at the end can add another WM_ENABLE. The
  // assertion also guards the two indexed reads that follow.
  ASSERT_GE(other.messages.size(), 2u);
  EXPECT_EQ(other.messages[0], static_cast<UINT>(WM_CANCELMODE));
  EXPECT_EQ(other.messages[1], static_cast<UINT>(WM_ENABLE));
  EXPECT_EQ(GetActiveWindow(), owner);
  DestroyWindow(owner);
}

}  // namespace
}  // namespace controls_test
