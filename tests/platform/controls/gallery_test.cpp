// The gallery program end to end: started as a process, driven by taps and
// keys through a message box, a dialog from its template and a popup menu.
#include <filesystem>

#include "controls_test_support.h"

namespace controls_test {
namespace {

class GalleryTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    std::filesystem::copy_file(std::string(PELDA_ROM_DIR) + "/Gallery.exe", DeviceFolder() + "/Gallery.exe");
  }
  static HWND Main() { return FindWindow(u"Gallery", nullptr); }
  static std::u16string Status() {
    WCHAR text[64] = {};
    GetDlgItemText(Main(), 10, text, 64);
    return text;
  }
  void ScriptTapControl(int id) {
    auto p = std::make_shared<POINT>();
    frontEnd.steps.push_back([p, id] {
      RECT r{};
      GetWindowRect(GetDlgItem(Main(), id), &r);
      *p = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      core::InjectStylus(core::StylusAction::Down, p->x, p->y);
    });
    frontEnd.steps.push_back([p] { core::InjectStylus(core::StylusAction::Up, p->x, p->y); });
  }
  void ScriptReadStatus(std::u16string* out) {
    frontEnd.steps.push_back([out] { *out = Status(); });
  }
};

TEST_F(GalleryTest, MessageBoxDialogAndMenuReportTheirResults) {
  std::u16string afterMessage, afterDialog, afterMenu, afterList;
  ScriptTapControl(202);   // Message...
  ScriptKey(VK_RETURN);    // Yes
  ScriptReadStatus(&afterMessage);
  ScriptTapControl(201);   // Dialog...
  ScriptKey(VK_RETURN);    // OK: ends with the number in its edit box (WM_INITDIALOG wrote 42)
  ScriptReadStatus(&afterDialog);
  ScriptTapControl(203);   // Menu...
  ScriptKey(VK_DOWN);
  ScriptKey(VK_RETURN);
  ScriptReadStatus(&afterMenu);
  frontEnd.steps.push_back([] {
    HWND list = GetDlgItem(Main(), 17);
    SetFocus(list);
  });
  ScriptKey(VK_DOWN);
  ScriptReadStatus(&afterList);
  frontEnd.steps.push_back([] { PostMessage(Main(), WM_CLOSE, 0, 0); });
  int exitCode = -1;
  ASSERT_TRUE(core::RunProgram(u"\\Gallery.exe", nullptr, &exitCode));
  EXPECT_FALSE(frontEnd.ranOut);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(afterMessage, u"Message: 6");
  EXPECT_EQ(afterDialog, u"Dialog: 42");
  EXPECT_EQ(afterMenu, u"Menu: 1001");
  EXPECT_EQ(afterList, u"List: 0");
}

}  // namespace
}  // namespace controls_test
