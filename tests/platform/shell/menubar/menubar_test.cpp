// The menu bar on the device: placement, the owner above it, soft keys and
// taps sending commands, the drop-down, and its end with the owner.
#include <vector>

#include "afx_test_support.h"
#include "platform/api/aygshell.h"
#include "platform/shell/menubar.h"

namespace afx_test {
namespace {

// Global because the window procedure has no access to the fixture; SetUp empties it for each
// test.
std::vector<WPARAM> g_commands;

// Keeps the whole wParam, so comparing it with a bare command id also checks that its high word is
// 0.
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    g_commands.push_back(wParam);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class MenuBars : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    g_commands.clear();
    WNDCLASS wc;
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = u"MenuBarOwner";
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    // The class may still be registered from an earlier test, and registering the same name again
    // would fail.
    WNDCLASS existing;
    if (!GetClassInfo(nullptr, wc.lpszClassName, &existing)) {
      ASSERT_NE(RegisterClass(&wc), 0);
    }
    owner_ = CreateWindowEx(0, wc.lpszClassName, u"Owner", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
    // Lets the messages of the window's creation run out before the test acts.
    core::RunUntilIdle();
  }
  SHMENUBARINFO Info(UINT id) {
    SHMENUBARINFO info;
    info.cbSize = sizeof info;
    info.hwndParent = owner_;
    info.nToolBarId = id;
    info.hInstRes = module_;
    return info;
  }
  // Uses EXPECT because ASSERT cannot leave a function that returns a value; callers therefore
  // assert the handle themselves.
  HWND MakeBar() {
    SHMENUBARINFO info = Info(128);
    EXPECT_TRUE(SHCreateMenuBar(&info));
    core::RunUntilIdle();
    return info.hwndMB;
  }
  static RECT Rect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
  }
  HWND owner_ = nullptr;
};

// The bar is 320 - 294 = 26 pixels high over the full width, and the owner's bottom edge moves up
// to the bar's top.
TEST_F(MenuBars, TheBarRunsAlongTheBottomAndTheOwnerEndsAboveIt) {
  const HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  const RECT r = Rect(bar);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 294);
  EXPECT_EQ(r.right, 240);
  EXPECT_EQ(r.bottom, 320);
  EXPECT_EQ(Rect(owner_).bottom, 294);
  EXPECT_EQ(shell::MenuBarForWindow(owner_), bar);
  EXPECT_EQ(GetActiveWindow(), owner_) << "the bar never takes the activation";
}

// Each row departs from a working request in one respect, either the descriptor id, the record
// size or the parent, so the refusal has a single cause.
TEST_F(MenuBars, BadDescriptorsAndRecordsAreRefused) {
  struct Case {
    const char* what;
    UINT id;
    DWORD cbSize;
    bool parent;
  } cases[] = {
      {"missing descriptor", 777, sizeof(SHMENUBARINFO), true},
      {"truncated descriptor", 129, sizeof(SHMENUBARINFO), true},
      {"descriptor naming a missing menu", 130, sizeof(SHMENUBARINFO), true},
      {"bad record size", 128, 12, true},
      {"no parent", 128, sizeof(SHMENUBARINFO), false},
  };
  for (const Case& c : cases) {
    SHMENUBARINFO info = Info(c.id);
    info.cbSize = c.cbSize;
    if (!c.parent) info.hwndParent = nullptr;
    EXPECT_FALSE(SHCreateMenuBar(&info)) << c.what;
    EXPECT_EQ(info.hwndMB, nullptr) << c.what;
  }
  EXPECT_EQ(Rect(owner_).bottom, 320) << "a refused bar leaves its owner alone";
  EXPECT_FALSE(SHCreateMenuBar(nullptr));
}

TEST_F(MenuBars, TheLeftSoftKeyAndATapSendTheCommand) {
  const HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(shell::HandleSoftKey(VK_F1));
  core::RunUntilIdle();
  EXPECT_EQ(g_commands, std::vector<WPARAM>{401});
  // Emptied so that the next check counts the tap's command alone.
  g_commands.clear();
  // The bar covers y 294 to 320 and its left half x 0 to 120, so this is the middle of the first
  // button.
  Tap(60, 307);   // the left half of the bar
  EXPECT_EQ(g_commands, std::vector<WPARAM>{401});
  EXPECT_FALSE(shell::HandleSoftKey(VK_F3)) << "only the two soft keys";
}

TEST_F(MenuBars, TheDropDownOpensItsSubmenuAndTheChoiceReachesTheOwner) {
  const HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  HWND popup = nullptr;
  RECT popupRect{};
  // Set up before the soft key is sent, so that it can run while the submenu is open. The popup's
  // handle and rectangle are saved here, before the choice closes it.
  ScriptStep([&] {
    // The submenu is open above the bar: take it and choose its first item.
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
      // The popup is recognised by elimination, as the visible top-level window that is neither
      // the owner nor the bar.
      if (w != owner_ && w != bar && IsWindowVisible(w)) {
        popup = w;
        break;
      }
    }
    GetWindowRect(popup, &popupRect);
    core::InjectKey(VK_DOWN, true);
    core::InjectKey(VK_DOWN, false);
    core::InjectKey(VK_RETURN, true);
    core::InjectKey(VK_RETURN, false);
  });
  EXPECT_TRUE(shell::HandleSoftKey(VK_F2));
  core::RunUntilIdle();
  ASSERT_NE(popup, nullptr) << "no popup opened";
  EXPECT_LE(popupRect.bottom, 294) << "the submenu opens above the bar";
  EXPECT_EQ(popupRect.right, 240) << "the right button's submenu is aligned to the right edge";
  // This is the id of the chosen submenu item, not 402, the id of the button that opened it.
  EXPECT_EQ(g_commands, std::vector<WPARAM>{32771});
  EXPECT_FALSE(frontEnd.ranOut);
}

TEST_F(MenuBars, TheBarDiesWithItsOwnerAndItsMenuWithIt) {
  const HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  const HMENU menu = reinterpret_cast<HMENU>(SendMessage(bar, SHCMBM_GETMENU, 0, 0));
  ASSERT_NE(menu, nullptr);
  // A count of 1 while the bar lives gives meaning to the -1 after its end.
  EXPECT_EQ(GetMenuItemCount(menu), 1);
  // The submenu is asked for by its button's command id, passed in lParam.
  EXPECT_NE(reinterpret_cast<HMENU>(SendMessage(bar, SHCMBM_GETSUBMENU, 0, 402)), nullptr);
  DestroyWindow(owner_);
  EXPECT_FALSE(IsWindow(bar));
  EXPECT_EQ(GetMenuItemCount(menu), -1) << "the bar's menu was destroyed";
  EXPECT_EQ(shell::MenuBarForWindow(owner_), nullptr);
  // With the bar gone, no one takes the soft key and the call reports it as unhandled.
  EXPECT_FALSE(shell::HandleSoftKey(VK_F1));
}

TEST_F(MenuBars, SHInitDialogSizesADialogAboveItsBar) {
  const HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  // Moved away from its place first, so that the edges checked below can only come from
  // SHInitDialog.
  MoveWindow(owner_, 10, 40, 100, 100, TRUE);
  SHINITDLGINFO info;
  info.dwMask = SHIDIM_FLAGS;
  info.hDlg = owner_;
  info.dwFlags = SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_DONEBUTTON;
  EXPECT_TRUE(SHInitDialog(&info));
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const RECT r = Rect(owner_);
  EXPECT_EQ(r.left, work.left);
  EXPECT_EQ(r.top, work.top);
  EXPECT_EQ(r.right, work.right);
  // The bottom is compared with the bar's top edge, while the other three edges come from the work
  // area.
  EXPECT_EQ(r.bottom, 294);
  EXPECT_TRUE(SHInitExtraControls());
}

}  // namespace
}  // namespace afx_test
