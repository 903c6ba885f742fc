// The device killed with SIGKILL at every file call of a dates save, an
// Options save and a first-boot install (counted by the preloaded
// file-call killer). After each kill the data file must be the old one or
// the new one, never torn, holding every date confirmed before; the hive
// must parse and keep what it held; and after an interrupted first boot the
// next boot must finish the install and start the calendar without a
// message.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/kernel.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/registry_hive_format.h"
#include "tests/support/device_runner.h"
#include "tests/support/test_device.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCalendar = "\\Program Files\\Pelda\\Pelda.exe";
const std::vector<std::string> kModules = {"Pelda.exe", "PeldaToday.dll", "ENU.dll", "CHS.dll", "CHT.dll"};

// 2009-02-01 and 2009-03-01 (day numbers 38383 and 38411), and 2009-03-25
// (38435), the day the clock shows, which the dates save records.
const std::string kOldDates = std::string("\xEF\x95\x0B\x96", 4);
const std::string kNewDates = kOldDates + std::string("\x23\x96", 2);

// Opens Edit dates, presses Add, picks the picker's "Today" line; the OK
// that saves comes after.
const std::vector<std::string> kRecordToday = {"key softkey1", "tap 186 86", "tap 80 232"};
// Opens Options from the menu; the OK that stores comes after.
const std::vector<std::string> kOpenOptions = {"key softkey2", "key down", "key enter"};
const std::string kConfirm = "key softkey1";

// Options before the save: an unknown high bit, which the save keeps, and
// the Gregorian-years bit clear, which the save sets on an English device.
constexpr std::uint32_t kOldOptions = 0x20120B;
constexpr std::uint32_t kNewOptions = 0x30120B;

using test_support::ReadText;

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool Built() { return test_support::ModulesBuilt(kModules) && fs::exists(FILE_CALL_KILLER); }

// The hive of a device folder, parsed; nullopt (with why) when it is not whole.
std::optional<kernel::HiveRoots> ParseHiveOf(const fs::path& device, std::string& why) {
  kernel::HiveRoots roots;
  if (kernel::ParseHive(ReadText(device / "registry.hive"), roots, why) != kernel::HiveParse::Read) return std::nullopt;
  return roots;
}

const kernel::RegValue* FindValue(const kernel::HiveRoots& roots, std::size_t root,
                                  std::initializer_list<std::u16string_view> path, std::u16string_view name) {
  std::shared_ptr<kernel::RegKey> key = roots[root];
  for (std::u16string_view part : path) {
    key = key->FindSubkey(part);
    if (key == nullptr) return nullptr;
  }
  return key->FindValue(name);
}

bool HoldsInstallFolder(const kernel::HiveRoots& roots) {
  const kernel::RegValue* value = FindValue(roots, 1, {u"Software", u"Nembrel", u"Cyndrel"}, u"");
  const std::u16string folder = u"\\Program Files\\Pelda";
  std::vector<BYTE> expected;
  for (char16_t c : folder) expected.insert(expected.end(), {static_cast<BYTE>(c & 0xFF), static_cast<BYTE>(c >> 8)});
  expected.insert(expected.end(), {0, 0});
  return value != nullptr && value->type == REG_SZ && value->data == expected;
}

bool HoldsTodayItem(const kernel::HiveRoots& roots) {
  return FindValue(roots, 2, {u"Software", u"Microsoft", u"Today", u"Items", u"Pelda"}, u"DLL") != nullptr;
}

std::optional<std::uint32_t> OptionsOf(const kernel::HiveRoots& roots) {
  const kernel::RegValue* value = FindValue(roots, 1, {u"Software", u"Nembrel", u"Cyndrel"}, u"Options");
  if (value == nullptr || value->type != REG_DWORD || value->data.size() != 4) return std::nullopt;
  return value->data[0] | (value->data[1] << 8) | (value->data[2] << 16) |
         (static_cast<std::uint32_t>(value->data[3]) << 24);
}

class CrashSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Built()) GTEST_SKIP() << "pocketpc, the calendar's modules or the file-call killer are not built";
    // The built ROM folder itself, with every module of the calendar.
    runner_ = std::make_unique<test_support::DeviceRunner>(
        std::string("crash-") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
        std::vector<std::string>{});
    root_ = runner_->Root();
  }

  fs::path Snapshot() const { return root_ / "snapshot"; }
  fs::path Device() const { return runner_->DeviceFolder(); }
  fs::path Install() const { return runner_->InstallFolder(); }

  // The device folder as the snapshot holds it.
  void Restore() const {
    fs::remove_all(Device());
    fs::copy(Snapshot(), Device(), fs::copy_options::recursive);
  }

  struct Outcome {
    bool killed = false;
    int status = -1;   // exit status when not killed
    long calls = 0;    // counted file calls, when not killed
    std::string output;
  };

  // Boots the device on Device() with the calendar running and plays lines;
  // killAt 0 counts the calls instead of killing.
  Outcome Boot(const std::vector<std::string>& lines, long killAt) const {
    runner_->WriteScript(lines);
    const fs::path countFile = root_ / "calls.txt";
    fs::remove(countFile);
    std::string asan = std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";
    // The killer comes before the sanitizers' runtime in the preload order.
    asan += std::string(asan.empty() ? "" : ":") + "verify_asan_link_order=0";
    const std::string environment =
        "LD_PRELOAD=" + test_support::ShellQuoted(FILE_CALL_KILLER) +
        " PELDA_KILL_FOLDER=" + test_support::ShellQuoted(Device().string()) +
        " PELDA_KILL_AT_CALL=" + std::to_string(killAt) +
        " PELDA_FILE_CALL_COUNT=" + test_support::ShellQuoted(countFile.string()) +
        " ASAN_OPTIONS=" + test_support::ShellQuoted(asan);
    const test_support::RunOutcome run = runner_->RunRaw(
        {"--headless", "--device", Device().string(), "--rom", PELDA_ROM_DIR, "--language", "0x0409", "--clock",
         "2009-03-25 10:00:00", "--run", kCalendar, "--script", (root_ / "script.txt").string()},
        environment);
    Outcome outcome;
    outcome.output = run.output;
    outcome.killed = run.signal == SIGKILL;
    outcome.status = run.status;
    outcome.calls = std::atol(ReadText(countFile).c_str());
    return outcome;
  }

  // Kills the device at each file call that the confirming line adds to the
  // run and hands each device folder left behind to check.
  template <typename Check>
  void KillAtEachCallOf(std::vector<std::string> lines, const std::string& confirm, Check check) {
    Restore();
    const Outcome before = Boot(lines, 0);
    ASSERT_EQ(before.status, 0) << before.output;
    lines.push_back(confirm);
    Restore();
    const Outcome whole = Boot(lines, 0);
    ASSERT_EQ(whole.status, 0) << whole.output;
    ASSERT_GT(whole.calls, before.calls) << "the confirmation made no file call";
    {
      SCOPED_TRACE("not killed");
      check();
    }
    for (long call = before.calls + 1; call <= whole.calls; ++call) {
      SCOPED_TRACE("killed before file call " + std::to_string(call) + " of " + std::to_string(whole.calls));
      Restore();
      const Outcome killed = Boot(lines, call);
      ASSERT_TRUE(killed.killed) << "status " << killed.status << "\n" << killed.output;
      check();
      if (HasFatalFailure()) return;
    }
  }

  // A first boot on the snapshot, then the install checked.
  void PrepareInstalledDevice() {
    WriteFile(Snapshot() / "Program Files" / "Pelda" / "MCDates.dat", kOldDates);
    Restore();
    const Outcome boot = Boot({}, 0);
    ASSERT_EQ(boot.status, 0) << boot.output;
    fs::remove_all(Snapshot());
    fs::copy(Device(), Snapshot(), fs::copy_options::recursive);
  }

  // Sets the settings word in the snapshot's hive through the registry.
  void StoreOptionsInSnapshot(std::uint32_t word) {
    test_support::WithDeviceFolder(Snapshot().string(), [&] {
      HKEY key = nullptr;
      ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Nembrel\\Cyndrel", 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_ALL_ACCESS, nullptr, &key, nullptr),
                ERROR_SUCCESS);
      EXPECT_EQ(RegSetValueEx(key, u"Options", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word), 4), ERROR_SUCCESS);
      RegCloseKey(key);
    });
  }

  std::unique_ptr<test_support::DeviceRunner> runner_;
  fs::path root_;
};

TEST_F(CrashSafety, ADatesSaveKilledAtAnyFileCallLeavesTheOldOrTheNewFile) {
  PrepareInstalledDevice();
  if (HasFatalFailure()) return;
  bool sawNew = false;
  KillAtEachCallOf(kRecordToday, kConfirm, [&] {
    const std::string dates = ReadText(Install() / "MCDates.dat");
    EXPECT_TRUE(dates == kOldDates || dates == kNewDates) << "data file of " << dates.size() << " bytes";
    sawNew = sawNew || dates == kNewDates;
    std::string why;
    const std::optional<kernel::HiveRoots> hive = ParseHiveOf(Device(), why);
    ASSERT_TRUE(hive) << why;
    EXPECT_TRUE(HoldsInstallFolder(*hive));
    EXPECT_TRUE(HoldsTodayItem(*hive));
  });
  EXPECT_TRUE(sawNew) << "the save never reached the data file";
}

TEST_F(CrashSafety, AnOptionsSaveKilledAtAnyFileCallLeavesAWholeHive) {
  PrepareInstalledDevice();
  if (HasFatalFailure()) return;
  StoreOptionsInSnapshot(kOldOptions);
  if (HasFatalFailure()) return;
  bool sawNew = false;
  KillAtEachCallOf(kOpenOptions, kConfirm, [&] {
    std::string why;
    const std::optional<kernel::HiveRoots> hive = ParseHiveOf(Device(), why);
    ASSERT_TRUE(hive) << why;
    const std::optional<std::uint32_t> options = OptionsOf(*hive);
    ASSERT_TRUE(options);
    EXPECT_TRUE(*options == kOldOptions || *options == kNewOptions) << std::hex << *options;
    sawNew = sawNew || *options == kNewOptions;
    EXPECT_TRUE(HoldsInstallFolder(*hive));
    EXPECT_TRUE(HoldsTodayItem(*hive));
    EXPECT_EQ(ReadText(Install() / "MCDates.dat"), kOldDates);
  });
  EXPECT_TRUE(sawNew) << "the Options save never reached the hive";
}

TEST_F(CrashSafety, AFirstBootKilledAtAnyFileCallIsFinishedByTheNextBoot) {
  // The user's kept history lies in the install folder before the first boot.
  WriteFile(Snapshot() / "Program Files" / "Pelda" / "MCDates.dat", kOldDates);
  Restore();
  const Outcome whole = Boot({}, 0);
  ASSERT_EQ(whole.status, 0) << whole.output;
  ASSERT_GT(whole.calls, 0);
  for (long call = 1; call <= whole.calls; ++call) {
    SCOPED_TRACE("killed before file call " + std::to_string(call) + " of " + std::to_string(whole.calls));
    Restore();
    const Outcome killed = Boot({}, call);
    ASSERT_TRUE(killed.killed) << "status " << killed.status << "\n" << killed.output;
    EXPECT_EQ(ReadText(Install() / "MCDates.dat"), kOldDates);
    if (fs::exists(Device() / "registry.hive")) {
      std::string why;
      EXPECT_TRUE(ParseHiveOf(Device(), why)) << why;
    }

    const Outcome next = Boot({"dump " + (root_ / "after.json").string()}, 0);
    ASSERT_EQ(next.status, 0) << next.output;
    const std::string text = ReadText(root_ / "after.json");
    const std::optional<test_support::Json> dump = test_support::ParseDump(text);
    ASSERT_TRUE(dump) << "no dump after the next boot:\n" << text;
    EXPECT_FALSE(test_support::AnyDialog(dump)) << "the calendar shows a message:\n" << text;
    EXPECT_TRUE(test_support::RunsCalendar(dump)) << "the calendar is not running";
    for (const std::string& module : kModules)
      EXPECT_EQ(ReadText(Install() / module), ReadText(fs::path(PELDA_ROM_DIR) / module)) << module;
    EXPECT_EQ(ReadText(Install() / "MCDates.dat"), kOldDates);
    std::string why;
    const std::optional<kernel::HiveRoots> hive = ParseHiveOf(Device(), why);
    ASSERT_TRUE(hive) << why;
    EXPECT_TRUE(HoldsInstallFolder(*hive));
    EXPECT_TRUE(HoldsTodayItem(*hive));
    if (HasFailure()) return;
  }
}

}  // namespace
