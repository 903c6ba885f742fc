// The ROM is found from where pocketpc lies: a build folder's rom/ beside the
// executable, else the installed tree's lib/pocketpc/rom, whatever the prefix.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/device/rom_location.h"

namespace device {
namespace {

namespace fs = std::filesystem;

class RomLocation : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart. Removing the folder first
    // clears what an earlier run with the same id may have left. It is not created here: each test
    // makes the folders it needs.
    m_root = fs::temp_directory_path() / ("rom-location-" + std::to_string(::getpid()));
    fs::remove_all(m_root);
  }
  void TearDown() override { fs::remove_all(m_root); }
  fs::path m_root;
};

TEST_F(RomLocation, BuildFolderAndInstalledTreesAnywhere) {
  struct Case {
    const char* name;
    const char* executableFolder;   // under the test's root
    const char* romFolder;          // made under the root; nullptr: none
    const char* expected;           // under the root
  };
  const Case cases[] = {
      {"build folder", "build", "build/rom", "build/rom"},
      {"installed under /usr", "usr/bin", "usr/lib/pocketpc/rom", "usr/lib/pocketpc/rom"},
      {"installed under a home prefix", "home/u/.local/bin", "home/u/.local/lib/pocketpc/rom",
       "home/u/.local/lib/pocketpc/rom"},
      {"nothing installed: where it was looked for", "opt/x/bin", nullptr, "opt/x/lib/pocketpc/rom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(m_root / c.executableFolder);
    if (c.romFolder) fs::create_directories(m_root / c.romFolder);
    // The results are compared as strings, so the ".." must be resolved: "usr/bin" with
    // "../lib/pocketpc/rom" has to give "usr/lib/pocketpc/rom". The last row gets a path although
    // nothing exists there.
    EXPECT_EQ(FindRomFolder((m_root / c.executableFolder).string(), "../lib/pocketpc/rom"),
              (m_root / c.expected).string());
  }
}

// A check for mere existence would accept this file. The search must go on to the installed
// location, which is returned even though it was never made.
TEST_F(RomLocation, AFileNamedRomIsNoRomFolder) {
  fs::create_directories(m_root / "bin");
  std::ofstream(m_root / "bin" / "rom") << "not a folder";
  EXPECT_EQ(FindRomFolder((m_root / "bin").string(), "../lib/pocketpc/rom"),
            (m_root / "lib" / "pocketpc" / "rom").string());
}

TEST(ExecutableFolder, IsTheFolderOfTheRunningProgram) {
  const std::string folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::is_directory(folder));
  // This is the test executable's own file name, so renaming that program breaks the check.
  EXPECT_TRUE(fs::exists(fs::path(folder) / "device_tests"));
}

}  // namespace
}  // namespace device
