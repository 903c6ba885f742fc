// The rules every file of the device folder follows: written only through
// a fresh file of the device's own (never through a hard link someone
// made), private whatever the umask, a hive too large to be the device's
// refused unread, and nothing changed in a folder that is only looked at.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "kernel_test_support.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/private_folder.h"
#include "platform/kernel/registry_store.h"
#include "platform/kernel/services.h"

namespace {

using kernel_test::DeviceFolderTest;

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class PrivateFilesTest : public DeviceFolderTest {
 protected:
  void TearDown() override {
    umask(saved_);
    device::CurrentSettings().folderReadOnly = false;
    DeviceFolderTest::TearDown();
  }
  mode_t saved_ = umask(022);
};

// A hard link planted under a name is a file elsewhere too: the device
// reads it, but opens it for no write, truncation or replacement in place.
TEST_F(PrivateFilesTest, NoFileWithASecondNameIsOpenedForWriting) {
  MakeOutsideFolder();
  ASSERT_EQ(link((outside_ + "/secret.txt").c_str(), Host("linked.dat").c_str()), 0);
  for (DWORD disposition : {OPEN_EXISTING, OPEN_ALWAYS, CREATE_ALWAYS, TRUNCATE_EXISTING}) {
    SCOPED_TRACE(disposition);
    EXPECT_EQ(CreateFile(u"\\linked.dat", GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  }
  HANDLE reading = CreateFile(u"\\linked.dat", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(reading, INVALID_HANDLE_VALUE);
  CloseHandle(reading);
  EXPECT_EQ(ReadOutside(), "secret");
  // A fresh file in its place is one of the device's own.
  int fd = kernel::CreateFreshHostFile(Host("linked.dat"));
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(kernel::WriteAllToHostFile(fd, "mine"));
  close(fd);
  EXPECT_EQ(ReadOutside(), "secret");
  EXPECT_EQ(ReadHostFile("linked.dat"), "mine");
}

// Files 0600 and folders 0700, however open or closed the umask.
TEST_F(PrivateFilesTest, WhatTheDeviceMakesIsPrivateWhateverTheUmask) {
  for (mode_t mask : {0000, 0022, 0277}) {
    SCOPED_TRACE(mask);
    umask(mask);
    const std::string tag = std::to_string(mask);
    const std::u16string folder = u"\\Folder" + std::u16string(tag.begin(), tag.end());
    ASSERT_TRUE(CreateDirectory(folder.c_str(), nullptr));
    HANDLE file = CreateFile((folder + u"\\made.dat").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    ASSERT_TRUE(kernel::ReplaceHostFile(Host("replaced" + tag), Host("replaced" + tag + ".tmp"), "text"));
    std::string error;
    ASSERT_TRUE(kernel::MakePrivateFolder(Host("made" + tag + "/below"), error)) << error;
    EXPECT_EQ(ModeOf(Host("Folder" + tag)), 0700u);
    EXPECT_EQ(ModeOf(Host("Folder" + tag + "/made.dat")), 0600u);
    EXPECT_EQ(ModeOf(Host("replaced" + tag)), 0600u);
    EXPECT_EQ(ModeOf(Host("made" + tag)), 0700u);
    EXPECT_EQ(ModeOf(Host("made" + tag + "/below")), 0700u);
  }
}

// A folder left open is tightened, with what is below it; a file with a
// second name elsewhere is not touched (its mode is the other name's too).
TEST_F(PrivateFilesTest, AnOpenFolderIsTightenedButNoFileElsewhere) {
  MakeOutsideFolder();
  chmod((outside_ + "/secret.txt").c_str(), 0644);
  WriteHostFile("Open/file.dat", "x");
  chmod(Host("Open").c_str(), 0755);
  chmod(Host("Open/file.dat").c_str(), 0664);
  ASSERT_EQ(link((outside_ + "/secret.txt").c_str(), Host("Open/linked.dat").c_str()), 0);
  chmod(root_.c_str(), 0711);
  EXPECT_TRUE(kernel::TightenPrivateFolder(root_));
  EXPECT_EQ(ModeOf(root_), 0700u);
  EXPECT_EQ(ModeOf(Host("Open")), 0700u);
  EXPECT_EQ(ModeOf(Host("Open/file.dat")), 0600u);
  EXPECT_EQ(ModeOf(outside_ + "/secret.txt"), 0644u);
  EXPECT_FALSE(kernel::TightenPrivateFolder(root_)) << "nothing is left to tighten";
}

// A hive larger than the device ever writes is refused by its size before a
// byte is read, kept aside, and the device starts with a fresh registry; a
// change that would make the hive that large is not saved.
TEST_F(PrivateFilesTest, AHiveLargerThanAnyTheDeviceWritesIsRefusedUnread) {
  WriteHostFile(kernel::kRegistryHiveFile, "PELDA-REGISTRY-HIVE 1\n");
  truncate(Host(kernel::kRegistryHiveFile).c_str(), off_t{3} << 30);
  kernel::ResetForTests();
  testing::internal::CaptureStderr();
  std::string problem;
  EXPECT_EQ(kernel::RegistryHiveVerdict(problem), kernel::HiveRead::TooLarge);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("registry.hive.rejected"), std::string::npos) << report;
  struct stat st {};
  ASSERT_EQ(stat(Host(std::string(kernel::kRegistryHiveFile) + ".rejected").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, off_t{3} << 30);

  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::string saved = ReadHostFile(kernel::kRegistryHiveFile);
  const std::vector<BYTE> huge(kernel::kMaxHiveBytes / 2, 0xAB);
  EXPECT_EQ(RegSetValueEx(key, u"Huge", 0, REG_BINARY, huge.data(), static_cast<DWORD>(huge.size())),
            ERROR_WRITE_FAULT);
  RegCloseKey(key);
  EXPECT_EQ(ReadHostFile(kernel::kRegistryHiveFile), saved);
}

// A read error is not damage: the hive stays where it is, the registry
// starts empty, and no change is saved over the settings still on disk.
TEST_F(PrivateFilesTest, AnUnreadableHiveStaysAndIsNotSavedOver) {
  WriteHostFile(kernel::kRegistryHiveFile, "PELDA-REGISTRY-HIVE 1\nkey \"HKEY_CURRENT_USER\" \"Software\"\n");
  // The end-to-end tests inject I/O errors; here a missing permission
  // stands for one, which binds anyone but the superuser.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  std::string problem;
  chmod(Host(kernel::kRegistryHiveFile).c_str(), 0);
  kernel::ResetForTests();
  testing::internal::CaptureStderr();
  EXPECT_EQ(kernel::RegistryHiveVerdict(problem), kernel::HiveRead::ReadError);
  testing::internal::GetCapturedStderr();
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_WRITE_FAULT);
  RegCloseKey(key);
  chmod(Host(kernel::kRegistryHiveFile).c_str(), 0600);
  EXPECT_EQ(ReadHostFile(kernel::kRegistryHiveFile), "PELDA-REGISTRY-HIVE 1\nkey \"HKEY_CURRENT_USER\" \"Software\"\n");
  EXPECT_FALSE(HostExists(std::string(kernel::kRegistryHiveFile) + ".corrupt"));
}

// The data tool's reading commands only look: no file or folder is made,
// written, moved or removed, and a hive that is not one stays where it is.
TEST_F(PrivateFilesTest, AFolderOnlyLookedAtIsNotChanged) {
  WriteHostFile("kept.dat", "K");
  WriteHostFile(kernel::kRegistryHiveFile, "not a hive\n");
  WriteHostFile(std::string(kernel::kRegistryHiveFile) + ".tmp", "left by a crash");
  device::CurrentSettings().folderReadOnly = true;
  kernel::ResetForTests();
  std::string problem;
  EXPECT_EQ(kernel::RegistryHiveVerdict(problem), kernel::HiveRead::Malformed);
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_WRITE_FAULT);
  RegCloseKey(key);
  EXPECT_EQ(CreateFile(u"\\new.dat", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_WRITE_PROTECT);
  EXPECT_EQ(CreateFile(u"\\new.dat", GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateFile(u"\\kept.dat", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(DeleteFile(u"\\kept.dat"));
  EXPECT_FALSE(MoveFile(u"\\kept.dat", u"\\moved.dat"));
  EXPECT_FALSE(CreateDirectory(u"\\Folder", nullptr));
  HANDLE reading = CreateFile(u"\\kept.dat", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(reading, INVALID_HANDLE_VALUE);
  CloseHandle(reading);
  EXPECT_EQ(ReadHostFile(kernel::kRegistryHiveFile), "not a hive\n");
  EXPECT_EQ(ReadHostFile(std::string(kernel::kRegistryHiveFile) + ".tmp"), "left by a crash");
  EXPECT_EQ(ReadHostFile("kept.dat"), "K");
  EXPECT_FALSE(HostExists("new.dat"));
  EXPECT_FALSE(HostExists("Folder"));
  EXPECT_FALSE(HostExists(std::string(kernel::kRegistryHiveFile) + ".corrupt"));
}

}  // namespace
