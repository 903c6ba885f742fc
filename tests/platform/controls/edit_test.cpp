/*
 * Drives edit controls with injected keys, taps and window messages, then compares the text, the
 * selection and the notifications the parent received. Each test creates its own control and gives
 * it the focus before typing, because keys go to the focused window. Selection() also serves to
 * read the caret: when nothing is selected both ends are equal and mark the caret position.
 */
#include "controls_test_support.h"

namespace controls_test {
namespace {

using EditTest = ControlsTest;

// Reads one EM_GETSEL answer in two ways, through the pointers and from the packed result (start
// in the low word, end in the high word), and expects them to agree. The 99s lie beyond the end of
// the short texts used here, so an output the control never wrote stands out.
std::pair<DWORD, DWORD> Selection(HWND edit) {
  DWORD start = 99, end = 99;
  LRESULT packed = SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(LOWORD(static_cast<DWORD_PTR>(packed)), start);
  EXPECT_EQ(HIWORD(static_cast<DWORD_PTR>(packed)), end);
  return {start, end};
}

TEST_F(EditTest, TypingInsertsAtTheCaretAndNotifies) {
  HWND edit = CreateControl(WC_EDIT, u"", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 120, 20, 1005);
  SetFocus(edit);
  Type(u"abc");
  EXPECT_EQ(TextOf(edit), u"abc");
  Key(VK_LEFT);
  Type(u"X");
  EXPECT_EQ(TextOf(edit), u"abXc");
  Key(VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(TextOf(edit), u"bXc");
  Key(VK_END);
  Key(VK_BACK);
  EXPECT_EQ(TextOf(edit), u"bX");
  // Four typed characters and two deletions make six changes. Left, Home and End only move the
  // caret and must not add to the count.
  EXPECT_EQ(Reports(WM_COMMAND, EN_CHANGE).size(), 6u);
  EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 2);
}

TEST_F(EditTest, NumberStyleRefusesEverythingButDigits) {
  HWND edit = CreateControl(WC_EDIT, u"", WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, 10, 10, 120, 20, 100);
  SetFocus(edit);
  // Refused characters are dropped one at a time and do not end the input: the digits after the
  // letter and the minus sign still arrive.
  Type(u"1a9-3 ");
  EXPECT_EQ(TextOf(edit), u"193");
}

TEST_F(EditTest, TypingReplacesTheSelection) {
  HWND edit = CreateControl(WC_EDIT, u"2009", WS_BORDER | ES_NUMBER, 10, 10, 120, 20, 100);
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, 4);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{4}));
  // The first digit replaces all four selected characters, and the other three follow it, which
  // leaves the caret at 4 with nothing selected.
  Type(u"1999");
  EXPECT_EQ(TextOf(edit), u"1999");
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{4}, DWORD{4}));
}

TEST_F(EditTest, SetSelTable) {
  HWND edit = CreateControl(WC_EDIT, u"hello", WS_BORDER, 10, 10, 120, 20, 100);
  struct Case {
    int start, end;
    DWORD wantStart, wantEnd;
  } cases[] = {
      {0, -1, 0, 5},    // everything
      {1, 3, 1, 3},
      {3, 1, 1, 3},     // reversed: the same characters
      {2, 99, 2, 5},    // past the end: to the end
      {-1, 0, 5, 5},    // -1: no selection, the caret stays where the last one ended
  };
  for (const Case& c : cases) {
    // The rows share one control and depend on their order: the last one expects 5,5 because the
    // row before it left the selection ending at 5.
    SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
    EXPECT_EQ(Selection(edit), std::make_pair(c.wantStart, c.wantEnd)) << c.start << "," << c.end;
  }
}

TEST_F(EditTest, ReplaceSelAndLimit) {
  HWND edit = CreateControl(WC_EDIT, u"abcdef", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 120, 20, 100);
  SendMessage(edit, EM_SETSEL, 1, 3);
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"XYZ"));
  EXPECT_EQ(TextOf(edit), u"aXYZdef");
  SendMessage(edit, EM_LIMITTEXT, 8, 0);
  SetFocus(edit);
  // The text is now 7 characters long and the limit is 8, so "1" fits and "2" and "3" are refused.
  SendMessage(edit, EM_SETSEL, 7, 7);
  Type(u"123");
  EXPECT_EQ(TextOf(edit), u"aXYZdef1") << "typing stops at the limit";
  EXPECT_FALSE(Reports(WM_COMMAND, EN_MAXTEXT).empty());
}

TEST_F(EditTest, ReadOnlyRefusesTyping) {
  HWND edit = CreateControl(WC_EDIT, u"fixed", WS_BORDER | ES_READONLY, 10, 10, 120, 20, 100);
  SetFocus(edit);
  Type(u"x");
  Key(VK_BACK);
  EXPECT_EQ(TextOf(edit), u"fixed");
}

TEST_F(EditTest, TapPlacesTheCaretAndFocusIsReported) {
  HWND edit = CreateControl(WC_EDIT, u"WWWWWWWW", WS_BORDER, 10, 10, 200, 20, 100);
  RECT r{};
  GetWindowRect(edit, &r);
  Tap(r.left + 3, (r.top + r.bottom) / 2);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));
  Tap(r.right - 4, (r.top + r.bottom) / 2);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{8}, DWORD{8}));
  // The second tap finds the edit already focused, so two taps give one report.
  EXPECT_EQ(Reports(WM_COMMAND, EN_SETFOCUS).size(), 1u);
  SetFocus(Parent());
  EXPECT_EQ(Reports(WM_COMMAND, EN_KILLFOCUS).size(), 1u);
}

TEST_F(EditTest, ShiftArrowsExtendTheSelection) {
  HWND edit = CreateControl(WC_EDIT, u"abcd", WS_BORDER, 10, 10, 120, 20, 100);
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 1, 1);
  // Shift goes down and up in separate events so that both arrows arrive while it is held. The
  // selection grows from the fixed end 1 to 3, covering "bc", which the typed "-" then replaces.
  core::InjectKey(VK_SHIFT, true);
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  core::InjectKey(VK_SHIFT, false);
  core::RunUntilIdle();
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{1}, DWORD{3}));
  Type(u"-");
  EXPECT_EQ(TextOf(edit), u"a-d");
}

TEST_F(EditTest, FontIsKeptAndReturned) {
  HWND edit = CreateControl(WC_EDIT, u"", WS_BORDER, 10, 10, 120, 20, 100);
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"MS Shell Dlg");
  SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(edit, WM_GETFONT, 0, 0)), font);
  // The window goes first, so that no live control still refers to the deleted font.
  DestroyWindow(edit);
  DeleteObject(font);
}

}  // namespace
}  // namespace controls_test
