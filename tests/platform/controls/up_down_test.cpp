/*
 * Drives an up-down control paired with an edit box, its buddy, and checks that position, buddy
 * text and parent notifications agree. The fixture makes one such pair for each test; some tests
 * build a further pair with other styles or another parent. Steps come from stylus taps, held
 * presses or arrow keys, and the outcome is read back mostly as the buddy's text. Repeats depend
 * on the virtual clock, which a test advances itself.
 */
#include "controls_test_support.h"
#include "platform/kernel/services.h"

namespace controls_test {
namespace {

class UpDownTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The edit must be made first: UDS_AUTOBUDDY pairs the up-down with the control that precedes
    // it, so swapping the two creations would leave the spin without this buddy.
    buddy = CreateControl(WC_EDIT, u"", WS_BORDER | ES_NUMBER, 10, 10, 60, 20, 100);
    spin = CreateControl(UPDOWN_CLASS, u"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS |
                         UDS_NOTHOUSANDS, 0, 0, 12, 20, 101);
  }
  // Taps the middle column, two rows in from the outer edge of the chosen arrow. Since r.bottom is
  // already outside the window, bottom - 3 mirrors top + 2: in a window covering rows 10 to 29
  // they are rows 27 and 12.
  void TapArrow(bool up) {
    RECT r{};
    GetWindowRect(spin, &r);
    int x = (r.left + r.right) / 2;
    int y = up ? r.top + 2 : r.bottom - 3;
    Tap(x, y);
  }
  HWND buddy = nullptr;
  HWND spin = nullptr;
};

TEST_F(UpDownTest, AutoBuddyIsTheControlCreatedJustBefore) {
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(spin, UDM_GETBUDDY, 0, 0)), buddy);
  RECT b{}, s{};
  GetWindowRect(buddy, &b);
  GetWindowRect(spin, &s);
  EXPECT_EQ(s.left, b.right) << "aligned to the buddy's right side";
  EXPECT_EQ(s.top, b.top);
}

TEST_F(UpDownTest, MadeWithoutASizeBesideAHiddenBuddyItTakesTheDefaultWidth) {
  // The month view's year box: both made hidden with CW_USEDEFAULT sizes.
  HWND box = CreateWindowEx(0, WC_EDIT, u"", WS_CHILD | WS_BORDER | ES_NUMBER | ES_CENTER, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, Parent(), reinterpret_cast<HMENU>(100), nullptr, nullptr);
  HWND year = CreateWindowEx(0, UPDOWN_CLASS, u"", WS_CHILD | 0xB6, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, Parent(), reinterpret_cast<HMENU>(101), nullptr, nullptr);
  // The fixture's own edit and spin exist too, under the same ids 100 and 101, so this also proves
  // that the newest edit is chosen and not the first one with a matching id.
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(year, UDM_GETBUDDY, 0, 0)), box);
  RECT r{};
  GetWindowRect(year, &r);
  EXPECT_GT(r.right - r.left, 8);
  EXPECT_LT(r.right - r.left, 20);
}

TEST_F(UpDownTest, ArrowsStepWriteTheBuddyAndStopAtTheRange) {
  // UDM_SETRANGE packs the upper limit in the low word and the lower limit in the high word, so
  // this is 1904 to 2031.
  SendMessage(spin, UDM_SETRANGE, 0, MAKELONG(2031, 1904));
  EXPECT_EQ(SendMessage(spin, UDM_GETRANGE, 0, 0), MAKELONG(2031, 1904));
  SendMessage(spin, UDM_SETPOS, 0, MAKELONG(2030, 0));
  EXPECT_EQ(TextOf(buddy), u"2030");
  TapArrow(true);
  EXPECT_EQ(TextOf(buddy), u"2031");
  TapArrow(true);
  EXPECT_EQ(TextOf(buddy), u"2031") << "no wrap without UDS_WRAP";
  // The position is in the low word only; the high word of the answer is an error flag.
  EXPECT_EQ(LOWORD(static_cast<DWORD_PTR>(SendMessage(spin, UDM_GETPOS, 0, 0))), 2031);
  TapArrow(false);
  EXPECT_EQ(TextOf(buddy), u"2030");
  auto deltas = Reports(WM_NOTIFY, UDN_DELTAPOS);
  // Three taps give two notifications, because the tap at the limit of 2031 changes nothing and
  // must stay silent. Each one carries the position before its step: 2030 with +1, then the step
  // back down with -1.
  ASSERT_EQ(deltas.size(), 2u);
  EXPECT_EQ(deltas[0].pos, 2030);
  EXPECT_EQ(deltas[0].delta, 1);
  EXPECT_EQ(deltas[1].delta, -1);
  auto scrolls = Reports(WM_VSCROLL, SB_THUMBPOSITION);
  ASSERT_EQ(scrolls.size(), 2u);
  // WM_VSCROLL comes after the step, so it carries the new position: 2031 for the first, 2030 for
  // the second.
  EXPECT_EQ(scrolls[1].pos, 2030);
  EXPECT_EQ(scrolls[1].from, spin);
}

TEST_F(UpDownTest, SetPosClampsAndTypedTextIsTheBaseOfTheNextStep) {
  SendMessage(spin, UDM_SETRANGE, 0, MAKELONG(2031, 1904));
  SendMessage(spin, UDM_SETPOS, 0, MAKELONG(1800, 0));
  EXPECT_EQ(TextOf(buddy), u"1904");
  // The edit is changed behind the up-down's back. Its stored position is still 1904, so a step
  // that ignored the text would give 1905 and not 1951.
  SetWindowText(buddy, u"1950");
  TapArrow(true);
  EXPECT_EQ(TextOf(buddy), u"1951");
}

TEST_F(UpDownTest, InvertedRangeMakesUpDecrease) {
  SendMessage(spin, UDM_SETRANGE, 0, MAKELONG(0, 10));   // upper 0, lower 10
  SendMessage(spin, UDM_SETPOS, 0, MAKELONG(5, 0));
  // Up moves towards the upper limit, which is 0 here, so 5 becomes 4.
  TapArrow(true);
  EXPECT_EQ(TextOf(buddy), u"4");
  SendMessage(spin, UDM_SETPOS, 0, MAKELONG(0, 0));
  TapArrow(true);
  EXPECT_EQ(TextOf(buddy), u"0") << "stops at the upper end";
}

TEST_F(UpDownTest, WrapGoesToTheOtherEnd) {
  HWND e = CreateControl(WC_EDIT, u"", WS_BORDER, 10, 60, 60, 20, 200);
  HWND w = CreateControl(UPDOWN_CLASS, u"", UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_WRAP, 80, 60, 12, 20, 201);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(w, UDM_GETBUDDY, 0, 0)), e);
  // Unlike UDM_SETRANGE, the 32-bit form takes the lower limit first, in wParam, and the upper one
  // in lParam.
  SendMessage(w, UDM_SETRANGE32, 1, 3);
  int lo = 0, hi = 0;
  SendMessage(w, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 3);
  SendMessage(w, UDM_SETPOS, 0, MAKELONG(3, 0));
  RECT r{};
  GetWindowRect(w, &r);
  // The position is at the upper limit 3, so one more step up wraps round to 1.
  Tap((r.left + r.right) / 2, r.top + 2);
  EXPECT_EQ(TextOf(e), u"1");
}

TEST_F(UpDownTest, ArrowKeysOnTheBuddyStep) {
  SendMessage(spin, UDM_SETRANGE, 0, MAKELONG(2031, 1904));
  SendMessage(spin, UDM_SETPOS, 0, MAKELONG(2000, 0));
  // The keys go to the edit, not to the spin; UDS_ARROWKEYS lets the up-down act on them. The
  // steps run 2000, 2001, 2002, 2001.
  SetFocus(buddy);
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_DOWN);
  EXPECT_EQ(TextOf(buddy), u"2001");
}

TEST_F(UpDownTest, HoldingAnArrowRepeats) {
  SendMessage(spin, UDM_SETRANGE, 0, MAKELONG(100, 0));
  SendMessage(spin, UDM_SETPOS, 0, MAKELONG(10, 0));
  RECT r{};
  GetWindowRect(spin, &r);
  int x = (r.left + r.right) / 2, y = r.top + 2;
  Down(x, y);
  EXPECT_EQ(TextOf(buddy), u"11");
  // The first repeat is due after a longer delay than the following ones. The loop runs after each
  // advance so that each timer tick is handled before the clock moves on: 11 becomes 12, 13, then
  // 14.
  for (DWORD ms : {400u, 100u, 100u}) {
    kernel::AdvanceClock(ms);
    core::RunUntilIdle();
  }
  EXPECT_EQ(TextOf(buddy), u"14") << "one step on the press and three repeats";
  Up(x, y);
  std::u16string after = TextOf(buddy);
  // A full second would cover several repeats if the timer were still running.
  kernel::AdvanceClock(1000);
  core::RunUntilIdle();
  EXPECT_EQ(TextOf(buddy), after) << "releasing stops the repeat";
}

TEST_F(UpDownTest, ParentCanRefuseAStep) {
  // A parent answering non-zero to UDN_DELTAPOS keeps the position.
  struct Refuser {
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
      if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UDN_DELTAPOS) return 1;
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
  };
  WNDCLASS wc;
  wc.lpfnWndProc = Refuser::Proc;
  wc.lpszClassName = u"RefusingParent";
  RegisterClass(&wc);
  HWND host = CreateWindowEx(0, u"RefusingParent", u"", WS_CHILD | WS_VISIBLE, 0, 100, 200, 50, Parent(), nullptr, nullptr, nullptr);
  HWND e = CreateControl(WC_EDIT, u"", WS_BORDER, 0, 0, 60, 20, 1, host);
  HWND w = CreateControl(UPDOWN_CLASS, u"", UDS_SETBUDDYINT | UDS_AUTOBUDDY, 70, 0, 12, 20, 2, host);
  SendMessage(w, UDM_SETPOS, 0, MAKELONG(5, 0));
  RECT r{};
  GetWindowRect(w, &r);
  // A step in either direction would change the 5, so unchanged text means the refusal was
  // honoured.
  Tap((r.left + r.right) / 2, r.top + 2);
  EXPECT_EQ(TextOf(e), u"5");
}

}  // namespace
}  // namespace controls_test
