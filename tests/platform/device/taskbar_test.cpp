// The task bar: its place and colour, the work area below it, the active
// window's title and the clock, and its minute timer.
#include <gtest/gtest.h>

#include "device_session.h"
#include "platform/api/gdi.h"
#include "platform/api/user.h"
#include "platform/core/core.h"
#include "platform/kernel/device_settings.h"
#include "platform/shell/taskbar.h"

namespace device::test {
namespace {

class TaskBarTest : public DeviceSession {
 protected:
  // The window system's reset drops windows without messages; the bar's own
  // state is freed by its WM_DESTROY.
  void TearDown() override {
    shell::DestroyTaskBar();
    EXPECT_EQ(shell::TaskBarWindow(), nullptr);
    DeviceSession::TearDown();
  }
};

TEST_F(TaskBarTest, SitsAtTheTopAndMovesTheWorkAreaBelowIt) {
  HWND bar = shell::CreateTaskBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(shell::CreateTaskBar(), bar);   // one bar per device
  RECT r;
  GetWindowRect(bar, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 240);
  EXPECT_EQ(r.bottom, 26);
  EXPECT_TRUE(IsWindowVisible(bar));
  EXPECT_NE(GetActiveWindow(), bar);   // showing the bar takes no activation
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.top, 26);
  EXPECT_EQ(work.bottom, 320);

  core::RunUntilIdle();
  const gdi::Framebuffer& screen = core::ScreenFramebuffer();
  EXPECT_EQ(screen.At(120, 0), 0x000080u);
  EXPECT_EQ(screen.At(120, 25), 0x000080u);
  EXPECT_NE(screen.At(120, 26), 0x000080u);
}

TEST_F(TaskBarTest, HeightFollowsTheDpi) {
  CurrentSettings().dpiX = CurrentSettings().dpiY = 192;
  core::ResetForTests();
  HWND bar = shell::CreateTaskBar();
  ASSERT_NE(bar, nullptr);
  RECT r;
  GetWindowRect(bar, &r);
  EXPECT_EQ(r.bottom - r.top, 52);
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work.top, 52);
}

TEST_F(TaskBarTest, ShowsTheActiveWindowsTitleAndTheTime) {
  ASSERT_NE(shell::CreateTaskBar(), nullptr);
  core::RunUntilIdle();
  EXPECT_FALSE(shell::RefreshTaskBar());   // painted: nothing new
  EXPECT_EQ(shell::TaskBarClockNow(), u"10:00");

  RegisterTestClass(u"Plain", DefWindowProc);
  HWND window = CreateWindowEx(0, u"Plain", u"Calendar", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  SetActiveWindow(window);
  EXPECT_EQ(shell::TaskBarTitleNow(), u"Calendar");
  EXPECT_TRUE(shell::RefreshTaskBar());    // a new title: the bar repaints
  core::RunUntilIdle();
  EXPECT_FALSE(shell::RefreshTaskBar());

  SetWindowText(window, u"Options");
  EXPECT_TRUE(shell::RefreshTaskBar());
  core::RunUntilIdle();

  // A pop-up without a title of its own (a date picker) names its owner;
  // an owner without one either leaves the bar empty.
  HWND picker = CreateWindowEx(0, u"Plain", nullptr, WS_POPUP | WS_VISIBLE, 20, 60, 160, 150, window, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(picker, nullptr);
  SetActiveWindow(picker);
  ASSERT_EQ(GetActiveWindow(), picker);
  EXPECT_EQ(shell::TaskBarTitleNow(), u"Options");
  EXPECT_FALSE(shell::RefreshTaskBar());
  SetWindowText(window, u"");
  EXPECT_EQ(shell::TaskBarTitleNow(), u"");
  DestroyWindow(picker);

  // The minute timer repaints the clock by itself, at the turn of the minute.
  ASSERT_EQ(RunScript("wait 60000\n"), "");
  EXPECT_EQ(shell::TaskBarClockNow(), u"10:01");
  EXPECT_FALSE(shell::RefreshTaskBar());
}

}  // namespace
}  // namespace device::test
