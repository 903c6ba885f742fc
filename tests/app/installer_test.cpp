// The installer: copies the modules the ROM's install manifest lists (the
// calendar's: into "\Program Files\Pelda") on first boot and when the build
// changed, never touches the user's data file, and records the install
// folder where the Today item looks for it. The manifest is read strictly.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/api/kernel.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/services.h"
#include "platform/shell/install_manifest.h"
#include "platform/shell/installer.h"
#include "platform/shell/today_screen_state.h"
#include "tests/support/child_process.h"
#include "tests/support/device_runner.h"
#include "tests/support/test_device.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadText;
// Creates the parent folders first, because an ofstream does not make them, and truncates, so a
// second call replaces the file whole. Binary mode keeps the bytes as given, which the comparisons
// through ReadText rely on.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Each test gets a fresh device and a fresh ROM holding only the manifest. A test writes the
// modules it wants with Rom(), runs InstallSystem, and looks at the result through Installed() or
// Device().
class InstallerTest : public ::testing::Test {
 protected:
  // The device's default settings in a folder of the test's own; the ROM and
  // anything outside the device lie in a second folder beside it.
  void SetUp() override {
    ASSERT_TRUE(device_.Start("installer", device::Settings{}));
    // The suffix makes this a sibling of the device's folder and not a child: a device in /tmp/x
    // gets /tmp/x-host. A file placed here is therefore outside the device, which the link tests
    // need.
    root_ = device_.Folder() + "-host";
    fs::create_directories(root_ / "rom");
    // InstallSystem takes no folder argument, so the test's ROM reaches it through the running
    // device's settings. This has to follow Start, which was given default settings.
    device::CurrentSettings().romFolder = (root_ / "rom").string();
    // The build's own manifest: what the device installs is the calendar.
    fs::copy_file(fs::path(PELDA_ROM_DIR) / shell::kInstallManifestFile, Rom(shell::kInstallManifestFile));
  }
  void TearDown() override {
    device_.Stop();
    // The host folder lies outside the device's folder, so it needs a removal of its own.
    fs::remove_all(root_);
  }
  fs::path Rom(const std::string& name) const { return root_ / "rom" / name; }
  fs::path Device(const std::string& relative) const { return device_.HostPath(relative); }
  // Installed("") names the install folder itself, with a trailing separator; tests use it to ask
  // whether the folder was made or to create it beforehand.
  fs::path Installed(const std::string& name) const { return Device("Program Files/Pelda") / name; }
  // Returns the default value of the calendar's registry key, the one asked for with a null value
  // name. A missing key, a missing value and a value that is not REG_SZ all give the empty string,
  // so a caller cannot tell them apart.
  std::u16string RegisteredFolder() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Nembrel\\Cyndrel", 0, KEY_READ, &key) != ERROR_SUCCESS) return u"";
    WCHAR value[MAX_PATH] = {};
    // The size is counted in bytes, not characters, as the registry call expects. The zero-filled
    // buffer ends the string even when the stored value is shorter and has no terminator.
    DWORD type = 0, size = sizeof(value);
    LSTATUS status = RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    // Closed before the status is looked at, so a failed query releases the key too.
    RegCloseKey(key);
    return status == ERROR_SUCCESS && type == REG_SZ ? std::u16string(value) : u"";
  }

  test_support::TestDevice device_;
  fs::path root_;   // the ROM and what lies outside the device
};

// The ROM holds three of the five modules in the build's manifest. The two absent ones are skipped
// without failing the install, so a build with fewer languages still installs.
TEST_F(InstallerTest, FirstBootCopiesTheModulesAndRecordsTheFolder) {
  Write(Rom("Pelda.exe"), "program");
  Write(Rom("ENU.dll"), "english");
  Write(Rom("CHT.dll"), "traditional");
  // Lies in the ROM but not in the manifest: the list decides what is copied, not the contents of
  // the ROM folder.
  Write(Rom("kernel_test_module.dll"), "not the calendar's");

  EXPECT_EQ(shell::InstallSystem(), shell::InstallResult::Installed);
  EXPECT_EQ(ReadText(Installed("Pelda.exe")), "program");
  EXPECT_EQ(ReadText(Installed("ENU.dll")), "english");
  EXPECT_EQ(ReadText(Installed("CHT.dll")), "traditional");
  EXPECT_FALSE(fs::exists(Installed("CHS.dll")));                 // not built: not installed
  EXPECT_FALSE(fs::exists(Installed("kernel_test_module.dll")));  // only the calendar's modules
  EXPECT_EQ(RegisteredFolder(), u"\\Program Files\\Pelda");
}

// The manifest has a today-item entry from the start, yet the item appears only after the second
// install, when its module exists. That second call returns Installed and not UpToDate because a
// listed module was added to the ROM.
TEST_F(InstallerTest, TheTodayItemIsRegisteredOnceItsModuleIsInstalled) {
  Write(Rom("Pelda.exe"), "program");
  ASSERT_EQ(shell::InstallSystem(), shell::InstallResult::Installed);
  EXPECT_TRUE(shell::ListTodayItems().empty()) << "no Today module in the ROM, no item";
  Write(Rom("PeldaToday.dll"), "today item");
  ASSERT_EQ(shell::InstallSystem(), shell::InstallResult::Installed);
  const std::vector<shell::TodayItemEntry> items = shell::ListTodayItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].name, u"Pelda");
  // The recorded path is the device's own form, the manifest's folder joined to the module name,
  // and not a host path.
  EXPECT_EQ(items[0].dllPath, u"\\Program Files\\Pelda\\PeldaToday.dll");
}

// Replaces the build's manifest to show that folder and module list come from the file. It has no
// today-item line, which is allowed and registers no item.
TEST_F(InstallerTest, AnotherManifestInstallsAnotherProgramWhereItSays) {
  Write(Rom(shell::kInstallManifestFile),
        "folder \\Apps\\Other\\Bin\nregistry-key Software\\Other\nmodule Other.exe\n");
  Write(Rom("Other.exe"), "other program");
  Write(Rom("Pelda.exe"), "not listed");
  ASSERT_EQ(shell::InstallSystem(), shell::InstallResult::Installed);
  EXPECT_EQ(ReadText(Device("Apps/Other/Bin/Other.exe")), "other program");
  EXPECT_FALSE(fs::exists(Device("Apps/Other/Bin/Pelda.exe")));
  // Nothing may be left in the calendar's usual place when the manifest names another.
  EXPECT_FALSE(fs::exists(Device("Program Files")));
  EXPECT_TRUE(shell::ListTodayItems().empty());
}

// Seen from \Program Files\Pelda, the module's two ".." steps lead to the device's root, so a copy
// would land on \registry.hive. Pelda.exe is in the ROM, and the bad third line still stops the
// install before the folder is made.
TEST_F(InstallerTest, ABadManifestFailsWithItsReasonAndInstallsNothing) {
  Write(Rom("Pelda.exe"), "program");
  Write(Rom(shell::kInstallManifestFile), "folder \\Program Files\\Pelda\nregistry-key Software\\Nembrel\n"
                                          "module ..\\..\\registry.hive\n");
  std::string error;
  EXPECT_EQ(shell::InstallSystem(&error), shell::InstallResult::Failed);
  // Only the start of the message is compared: file name, line number and the entry at fault. The
  // rest of the wording may change.
  EXPECT_NE(error.find("install.manifest: line 3: the module"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(Device("Program Files")));
  EXPECT_EQ(RegisteredFolder(), u"");
}

TEST_F(InstallerTest, AManifestThatIsNotAPlainFileIsRefused) {
  // The copied file has to go first, since a directory cannot be created under a name that a file
  // holds. The result must be Failed: NothingToInstall is kept for a manifest that is absent.
  fs::remove(Rom(shell::kInstallManifestFile));
  fs::create_directories(Rom(shell::kInstallManifestFile));
  Write(Rom("Pelda.exe"), "program");
  std::string error;
  EXPECT_EQ(shell::InstallSystem(&error), shell::InstallResult::Failed);
  EXPECT_NE(error.find("not a plain file"), std::string::npos) << error;
}

// An absent manifest is a normal state and not an error, even with a module in the ROM, and the
// install folder is not created for it.
TEST_F(InstallerTest, ARomWithoutAManifestInstallsNothing) {
  fs::remove(Rom(shell::kInstallManifestFile));
  Write(Rom("Pelda.exe"), "program");
  EXPECT_EQ(shell::InstallSystem(), shell::InstallResult::NothingToInstall);
  EXPECT_FALSE(fs::exists(Installed("")));
}

TEST_F(InstallerTest, UnchangedBuildIsNotCopiedAgainAndNewerBuildIs) {
  Write(Rom("Pelda.exe"), "program v1");
  ASSERT_EQ(shell::InstallSystem(), shell::InstallResult::Installed);
  // Mark the installed copy: an install that copies again would overwrite it.
  Write(Installed("Pelda.exe"), "installed copy");
  EXPECT_EQ(shell::InstallSystem(), shell::InstallResult::UpToDate);
  EXPECT_EQ(ReadText(Installed("Pelda.exe")), "installed copy");

  Write(Rom("Pelda.exe"), "program v2, a newer build");
  EXPECT_EQ(shell::InstallSystem(), shell::InstallResult::Installed);
  EXPECT_EQ(ReadText(Installed("Pelda.exe")), "program v2, a newer build");
}

TEST_F(InstallerTest, TheUsersDataFileSurvivesEveryInstall) {
  const std::string dates("\x2b\x5e\x47\x5e", 4);
  // Written before the first install, so the folder already exists and holds a file the manifest
  // does not list. Both the first copy and the later replacement must leave it alone.
  Write(Installed("MCDates.dat"), dates);
  Write(Rom("Pelda.exe"), "program v1");
  ASSERT_EQ(shell::InstallSystem(), shell::InstallResult::Installed);
  // "program v1" and "program v2" are both 10 bytes long, so the stamp has to notice a change that
  // leaves the file size as it was.
  Write(Rom("Pelda.exe"), "program v2");
  ASSERT_EQ(shell::InstallSystem(), shell::InstallResult::Installed);
  EXPECT_EQ(ReadText(Installed("MCDates.dat")), dates);
}

// The manifest is present here, as SetUp copied it, but none of its modules is. That counts as
// nothing to install, and no empty folder is left behind.
TEST_F(InstallerTest, EmptyRomInstallsNothing) {
  EXPECT_EQ(shell::InstallSystem(), shell::InstallResult::NothingToInstall);
  EXPECT_FALSE(fs::exists(Installed("")));
}

TEST_F(InstallerTest, AFolderThatCannotBeMadeFailsAndKeepsWhatWasThere) {
  Write(Rom("Pelda.exe"), "program");
  // A plain file under the parent's name makes creating the Pelda folder below it impossible. The
  // installer must report that and not delete the file to make room.
  Write(Device("Program Files"), "a file where the folder belongs");
  EXPECT_EQ(shell::InstallSystem(), shell::InstallResult::Failed);
  EXPECT_EQ(ReadText(Device("Program Files")), "a file where the folder belongs");
}

// symlink_status examines the entry itself where status would follow the link. A path that does
// not exist gives false.
bool IsLink(const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)); }

// Links planted under the names the installer writes: the temporary copy,
// the module itself and the stamp. Every write lands in a new file of the
// install folder in the link's place; nothing reaches what a link points to.
TEST_F(InstallerTest, PlantedLinksAreReplacedNeverWrittenThrough) {
  Write(Rom("Pelda.exe"), "program");
  Write(Rom("ENU.dll"), "english");
  const fs::path outside = root_ / "outside";
  fs::create_directories(outside);
  Write(outside / "kept", "outside file");
  fs::create_directories(Installed(""));
  // The target does not exist, so opening this name for writing in the ordinary way would create
  // new-module outside the device. The stamp's link below works the same way.
  fs::create_symlink(outside / "new-module", Installed("ENU.dll.new"));
  // This target does exist, so a write through the link would overwrite "outside file" and show up
  // in the content check.
  fs::create_symlink(outside / "kept", Installed("Pelda.exe"));
  fs::create_symlink(outside / "new-stamp", Installed("install.stamp.new"));

  EXPECT_EQ(shell::InstallSystem(), shell::InstallResult::Installed);
  EXPECT_EQ(ReadText(Installed("ENU.dll")), "english");
  EXPECT_EQ(ReadText(Installed("Pelda.exe")), "program");
  EXPECT_FALSE(IsLink(Installed("Pelda.exe")));
  // Plain exists() follows links and reports false for one whose target is missing, so it would
  // pass with the planted link still there. Asking for the entry's own status shows that the name
  // is really gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(Installed("ENU.dll.new"))));
  EXPECT_FALSE(fs::exists(fs::symlink_status(Installed("install.stamp.new"))));
  EXPECT_EQ(ReadText(outside / "kept"), "outside file");
  EXPECT_FALSE(fs::exists(outside / "new-module"));
  EXPECT_FALSE(fs::exists(outside / "new-stamp"));
}

// Here the last folder of the install path is the link, while its parent is a real folder.
// Replacing single files would not help, as each new file would land in the link's target, so the
// whole install is refused.
TEST_F(InstallerTest, AnInstallFolderThatIsALinkIsNotInstalledInto) {
  Write(Rom("Pelda.exe"), "program");
  const fs::path outside = root_ / "outside";
  fs::create_directories(outside);
  fs::create_directories(Device("Program Files"));
  fs::create_directory_symlink(outside, Device("Program Files/Pelda"));
  EXPECT_EQ(shell::InstallSystem(), shell::InstallResult::Failed);
  EXPECT_TRUE(fs::is_empty(outside));
}

// A FIFO as the stamp would block the boot on reading it; the install goes
// on as if no build were installed and writes a real stamp in its place.
TEST_F(InstallerTest, AFifoAsTheStampDoesNotBlockTheBoot) {
  Write(Rom("Pelda.exe"), "program");
  fs::create_directories(Installed(""));
  // Opening a FIFO for reading waits until some process opens it for writing, and none does here.
  ASSERT_EQ(mkfifo(Installed("install.stamp").c_str(), 0666), 0);
  // Run in a child so that a hang cannot stop the whole test program. The child's file changes
  // stay visible afterwards; it returns 0 for the expected result and 1 for another.
  const int status = test_support::RunInChild(
      [] { return shell::InstallSystem() == shell::InstallResult::Installed ? 0 : 1; });
  EXPECT_EQ(status, 0) << "128 + 14 means the boot hung on the FIFO";
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Installed("install.stamp"))));
  EXPECT_EQ(ReadText(Installed("Pelda.exe")), "program");
}

// A disk that fills up in the middle of a module: the copy fails, its
// partial temporary file is removed, and the installed module and stamp
// stay as they were, so the next boot tries again. The child process is
// given a file size limit, which fails its writes as a full disk does.
TEST_F(InstallerTest, AFullDiskLeavesNoPartialCopyAndTheOldModule) {
  Write(Rom("Pelda.exe"), "program v1");
  Write(Rom("CHS.dll"), "chinese v1");
  ASSERT_EQ(shell::InstallSystem(), shell::InstallResult::Installed);
  // Kept to compare after the failed install. A stamp of the new build written too early would
  // make the next boot report UpToDate and keep the old module.
  const std::string stamp = ReadText(Installed("install.stamp"));
  Write(Rom("CHS.dll"), std::string(256 * 1024, 'c'));   // the new build does not fit
  kernel::ResetForTests();

  const int status = test_support::RunInChild([] {
    signal(SIGXFSZ, SIG_IGN);   // a write past the limit fails instead of ending the process
    // The limit is 65536 bytes and the new CHS.dll has 262144, so its copy fails a quarter of the
    // way in, while the 10-byte Pelda.exe fits. The limit belongs to the child process, so the
    // later install in the parent runs without it.
    rlimit limit{64 * 1024, 64 * 1024};
    // Exit code 2 tells a limit that could not be set from a wrong install result, which gives 1.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    return shell::InstallSystem() == shell::InstallResult::Failed ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadText(Installed("CHS.dll")), "chinese v1");
  EXPECT_EQ(ReadText(Installed("install.stamp")), stamp);
  // extension() returns the part from the last dot, so a leftover "CHS.dll.new" gives ".new" and
  // is caught whichever module it belongs to.
  for (const auto& entry : fs::directory_iterator(Installed(""))) {
    EXPECT_NE(entry.path().extension(), ".new") << entry.path();
  }
  // With room again, the next boot installs the new build.
  EXPECT_EQ(shell::InstallSystem(), shell::InstallResult::Installed);
  EXPECT_EQ(fs::file_size(Installed("CHS.dll")), 256u * 1024u);
}

TEST(InstallStampTest, ChangesWithTheModulesOnly) {
  // The process id keeps test programs running at the same time apart. The folder is emptied
  // first, since a leftover module would spoil the empty stamp expected below.
  const fs::path rom = fs::temp_directory_path() / ("pelda-stamp-" + std::to_string(::getpid()));
  fs::remove_all(rom);
  fs::create_directories(rom);
  const std::vector<std::string> modules = {"Pelda.exe", "ENU.dll"};
  // With none of the listed modules present the stamp is empty. One of the two is enough for a
  // stamp, as the next step shows.
  EXPECT_EQ(shell::InstallStamp(rom.string(), modules), "");
  Write(rom / "Pelda.exe", "a");
  const std::string first = shell::InstallStamp(rom.string(), modules);
  EXPECT_NE(first, "");
  // A file outside the module list must not change the stamp, or an unrelated addition to the ROM
  // would cause a new install.
  Write(rom / "unrelated.txt", "b");
  EXPECT_EQ(shell::InstallStamp(rom.string(), modules), first);
  Write(rom / "Pelda.exe", "longer");
  EXPECT_NE(shell::InstallStamp(rom.string(), modules), first);
  fs::remove_all(rom);
}

// The build's manifest names the calendar as the installer always placed it.
TEST(InstallManifestTest, TheBuildsManifestNamesTheCalendar) {
  shell::InstallManifest manifest;
  std::string error;
  // Takes the folder that holds the manifest, not the file's path. The assertion stops the test on
  // failure, as the fields below mean nothing then.
  ASSERT_EQ(shell::ReadInstallManifest(PELDA_ROM_DIR, manifest, error), shell::ManifestRead::Read) << error;
  EXPECT_EQ(manifest.folder, u"\\Program Files\\Pelda");
  // The key is written without a root or a leading backslash; RegisteredFolder opens the same key
  // under HKEY_CURRENT_USER.
  EXPECT_EQ(manifest.registryKey, u"Software\\Nembrel\\Cyndrel");
  EXPECT_EQ(manifest.modules, (std::vector<std::string>{"Pelda.exe", "PeldaToday.dll", "ENU.dll", "CHS.dll", "CHT.dll"}));
  EXPECT_EQ(manifest.todayModule, "PeldaToday.dll");
  EXPECT_EQ(manifest.todayName, u"Pelda");
}

// Shows where the values split: a folder may hold spaces, and a today-item ends its module at the
// first space, so "x-1.dll My Item" gives the module "x-1.dll" and the name "My Item". The modules
// keep the order of their lines.
TEST(InstallManifestTest, ReadsEntriesAndSkipsCommentsAndBlankLines) {
  shell::InstallManifest manifest;
  std::string error;
  ASSERT_TRUE(shell::ParseInstallManifest("# a comment\n\nfolder \\A b\\C\nregistry-key K\\L\nmodule x-1.dll\n"
                                          "module Y_2.exe\ntoday-item x-1.dll My Item\n",
                                          manifest, error))
      << error;
  EXPECT_EQ(manifest.folder, u"\\A b\\C");
  EXPECT_EQ(manifest.registryKey, u"K\\L");
  EXPECT_EQ(manifest.modules, (std::vector<std::string>{"x-1.dll", "Y_2.exe"}));
  EXPECT_EQ(manifest.todayModule, "x-1.dll");
  EXPECT_EQ(manifest.todayName, u"My Item");
}

TEST(InstallManifestTest, RefusesEveryMalformedManifestWithItsLineAndReason) {
  const std::string head = "folder \\Program Files\\Pelda\nregistry-key Software\\Nembrel\n";
  // The reason is searched for inside the message, so it may be just a part. Module names are
  // compared without regard to case: PELDA.EXE repeats Pelda.exe. The zero-byte case passes the
  // length 14 because the literal would otherwise end after "module a". The last case is filled
  // with '#', a valid comment, so its length is the reason for the refusal.
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {head + "module ..\n", "line 3: the module \"..\" is not a plain file name"},
      {head + "module ../registry.hive\n", "line 3: the module"},
      {head + "module a\\b.dll\n", "line 3: the module"},
      {head + "module .hidden\n", "line 3: the module"},
      {head + "module Pelda.exe\nmodule PELDA.EXE\n", "line 4: the module \"Pelda.exe\" is listed twice"},
      {"folder \\Program Files\\..\\..\nregistry-key K\nmodule a.exe\n", "line 1: the folder"},
      {"folder Program Files\nregistry-key K\nmodule a.exe\n", "line 1: the folder"},
      {"folder \\A\\\\B\nregistry-key K\nmodule a.exe\n", "line 1: the folder"},
      {"folder \\A:B\nregistry-key K\nmodule a.exe\n", "line 1: the folder"},
      {"folder \\A\nfolder \\B\n", "line 2: a second folder"},
      {"folder \\A\nregistry-key \\K\n", "line 2: the registry key"},
      {"folder \\A\nregistry-key K\\.\n", "line 2: the registry key"},
      {head + "module a.exe\ntoday-item b.dll Item\n", "the Today item's module \"b.dll\" is not listed"},
      {head + "module a.exe\ntoday-item a.exe\n", "line 4: a Today item needs a module and a name"},
      {head + "module a.exe\ntoday-item a.exe X\\Y\n", "line 4: the Today item's name"},
      {head + "module a.exe\ntoday-item a.exe X\ntoday-item a.exe Y\n", "line 5: a second Today item"},
      {head + "modules a.exe\n", "line 3: an unknown keyword \"modules\""},
      {head + "module\n", "line 3: a keyword without a value"},
      {head + "module a.exe\r\n", "line 3: a character other than printable ASCII"},
      {head + "module a\xC3\xA9.exe\n", "line 3: a character other than printable ASCII"},
      {head + std::string("module a\0.exe\n", 14), "line 3: a character other than printable ASCII"},
      {head + "module a.exe", "the last line does not end with a line feed"},
      {head, "no module"},
      {"registry-key K\nmodule a.exe\n", "no folder"},
      {"folder \\A\nmodule a.exe\n", "no registry key"},
      {"", "no folder"},
      {head + std::string(shell::kMaxInstallManifestBytes, '#') + "\n", "longer than"},
  };
  for (const auto& c : cases) {
    // Cut to 120 characters so that the oversized case does not flood the log.
    SCOPED_TRACE(c.text.substr(0, 120));
    shell::InstallManifest manifest;
    // Put in beforehand to show that a refusal clears what the caller's manifest held, so old
    // entries cannot be taken for the result.
    manifest.modules.push_back("left over");
    std::string error;
    EXPECT_FALSE(shell::ParseInstallManifest(c.text, manifest, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(manifest.modules.empty() && manifest.folder.empty()) << "a refused manifest leaves nothing";
  }
}

}  // namespace
