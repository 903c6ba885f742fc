#include "controls_test_support.h"

namespace controls_test {
namespace {

class MessageBoxTest : public ControlsTest {
 protected:
  // Scripts a tap on the button with this id of the open box.
  void ScriptTapButton(int id) {
    auto centre = std::make_shared<POINT>();
    frontEnd.steps.push_back([centre, id] {
      HWND box = FindWindow(u"Dialog", u"Cyndrel");
      HWND button = box ? GetDlgItem(box, id) : nullptr;
      RECT r{};
      if (button) GetWindowRect(button, &r);
      *centre = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      core::InjectStylus(core::StylusAction::Down, centre->x, centre->y);
    });
    frontEnd.steps.push_back([centre] { core::InjectStylus(core::StylusAction::Up, centre->x, centre->y); });
  }
};

TEST_F(MessageBoxTest, ReturnsTheButtonChosen) {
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
    frontEnd.steps.clear();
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
  frontEnd.steps.push_back([&] {
    ownerEnabled = IsWindowEnabled(Parent()) != FALSE;
    GetWindowRect(FindWindow(u"Dialog", u"Cyndrel"), &box);
  });
  ScriptKey(VK_RETURN);
  MessageBox(Parent(), u"A rather long message that has to wrap over more than one line of the box.", u"Cyndrel",
             MB_OK);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_NEAR(box.left, 240 - box.right, 1);
  EXPECT_NEAR(box.top, 320 - box.bottom, 1);
  EXPECT_GT(box.right - box.left, 150);
}

TEST_F(MessageBoxTest, QuitEndsTheBoxAndIsPostedAgain) {
  frontEnd.steps.push_back([] { PostQuitMessage(3); });
  MessageBox(Parent(), u"text", u"Cyndrel", MB_OKCANCEL);
  EXPECT_EQ(FindWindow(u"Dialog", u"Cyndrel"), nullptr);
  MSG msg{};
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), FALSE) << "the outer loop sees the quit";
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

}  // namespace
}  // namespace controls_test
