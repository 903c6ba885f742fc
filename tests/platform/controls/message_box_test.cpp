/*
 * Opens message boxes and checks their result, position, button labels and effect on the owner,
 * and also checks the short date text. MessageBox returns only when the box has closed, so the
 * input is queued in frontEnd.steps beforehand and runs while the box waits. Whatever exists only
 * while the box is open must likewise be read by a step. The language and date tests change the
 * device settings that all code shares, and put them back at the end.
 */
#include "controls_test_support.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/controls/device_texts.h"
#include "platform/kernel/device_settings.h"

namespace controls_test {
namespace {

class MessageBoxTest : public ControlsTest {
 protected:
  // Scripts a tap on the button with this id of the open box.
  void ScriptTapButton(int id) {
    // Both steps run after this method has returned, so they share the point through a shared_ptr.
    // The button can be located only once the box is open, so the first step finds it and presses,
    // and the second releases at the same place.
    auto centre = std::make_shared<POINT>();
    frontEnd.steps.push_back([centre, id] {
      HWND box = FindWindow(u"Dialog", u"Cyndrel");
      HWND button = box ? GetDlgItem(box, id) : nullptr;
      RECT r{};
      // Without a box or a button the rectangle stays zero and the press lands at 0,0.
      if (button) GetWindowRect(button, &r);
      *centre = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      core::InjectStylus(core::StylusAction::Down, centre->x, centre->y);
    });
    frontEnd.steps.push_back([centre] { core::InjectStylus(core::StylusAction::Up, centre->x, centre->y); });
  }
};

TEST_F(MessageBoxTest, ReturnsTheButtonChosen) {
  // Each row opens one box, gives it one input and names the result wanted. Enter takes the
  // default button, which MB_DEFBUTTON2 moves from Yes to No. Escape gives Cancel or No where
  // there is one, and OK when that is the only button.
  struct Case {
    UINT flags;
    enum { Enter, Escape, TapFirst, TapSecond } how;
    int want;
  } cases[] = {
      {MB_OK | MB_ICONEXCLAMATION, Case::Enter, IDOK},
      {MB_OK | MB_ICONEXCLAMATION, Case::Escape, IDOK},
      {MB_OK, Case::TapFirst, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, Case::Enter, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, Case::Escape, IDCANCEL},
      {MB_OKCANCEL | MB_ICONQUESTION, Case::TapFirst, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, Case::TapSecond, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, Case::Enter, IDYES},
      {MB_YESNO | MB_ICONQUESTION, Case::Escape, IDNO},
      {MB_YESNO | MB_ICONQUESTION, Case::TapFirst, IDYES},
      {MB_YESNO | MB_ICONQUESTION, Case::TapSecond, IDNO},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, Case::Enter, IDNO},
      {MB_OK | MB_ICONSTOP, Case::Enter, IDOK},
      {MB_OK | MB_ICONINFORMATION, Case::Enter, IDOK},
  };
  for (const Case& c : cases) {
    // A step left over from an earlier row would otherwise act on this row's box.
    frontEnd.steps.clear();
    // The mask drops the icon and default-button bits, which share the same flags value.
    bool yesNo = (c.flags & MB_TYPEMASK) == MB_YESNO;
    int first = yesNo ? IDYES : IDOK;
    int second = yesNo ? IDNO : IDCANCEL;
    switch (c.how) {
      case Case::Enter: ScriptKey(VK_RETURN); break;
      case Case::Escape: ScriptKey(VK_ESCAPE); break;
      case Case::TapFirst: ScriptTapButton(first); break;
      case Case::TapSecond: ScriptTapButton(second); break;
    }
    int got = MessageBox(Parent(), u"Delete this date?", u"Cyndrel", c.flags);
    EXPECT_EQ(got, c.want) << "flags " << c.flags << " input " << c.how;
    EXPECT_FALSE(frontEnd.ranOut);
    EXPECT_EQ(FindWindow(u"Dialog", u"Cyndrel"), nullptr) << "the box is gone";
    EXPECT_TRUE(IsWindowEnabled(Parent())) << "the owner is enabled again";
  }
}

TEST_F(MessageBoxTest, OwnerIsDisabledWhileOpenAndTheBoxIsCentred) {
  bool ownerEnabled = true;
  RECT box{};
  // The owner's state and the box's rectangle have to be captured here, since both are different
  // once MessageBox has returned.
  frontEnd.steps.push_back([&] {
    ownerEnabled = IsWindowEnabled(Parent()) != FALSE;
    GetWindowRect(FindWindow(u"Dialog", u"Cyndrel"), &box);
  });
  ScriptKey(VK_RETURN);
  MessageBox(Parent(), u"A rather long message that has to wrap over more than one line of the box.", u"Cyndrel",
             MB_OK);
  EXPECT_FALSE(ownerEnabled);
  // On a screen 240 wide, equal margins mean left = 240 - right: a box from 40 to 200 has 40 on
  // each side. The tolerance of 1 allows for an odd size. The next check does the same for the
  // height of 320.
  EXPECT_NEAR(box.left, 240 - box.right, 1);
  EXPECT_NEAR(box.top, 320 - box.bottom, 1);
  EXPECT_GT(box.right - box.left, 150);
}

TEST_F(MessageBoxTest, QuitEndsTheBoxAndIsPostedAgain) {
  // The quit is taken by the box's own message loop. That loop must close the box and post the
  // quit again with its exit code, or the program's outer loop would never learn of it.
  frontEnd.steps.push_back([] { PostQuitMessage(3); });
  MessageBox(Parent(), u"text", u"Cyndrel", MB_OKCANCEL);
  EXPECT_EQ(FindWindow(u"Dialog", u"Cyndrel"), nullptr);
  MSG msg{};
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), FALSE) << "the outer loop sees the quit";
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

// The digits are plain ASCII, so each char can be widened by itself: 0xFFFF becomes u"65535".
std::u16string IdText(int id) {
  const std::string digits = std::to_string(id);
  return std::u16string(digits.begin(), digits.end());
}

// The buttons speak the device's language, and the box's text is a window
// of its own (id 0xFFFF) that whatever reads the window tree can read.
TEST_F(MessageBoxTest, ButtonsAreInTheDevicesLanguageAndTheTextIsAWindow) {
  struct Case {
    LANGID language;
    UINT flags;
    std::u16string first, second;
  } cases[] = {
      {0x0409, MB_OKCANCEL, u"OK", u"Cancel"},   {0x0409, MB_YESNO, u"Yes", u"No"},
      {0x0804, MB_OKCANCEL, u"确定", u"取消"},     {0x0804, MB_YESNO, u"是", u"否"},
      {0x0404, MB_OKCANCEL, u"確定", u"取消"},     {0x0404, MB_YESNO, u"是", u"否"},
      {0x0407, MB_OKCANCEL, u"OK", u"Cancel"},   // any other language: English
  };
  const LANGID before = device::CurrentSettings().uiLanguage;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.language << " " << c.flags);
    device::CurrentSettings().uiLanguage = c.language;
    auto labels = std::make_shared<std::vector<std::u16string>>();
    frontEnd.steps.clear();
    // Records every child window of the box as "#id text", for instance "#1 OK" for IDOK. The
    // labels are read before Escape is sent in the same step, because the child windows go when
    // the box closes.
    frontEnd.steps.push_back([labels] {
      HWND box = FindWindow(u"Dialog", u"Cyndrel");
      for (HWND child = box ? GetWindow(box, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR text[64] = {};
        GetWindowText(child, text, 64);
        labels->push_back(std::u16string(u"#") + IdText(GetDlgCtrlID(child)) + u" " + text);
      }
      core::InjectKey(VK_ESCAPE, true);
      core::InjectKey(VK_ESCAPE, false);
    });
    MessageBox(Parent(), u"Delete this date?", u"Cyndrel", c.flags);
    const bool yesNo = (c.flags & MB_TYPEMASK) == MB_YESNO;
    // Searches the whole list, so the order of the child windows does not matter.
    auto has = [&](int id, const std::u16string& text) {
      const std::u16string want = u"#" + IdText(id) + u" " + text;
      return std::find(labels->begin(), labels->end(), want) != labels->end();
    };
    EXPECT_TRUE(has(yesNo ? IDYES : IDOK, c.first));
    EXPECT_TRUE(has(yesNo ? IDNO : IDCANCEL, c.second));
    EXPECT_TRUE(has(0xFFFF, u"Delete this date?"));
  }
  device::CurrentSettings().uiLanguage = before;
}

// The date picker's Today line writes the day as the regional settings do.
TEST(ShortDateTextTest, FollowsTheRegionalOrderSeparatorAndLeadingZeros) {
  // An empty order or separator leaves the choice to the language; a value overrides it. As the
  // wanted texts show, order 1 puts the day first and order 2 the year. The two zero flags work
  // separately: with only the month's set, 5 March gives "03" and "5".
  struct Case {
    LANGID language;
    std::optional<int> order;
    std::optional<std::u16string> separator;
    bool dayZero, monthZero;
    std::u16string want;
  } cases[] = {
      {0x0409, std::nullopt, std::nullopt, false, false, u"3/5/2025"},
      {0x0804, std::nullopt, std::nullopt, false, false, u"2025-3-5"},
      {0x0404, std::nullopt, std::nullopt, false, false, u"2025/3/5"},
      {0x0409, 1, u".", true, true, u"05.03.2025"},
      {0x0409, 2, u" - ", false, true, u"2025 - 03 - 5"},
  };
  // This is a copy, while s in the loop is a reference to the live settings. The copy is what
  // allows all five changed fields to be put back at once.
  const device::Settings before = device::CurrentSettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.language);
    device::Settings& s = device::CurrentSettings();
    s.uiLanguage = c.language;
    s.dateOrder = c.order;
    s.dateSeparator = c.separator;
    s.dayLeadingZero = c.dayZero;
    s.monthLeadingZero = c.monthZero;
    EXPECT_EQ(controls::ShortDateText(2025, 3, 5), c.want);
  }
  device::CurrentSettings() = before;
}

}  // namespace
}  // namespace controls_test
