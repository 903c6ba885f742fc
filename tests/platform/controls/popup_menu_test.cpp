#include "controls_test_support.h"

namespace controls_test {
namespace {

class PopupMenuTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 32779, u"&January");
    AppendMenu(menu, MF_STRING | MF_GRAYED, 32780, u"February");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, 32781, u"March");
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 500, u"Inner one");
    AppendMenu(sub, MF_STRING, 501, u"Inner two");
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"More");
  }
  void TearDown() override {
    DestroyMenu(menu);
    ControlsTest::TearDown();
  }
  // Screen rectangle of the menu window at a depth (0: the menu, 1: a submenu).
  static RECT MenuRect(int depth) {
    RECT r{};
    HWND found[4] = {};
    int n = 0;
    for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h && n < 4; h = GetWindow(h, GW_HWNDNEXT)) {
      WCHAR name[16] = {};
      GetClassName(h, name, 16);
      if (std::u16string(name) == u"MNU" && IsWindowVisible(h)) found[n++] = h;
    }
    // Fall back on FindWindow when top-level windows are not children of the desktop.
    if (n == 0) found[n++] = FindWindow(u"MNU", nullptr);
    if (depth < n && found[depth]) GetWindowRect(found[depth], &r);
    return r;
  }
  // Steps that tap item index of the menu at a depth (item rows measured by the test: lines of equal height
  // except the separator).
  void ScriptTapAt(std::function<POINT()> where) {
    auto p = std::make_shared<POINT>();
    frontEnd.steps.push_back([p, where] {
      *p = where();
      core::InjectStylus(core::StylusAction::Down, p->x, p->y);
    });
    frontEnd.steps.push_back([p] { core::InjectStylus(core::StylusAction::Up, p->x, p->y); });
  }
  HMENU menu = nullptr;
};

TEST_F(PopupMenuTest, EscapeAndATapOutsideDismissWithZero) {
  ScriptKey(VK_ESCAPE);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, Parent(), nullptr), 0);
  EXPECT_FALSE(frontEnd.ranOut);

  HWND button = CreateControl(WC_BUTTON, u"Under", BS_PUSHBUTTON, 10, 250, 100, 24, 77);
  POINT c = CentreOf(button);
  ScriptTap(c.x, c.y);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, Parent(), nullptr), 0);
  EXPECT_FALSE(frontEnd.ranOut);
  core::RunUntilIdle();
  EXPECT_TRUE(Reports(WM_COMMAND, BN_CLICKED).empty()) << "the dismissing tap is not passed on";
  EXPECT_EQ(FindWindow(u"MNU", nullptr), nullptr);
}

TEST_F(PopupMenuTest, TapOnAnItemReturnsItsCommand) {
  // The first item lies just below the menu's top-left corner.
  ScriptTapAt([] {
    RECT r = MenuRect(0);
    return POINT{r.left + 20, r.top + 8};
  });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, Parent(), nullptr), 32779);
}

TEST_F(PopupMenuTest, GrayedItemCannotBeChosenByTap) {
  ScriptTapAt([] {
    RECT r = MenuRect(0);
    int line = (r.bottom - r.top - 2 - 7) / 4;   // four items of one height and a 7-pixel separator
    return POINT{r.left + 20, r.top + 1 + line + line / 2};
  });
  ScriptKey(VK_ESCAPE);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, Parent(), nullptr), 0);
}

TEST_F(PopupMenuTest, KeysSkipGrayedItemsAndSeparators) {
  ScriptKey(VK_DOWN);   // January
  ScriptKey(VK_DOWN);   // March (February is grayed, then the separator)
  ScriptKey(VK_RETURN);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, Parent(), nullptr), 32781);
}

TEST_F(PopupMenuTest, SubmenuByKeysAndLeftClosesIt) {
  ScriptKey(VK_UP);      // More (wraps to the last item)
  ScriptKey(VK_RIGHT);   // opens it on "Inner one"
  ScriptKey(VK_DOWN);    // Inner two
  ScriptKey(VK_RETURN);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, Parent(), nullptr), 501);

  ScriptKey(VK_UP);
  ScriptKey(VK_RIGHT);
  ScriptKey(VK_LEFT);    // back in the menu, on More
  ScriptKey(VK_UP);      // March
  ScriptKey(VK_RETURN);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, Parent(), nullptr), 32781);
}

TEST_F(PopupMenuTest, WithoutReturnCmdTheCommandIsPostedToTheOwner) {
  ScriptKey(VK_DOWN);
  ScriptKey(VK_RETURN);
  EXPECT_EQ(TrackPopupMenu(menu, 0, 50, 50, 0, Parent(), nullptr), TRUE);
  core::RunUntilIdle();
  auto commands = Reports(WM_COMMAND, 0);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].id, 32779);
}

TEST_F(PopupMenuTest, AlignmentAndStayingOnScreen) {
  RECT centred{}, clamped{};
  frontEnd.steps.push_back([&] { centred = MenuRect(0); });
  ScriptKey(VK_ESCAPE);
  TrackPopupMenu(menu, TPM_CENTERALIGN | TPM_RETURNCMD, 120, 100, 0, Parent(), nullptr);
  EXPECT_NEAR((centred.left + centred.right) / 2, 120, 1);
  EXPECT_EQ(centred.top, 100);
  frontEnd.steps.push_back([&] { clamped = MenuRect(0); });
  ScriptKey(VK_ESCAPE);
  TrackPopupMenu(menu, TPM_RETURNCMD, 230, 310, 0, Parent(), nullptr);
  EXPECT_LE(clamped.right, 240);
  EXPECT_LE(clamped.bottom, 320);
  EXPECT_GT(clamped.right - clamped.left, 40);
}

// A message box that opens while a menu is being tracked (a timer, a soft
// key) dismisses the menu first: no menu stays over the box, and the menu
// returns without a choice.
TEST_F(PopupMenuTest, AMessageBoxOpeningDismissesTheMenu) {
  bool menuUnderBox = true;
  int answer = 0;
  frontEnd.steps.push_back([&] {
    frontEnd.steps.push_front([&] {
      menuUnderBox = MenuRect(0).right > MenuRect(0).left;
      core::InjectKey(VK_RETURN, true);
      core::InjectKey(VK_RETURN, false);
    });
    answer = MessageBox(Parent(), u"Now.", u"Cyndrel", MB_OK);
  });
  const BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD, 20, 40, 0, Parent(), nullptr);
  EXPECT_EQ(answer, IDOK);
  EXPECT_FALSE(menuUnderBox);
  EXPECT_EQ(chosen, 0);
}

}  // namespace
}  // namespace controls_test
