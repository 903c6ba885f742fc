// The demo program run as a process of the device, end to end.
#include <filesystem>

#include "core_test_support.h"
#include "platform/api/kernel.h"

namespace core_test {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDemoGreen = RGB(0, 160, 0);

class Program : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The file goes to the top of root_, where the tests start it as \Demo.exe.
    std::filesystem::copy_file(std::string(PELDA_ROM_DIR) + "/Demo.exe", root_ + "/Demo.exe");
  }
  std::u16string MainTitle() const {
    // Zeroed first, so the result is an empty string if nothing is written to it.
    WCHAR title[32] = {};
    GetWindowText(FindWindow(u"DemoMain", nullptr), title, 32);
    return title;
  }
};

TEST_F(Program, DemoPaintsTakesTapsRunsAModalLoopAndEnds) {
  // RunProgram returns only when the program has ended, so the checks sit in steps that run each
  // time the program waits for input. The flags prove at the end that no step was left out.
  bool checked[4] = {};
  frontEnd.steps.push_back([&] {
    // The client area starts 26 pixels down the screen, so client (25, 25), a point inside the
    // marker, is read at (25, 51).
    EXPECT_EQ(Pixel(25, 26 + 25), RGB(0, 0, 255));   // the marker at client (20, 20)
    EXPECT_EQ(Pixel(100, 150), kWhite);
    EXPECT_EQ(MainTitle(), u"Demo");
    // The tap is only queued here. Its effects can be seen in the next step, after the program has
    // handled it.
    Tap(100, 100);
    checked[0] = true;
  });
  frontEnd.steps.push_back([&] {
    EXPECT_EQ(Pixel(105, 105), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(25, 26 + 25), kWhite);   // the old place was repainted
    EXPECT_EQ(MainTitle(), u"Demo 1");      // the posted message arrived once
    Tap(100, 300);                          // the lowest band: a modal popup
    checked[1] = true;
  });
  frontEnd.steps.push_back([&] {
    // This same pixel was white in the first step, so the popup now covers it.
    EXPECT_EQ(Pixel(100, 150), kDemoGreen);
    EXPECT_EQ(Pixel(90, 140), kBlack);   // the popup's border
    auto processes = core::RunningProcesses();
    EXPECT_EQ(processes.size(), 1u);
    if (!processes.empty()) {
      EXPECT_EQ(processes[0].path, u"\\Demo.exe");
      // The main window and the popup.
      EXPECT_EQ(processes[0].windows.size(), 2u);
    }
    // This tap comes before the one that closes the popup, while the owner is still disabled. The
    // title must still read "Demo 1" in the next step.
    Tap(200, 60);   // on the disabled owner: nothing
    Tap(100, 150);  // on the popup: the loop ends
    checked[2] = true;
  });
  frontEnd.steps.push_back([&] {
    EXPECT_EQ(Pixel(100, 150), kWhite);
    EXPECT_EQ(MainTitle(), u"Demo 1");
    core::InjectKey(VK_ESCAPE, true);
    core::InjectKey(VK_ESCAPE, false);
    checked[3] = true;
  });
  int exitCode = 0;
  ASSERT_TRUE(core::RunProgram(u"\\Demo.exe", nullptr, &exitCode));
  // Escape ends the demo with 7, while Q, used in the tests below, ends it with 5.
  EXPECT_EQ(exitCode, 7);
  for (bool c : checked) EXPECT_TRUE(c);
  EXPECT_FALSE(frontEnd.ranOut);
  // The process record, the windows and the module must all be gone, not only the main loop.
  EXPECT_TRUE(core::RunningProcesses().empty());
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), nullptr);
  EXPECT_EQ(GetModuleHandle(u"Demo.exe"), nullptr);
}

TEST_F(Program, ProcessEndClosesItsWindowsAndUnregistersItsClasses) {
  // The second run is the real check: it registers the same classes again, which works only if the
  // end of the first run removed them.
  for (int run = 0; run < 2; ++run) {
    frontEnd.steps.push_back([] {
      core::InjectKey('Q', true);
      core::InjectKey('Q', false);
    });
    int exitCode = 0;
    ASSERT_TRUE(core::RunProgram(u"\\Demo.exe", nullptr, &exitCode));
    EXPECT_EQ(exitCode, 5) << "run " << run << " (1 means its classes were still registered)";
    EXPECT_EQ(FindWindow(u"DemoMain", nullptr), nullptr);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), nullptr);
  }
}

TEST_F(Program, QueuedStartRunsFromTheDeviceLoopAndItsHandleSignals) {
  PROCESS_INFORMATION info;
  ASSERT_TRUE(CreateProcess(u"\\Demo.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  ASSERT_NE(info.hProcess, nullptr);
  // CreateProcess has only queued the start: the handle exists, but nothing runs until the device
  // loop does. The wait below has a timeout of zero, so it just asks for the state.
  EXPECT_TRUE(core::HasPendingProgramStart());
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_TIMEOUT);
  frontEnd.steps.push_back([] {
    EXPECT_EQ(core::RunningProcesses().size(), 1u);
    core::InjectKey('Q', true);
  });
  frontEnd.steps.push_back([&] {
    // The process is gone, but its handle stays open and still gives the exit code until it is
    // closed.
    EXPECT_TRUE(core::RunningProcesses().empty());
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 5u);
    // The device loop goes on after a program ends, so it has to be told to stop or RunDeviceLoop
    // would not return.
    core::RequestShutdown();
  });
  core::RunDeviceLoop();
  EXPECT_FALSE(frontEnd.ranOut);
  EXPECT_TRUE(CloseHandle(info.hProcess));
}

TEST_F(Program, AMissingModuleFailsWithoutAProcess) {
  EXPECT_FALSE(core::RunProgram(u"\\Missing.exe"));
  EXPECT_TRUE(core::RunningProcesses().empty());
}

}  // namespace
}  // namespace core_test
