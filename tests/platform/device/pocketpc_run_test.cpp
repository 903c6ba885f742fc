// The pocketpc executable end to end, headless: options, scripts driving the
// probe program, screenshots read back pixel by pixel, dumps read back as
// JSON, and the watchdog and crash reports.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/device_runner.h"
#include "tests/support/version_line.h"

namespace device {
namespace {

namespace fs = std::filesystem;

using test_support::Json;
using Outcome = test_support::RunOutcome;
using test_support::TopLevelOfClass;

class PocketPcRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The probe lies at the device root; no installer is needed to run it.
    fs::copy_file(fs::path(PELDA_ROM_DIR) / "Probe.exe", m_device.DeviceFolder() / "Probe.exe");
    m_dir = m_device.Root();
  }

  // Runs pocketpc in the test's folder with a script and extra options.
  Outcome Run(const std::string& script, const std::vector<std::string>& options) {
    std::ofstream(m_dir / "script.txt") << script;
    std::vector<std::string> args = {"--headless", "--device", (m_dir / "device").string(), "--clock",
                                     "2024-03-01 10:00:00", "--script", "script.txt"};
    args.insert(args.end(), options.begin(), options.end());
    return RunRaw(args);
  }

  // environment: assignments or "env -u NAME" put before the command.
  Outcome RunRaw(const std::vector<std::string>& args, const std::string& environment = "") {
    return m_device.RunRaw(args, environment);
  }

  test_support::DeviceRunner m_device{"pocketpc-run", {}};
  fs::path m_dir;
};

TEST_F(PocketPcRun, HelpListsEveryOption) {
  Outcome o = RunRaw({"--help"});
  EXPECT_EQ(o.status, 0);
  for (const char* option : {"--device", "--screen", "--dpi", "--border", "--language", "--date-order",
                             "--date-separator", "--first-day", "--day-leading-zero", "--month-leading-zero",
                             "--clock", "--run", "--headless", "--script", "--scale", "--rom", "--help"}) {
    EXPECT_NE(o.output.find(option), std::string::npos) << option;
  }
}

TEST_F(PocketPcRun, VersionNamesTheDeviceAndItsRelease) {
  Outcome o = RunRaw({"--version"});
  EXPECT_EQ(o.status, 0);
  EXPECT_TRUE(test_support::IsVersionLine(o.output, "pocketpc")) << o.output;
}

TEST_F(PocketPcRun, BadOptionsExitWithUsageStatus) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--screen", "big"},
                                        std::vector<std::string>{"--frobnicate"}}) {
    Outcome o = RunRaw(args);
    EXPECT_EQ(o.status, 2) << o.output;
    EXPECT_NE(o.output.find(args[0]), std::string::npos) << o.output;
  }
}

TEST_F(PocketPcRun, WindowWithoutADisplaySaysHowToRunHeadless) {
  // Without XDG_RUNTIME_DIR too: SDL's Wayland driver would complain of it
  // first. The device's message is the only line (the folder is private,
  // as the device leaves it, so no notice of tightening it comes first).
  fs::permissions(m_dir / "device", fs::perms::owner_all, fs::perm_options::replace);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_dir / "device")) {
    fs::permissions(entry.path(), entry.is_directory() ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
  }
  Outcome o = RunRaw({"--device", (m_dir / "device").string()},
                     "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR timeout 20");   // a regression would wait for ever
  EXPECT_EQ(o.status, 1) << o.output;
  EXPECT_EQ(o.output,
            "No display found (DISPLAY/WAYLAND_DISPLAY unset). Run headless instead: pocketpc --headless --script FILE\n");
}

TEST_F(PocketPcRun, BadScriptLineNamesItsLine) {
  Outcome o = Run("# setup\ntap 10 10\nfly away\ntap 20 20\n", {});
  EXPECT_NE(o.status, 0);
  EXPECT_NE(o.output.find("script.txt:3: unknown command 'fly'"), std::string::npos) << o.output;
}

TEST_F(PocketPcRun, TapTypeAndWaitReachTheProgram) {
  Outcome o = Run(
      "tap 50 100\n"
      "type ab\n"
      "key backspace\n"
      "type c\n"
      "wait 3000\n"
      "screenshot shot.png\n"
      "dump tree.json\n",
      {"--run", "\\Probe.exe"});
  ASSERT_EQ(o.status, 0) << o.output;

  const test_support::Picture shot = m_device.Shot("shot");
  ASSERT_TRUE(shot.Valid());
  ASSERT_EQ(shot.width, 240);
  ASSERT_EQ(shot.height, 320);
  EXPECT_EQ(shot.Rgb(52, 102), 0xFF0000u);    // the marker moved to the tap
  EXPECT_EQ(shot.Rgb(49, 99), 0xFFFFFFu);     // and begins exactly there
  EXPECT_EQ(shot.Rgb(60, 110), 0xFFFFFFu);    // 10 pixels wide and high
  EXPECT_EQ(shot.Rgb(200, 300), 0xFFFFFFu);   // the probe's white window
  EXPECT_EQ(shot.Rgb(120, 1), 0x000080u);     // the task bar's dark blue (no text in its middle)

  auto dump = m_device.Dump("tree");
  ASSERT_TRUE(dump.has_value());
  const Json* probe = TopLevelOfClass(*dump, "Probe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ((*probe).at("text").get<std::string>(), "Probe t=3 k=ac");   // three timer ticks in three device seconds
  EXPECT_TRUE((*probe).at("focused").get<bool>());
  EXPECT_TRUE((*probe).at("visible").get<bool>());
  const auto& rect = (*probe).at("rect");
  ASSERT_EQ(rect.size(), 4u);
  EXPECT_EQ(rect[1].get<std::int64_t>(), 26);   // the work area begins below the task bar
  EXPECT_EQ(rect[2].get<std::int64_t>(), 240);
  EXPECT_EQ((*dump).at("focus").get<std::int64_t>(), (*probe).at("handle").get<std::int64_t>());
  EXPECT_EQ((*dump).at("clock").get<std::string>(), "2024-03-01 10:00:03");

  const Json* bar = TopLevelOfClass(*dump, "HHTaskBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ((*bar).at("rect")[3].get<std::int64_t>(), 26);

  ASSERT_EQ((*dump).at("processes").size(), 1u);
  const Json& process = (*dump).at("processes")[0];
  EXPECT_EQ(process.at("path").get<std::string>(), "\\Probe.exe");
  ASSERT_EQ(process.at("windows").size(), 1u);
  EXPECT_EQ(process.at("windows")[0].get<std::int64_t>(), (*probe).at("handle").get<std::int64_t>());
}

TEST_F(PocketPcRun, LinesAfterTheProgramEndsRunAgainstTheDesktop) {
  Outcome o = Run("key escape\ndump after.json\nscreenshot after.png\n", {"--run", "\\Probe.exe"});
  ASSERT_EQ(o.status, 0) << o.output;
  auto dump = m_device.Dump("after");
  ASSERT_TRUE(dump.has_value());
  EXPECT_EQ(TopLevelOfClass(*dump, "Probe"), nullptr);
  EXPECT_TRUE((*dump).at("processes").empty());
  EXPECT_TRUE(fs::exists(m_dir / "after.png"));
}

TEST_F(PocketPcRun, RunLineStartsAProgramFromTheDesktop) {
  Outcome o = Run("run \\Probe.exe\nwait 1000\ndump started.json\n", {});
  ASSERT_EQ(o.status, 0) << o.output;
  auto dump = m_device.Dump("started");
  ASSERT_TRUE(dump.has_value());
  const Json* probe = TopLevelOfClass(*dump, "Probe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ((*probe).at("text").get<std::string>(), "Probe t=1 k=");

  o = Run("wait 10\nrun \\Missing.exe\n", {});
  EXPECT_NE(o.status, 0);
  EXPECT_NE(o.output.find("script.txt:2: no program at \\Missing.exe"), std::string::npos) << o.output;
}

TEST_F(PocketPcRun, ScreenshotAtExitKeepsTheLastScreen) {
  Outcome o = Run("tap 100 60\n", {"--run", "\\Probe.exe", "--screenshot-at-exit", "exit.png"});
  ASSERT_EQ(o.status, 0) << o.output;
  const test_support::Picture shot = m_device.Shot("exit");
  ASSERT_TRUE(shot.Valid());
  EXPECT_EQ(shot.Rgb(105, 65), 0xFF0000u);
}

TEST_F(PocketPcRun, WatchdogEndsADeviceThatNeverBecomesIdle) {
  Outcome o = Run("wait 10\ntap 20 300\nwait 10\n", {"--run", "\\Probe.exe", "--watchdog", "1"});
  EXPECT_EQ(o.status, 3) << o.output;
  EXPECT_NE(o.output.find("script.txt:2: the device did not become idle"), std::string::npos) << o.output;
}

TEST_F(PocketPcRun, CrashNamesTheRunningLine) {
  Outcome o = Run("wait 10\n\ntap 200 300\nwait 10\n", {"--run", "\\Probe.exe"});
  EXPECT_NE(o.status, 0) << o.output;
  EXPECT_NE(o.output.find("device crashed while running line 3"), std::string::npos) << o.output;
}

// A FIFO as the registry hive used to hang the boot for ever (in the window
// too); the device now says so, boots with an empty registry, and the first
// change replaces the FIFO with a hive (no hive was lost: it held none).
TEST_F(PocketPcRun, AFifoAsTheRegistryHiveDoesNotHangTheBoot) {
  ASSERT_EQ(mkfifo((m_dir / "device" / "registry.hive").c_str(), 0666), 0);
  std::ofstream(m_dir / "script.txt") << "run \\Probe.exe\n";
  Outcome o = RunRaw({"--headless", "--device", (m_dir / "device").string(), "--script", "script.txt"},
                     "timeout 20");   // 124: the boot hung
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_NE(o.output.find("registry.hive cannot be used (not a regular file)"), std::string::npos) << o.output;
  struct stat st;
  EXPECT_NE(lstat((m_dir / "device" / "registry.hive.corrupt").c_str(), &st), 0);
  ASSERT_EQ(lstat((m_dir / "device" / "registry.hive").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

}  // namespace
}  // namespace device
