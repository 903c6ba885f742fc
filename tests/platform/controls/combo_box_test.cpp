/*
 * Tests a drop-down list combo: choosing by message, tap and arrow key, and where its list opens.
 * The list is a separate window, found by its class and gone once it closes. A user's choice sends
 * CBN_SELCHANGE; CB_SETCURSEL does not.
 */
#include "controls_test_support.h"

namespace controls_test {
namespace {

class ComboBoxTest : public ControlsTest {
 protected:
  // Fills the list in a fixed order the tests rely on: index 0 is Fertile, 1 Infertile and 2 None.
  HWND MakeCombo() {
    HWND combo = CreateControl(WC_COMBOBOX, u"", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 120, 20, 1011);
    for (const char16_t* s : {u"Fertile", u"Infertile", u"None"})
      SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    return combo;
  }
  // The dropped list window, found as the topmost window at a point under the combo.
  static HWND DroppedList() { return FindWindow(u"ComboLBox", nullptr); }
};

TEST_F(ComboBoxTest, SetCurSelNeverNotifies) {
  HWND combo = MakeCombo();
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
  // An index of -1 clears the selection; CB_ERR is the normal return here, not a failure.
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_TRUE(Reports(WM_COMMAND, CBN_SELCHANGE).empty());
  WCHAR buffer[32] = {};
  // The return value is the length without the terminator: "Infertile" has 9 characters.
  EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 9);
  EXPECT_EQ(std::u16string(buffer), u"Infertile");
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
}

TEST_F(ComboBoxTest, TapOnAnItemChoosesItAndNotifies) {
  HWND combo = MakeCombo();
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  TapWindow(combo);
  HWND list = DroppedList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Reports(WM_COMMAND, CBN_DROPDOWN).size(), 1u);
  RECT face{}, r{};
  GetWindowRect(combo, &face);
  GetWindowRect(list, &r);
  EXPECT_EQ(r.top, face.bottom) << "drops below when it fits";
  // Two pixels of border are taken off before dividing by the three items. A list 44 high would
  // give rows of 14, and the tap would land 1 + 28 + 7 = 36 below its top, in the middle of the
  // third row.
  int lineHeight = (r.bottom - r.top - 2) / 3;
  Tap(r.left + 10, r.top + 1 + lineHeight * 2 + lineHeight / 2);   // "None"
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Reports(WM_COMMAND, CBN_SELCHANGE).size(), 1u);
  EXPECT_EQ(Reports(WM_COMMAND, CBN_CLOSEUP).size(), 1u);
  EXPECT_EQ(DroppedList(), nullptr);
}

TEST_F(ComboBoxTest, TapOutsideClosesWithoutChange) {
  HWND combo = MakeCombo();
  HWND button = CreateControl(WC_BUTTON, u"Under", BS_PUSHBUTTON, 10, 200, 100, 24, 77);
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  TapWindow(combo);
  ASSERT_NE(DroppedList(), nullptr);
  // The first tap outside is used up by closing the list, so the button gets no click.
  TapWindow(button);
  EXPECT_EQ(DroppedList(), nullptr);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(Reports(WM_COMMAND, CBN_SELCHANGE).empty());
  EXPECT_TRUE(Reports(WM_COMMAND, BN_CLICKED).empty()) << "the closing tap is not passed on";
}

TEST_F(ComboBoxTest, ArrowKeysChangeTheSelectionAsAUserChoice) {
  HWND combo = MakeCombo();
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  SetFocus(combo);
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  Key(VK_UP);
  // The second press finds the first item already selected: it changes nothing and sends nothing,
  // so the three keys give two notifications.
  Key(VK_UP);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Reports(WM_COMMAND, CBN_SELCHANGE).size(), 2u);
}

TEST_F(ComboBoxTest, DropsAboveWhenThereIsNoRoomBelow) {
  // Placed low in the parent so that five rows do not fit beneath it.
  HWND combo = CreateControl(WC_COMBOBOX, u"", CBS_DROPDOWNLIST, 10, 270, 120, 20, 5);
  for (const char16_t* s : {u"a", u"b", u"c", u"d", u"e"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  core::RunUntilIdle();
  HWND list = DroppedList();
  ASSERT_NE(list, nullptr);
  RECT face{}, r{};
  GetWindowRect(combo, &face);
  GetWindowRect(list, &r);
  EXPECT_EQ(r.bottom, face.top);
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_EQ(DroppedList(), nullptr);
}

}  // namespace
}  // namespace controls_test
