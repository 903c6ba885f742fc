// The installer: copies the calendar's modules into "\Program Files\Pelda" on
// first boot and when the build changed, never touches the user's data file,
// and records the install folder where the Today item looks for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/api/kernel.h"
#include "platform/kernel/device_settings.h"
#include "platform/shell/installer.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

class InstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("pelda-installer-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "device");
    fs::create_directories(root_ / "rom");
    saved_ = device::CurrentSettings();
    device::CurrentSettings().deviceFolder = (root_ / "device").string();
    device::CurrentSettings().romFolder = (root_ / "rom").string();
    kernel::ResetForTests();
  }
  void TearDown() override {
    kernel::ResetForTests();
    device::CurrentSettings() = saved_;
    fs::remove_all(root_);
  }
  fs::path Rom(const std::string& name) const { return root_ / "rom" / name; }
  fs::path Installed(const std::string& name) const { return root_ / "device" / "Program Files" / "Pelda" / name; }
  std::u16string RegisteredFolder() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Nembrel\\Cyndrel", 0, KEY_READ, &key) != ERROR_SUCCESS) return u"";
    WCHAR value[MAX_PATH] = {};
    DWORD type = 0, size = sizeof(value);
    LSTATUS status = RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && type == REG_SZ ? std::u16string(value) : u"";
  }

  fs::path root_;
  device::Settings saved_;
};

TEST_F(InstallerTest, FirstBootCopiesTheModulesAndRecordsTheFolder) {
  Write(Rom("Pelda.exe"), "program");
  Write(Rom("ENU.dll"), "english");
  Write(Rom("CHT.dll"), "traditional");
  Write(Rom("kernel_test_module.dll"), "not the calendar's");

  EXPECT_EQ(shell::InstallSystem(), shell::InstallResult::Installed);
  EXPECT_EQ(Read(Installed("Pelda.exe")), "program");
  EXPECT_EQ(Read(Installed("ENU.dll")), "english");
  EXPECT_EQ(Read(Installed("CHT.dll")), "traditional");
  EXPECT_FALSE(fs::exists(Installed("CHS.dll")));                 // not built: not installed
  EXPECT_FALSE(fs::exists(Installed("kernel_test_module.dll")));  // only the calendar's modules
  EXPECT_EQ(RegisteredFolder(), u"\\Program Files\\Pelda");
}

TEST_F(InstallerTest, UnchangedBuildIsNotCopiedAgainAndNewerBuildIs) {
  Write(Rom("Pelda.exe"), "program v1");
  ASSERT_EQ(shell::InstallSystem(), shell::InstallResult::Installed);
  // Mark the installed copy: an install that copies again would overwrite it.
  Write(Installed("Pelda.exe"), "installed copy");
  EXPECT_EQ(shell::InstallSystem(), shell::InstallResult::UpToDate);
  EXPECT_EQ(Read(Installed("Pelda.exe")), "installed copy");

  Write(Rom("Pelda.exe"), "program v2, a newer build");
  EXPECT_EQ(shell::InstallSystem(), shell::InstallResult::Installed);
  EXPECT_EQ(Read(Installed("Pelda.exe")), "program v2, a newer build");
}

TEST_F(InstallerTest, TheUsersDataFileSurvivesEveryInstall) {
  const std::string dates("\x2b\x5e\x47\x5e", 4);
  Write(Installed("MCDates.dat"), dates);
  Write(Rom("Pelda.exe"), "program v1");
  ASSERT_EQ(shell::InstallSystem(), shell::InstallResult::Installed);
  Write(Rom("Pelda.exe"), "program v2");
  ASSERT_EQ(shell::InstallSystem(), shell::InstallResult::Installed);
  EXPECT_EQ(Read(Installed("MCDates.dat")), dates);
}

TEST_F(InstallerTest, EmptyRomInstallsNothing) {
  EXPECT_EQ(shell::InstallSystem(), shell::InstallResult::NothingToInstall);
  EXPECT_FALSE(fs::exists(Installed("")));
}

TEST_F(InstallerTest, AFolderThatCannotBeMadeFailsAndKeepsWhatWasThere) {
  Write(Rom("Pelda.exe"), "program");
  Write(root_ / "device" / "Program Files", "a file where the folder belongs");
  EXPECT_EQ(shell::InstallSystem(), shell::InstallResult::Failed);
  EXPECT_EQ(Read(root_ / "device" / "Program Files"), "a file where the folder belongs");
}

TEST(InstallStampTest, ChangesWithTheModulesOnly) {
  const fs::path rom = fs::temp_directory_path() / ("pelda-stamp-" + std::to_string(::getpid()));
  fs::remove_all(rom);
  fs::create_directories(rom);
  EXPECT_EQ(shell::InstallStamp(rom.string()), "");
  Write(rom / "Pelda.exe", "a");
  const std::string first = shell::InstallStamp(rom.string());
  EXPECT_NE(first, "");
  Write(rom / "unrelated.txt", "b");
  EXPECT_EQ(shell::InstallStamp(rom.string()), first);
  Write(rom / "Pelda.exe", "longer");
  EXPECT_NE(shell::InstallStamp(rom.string()), first);
  fs::remove_all(rom);
}

}  // namespace
