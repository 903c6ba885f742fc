// Device paths stay inside the device folder however they are written, and
// match existing names without regard to case.
#include <unistd.h>

#include "kernel_test_support.h"
#include "platform/kernel/device_path.h"
#include "platform/kernel/services.h"

namespace {

using kernel_test::DeviceFolderTest;

// Sets up a device folder with one known file and a second folder outside it, then checks how
// device paths become host paths. DevicePathToHost is judged by the string it gives or by its
// refusal, ResolveDevicePath by the details it fills in, such as whether the name is a link or its
// parent exists. The link test also opens files, to show that CreateFile keeps to the same limits.
class DevicePathTest : public DeviceFolderTest {
 protected:
  void SetUp() override {
    // Comes first, because the file below is written into the folder that the base class prepares.
    DeviceFolderTest::SetUp();
    WriteHostFile("Program Files/Pelda/MCDates.dat", "ab");
    MakeOutsideFolder();
  }
};

struct PathCase {
  const char16_t* devicePath;
  const char* expectedRelative;   // nullptr: refused
};

TEST_F(DevicePathTest, MapsEveryWrittenFormInsideTheFolderOrRefusesIt) {
  // ".." is fine as long as it stays below the root: "Pelda\\..\\Pelda" is accepted, while one
  // ".." more than there are folders before it is refused and not cut off at the root. The last
  // three cases hold characters that a name may not contain.
  const PathCase cases[] = {
      {u"\\Program Files\\Pelda\\MCDates.dat", "Program Files/Pelda/MCDates.dat"},
      {u"\\PROGRAM FILES\\pelda\\mcdates.DAT", "Program Files/Pelda/MCDates.dat"},   // real case found
      {u"Program Files\\Pelda\\MCDates.dat", "Program Files/Pelda/MCDates.dat"},      // no leading backslash
      {u"/Program Files/Pelda/MCDates.dat", "Program Files/Pelda/MCDates.dat"},       // forward slashes
      {u"\\\\Program Files\\\\.\\Pelda\\MCDates.dat", "Program Files/Pelda/MCDates.dat"},
      {u"\\Program Files\\Pelda\\..\\Pelda\\MCDates.dat", "Program Files/Pelda/MCDates.dat"},
      {u"\\Program Files\\Pelda\\New.DAT", "Program Files/Pelda/New.DAT"},           // new name keeps its case
      {u"\\", ""},
      {u"\\..", nullptr},
      {u"\\..\\etc\\passwd", nullptr},
      {u"\\Program Files\\..\\..\\etc", nullptr},
      {u"..\\..\\..\\..\\..\\..\\etc\\passwd", nullptr},
      {u"/etc/passwd", "etc/passwd"},   // a host path is just a device path
      {u"\\a<b", nullptr},
      {u"\\a\x0001", nullptr},
      {u"\\con:x", nullptr},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    std::string host;
    bool ok = kernel::DevicePathToHost(c.devicePath, host);
    // Has to be handled before expectedRelative is dereferenced below.
    if (c.expectedRelative == nullptr) {
      EXPECT_FALSE(ok);
      continue;
    }
    ASSERT_TRUE(ok);
    // The result has its links resolved, so the root must be made canonical too, or the two could
    // differ when the test folder itself is reached through a link.
    std::string real = std::filesystem::canonical(root_).string();
    // An empty string means the device folder itself, which comes back without a trailing slash.
    std::string expected = *c.expectedRelative == 0 ? real : real + "/" + c.expectedRelative;
    EXPECT_EQ(host, expected);
  }
}

TEST_F(DevicePathTest, RefusesSymlinksLeadingOutsideButFollowsFoldersInside) {
  ASSERT_EQ(symlink(outside_.c_str(), Host("out").c_str()), 0);
  ASSERT_EQ(symlink((outside_ + "/secret.txt").c_str(), Host("secret.lnk").c_str()), 0);
  // The target does not exist, so following this link while writing would create a file outside.
  ASSERT_EQ(symlink((outside_ + "/missing").c_str(), Host("dangling.lnk").c_str()), 0);
  ASSERT_EQ(symlink(Host("Program Files/Pelda").c_str(), Host("pelda").c_str()), 0);
  std::string host;
  EXPECT_FALSE(kernel::DevicePathToHost(u"\\out\\secret.txt", host));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // The folder link is also found by a name in another case, and must be refused in the same way.
  EXPECT_FALSE(kernel::DevicePathToHost(u"\\OUT\\secret.txt", host));
  // A link named last is the link itself, never its target.
  kernel::ResolvedPath link;
  ASSERT_TRUE(kernel::ResolveDevicePath(u"\\secret.lnk", link));
  EXPECT_TRUE(link.isLink);
  EXPECT_EQ(link.host, std::filesystem::canonical(root_).string() + "/secret.lnk");
  ASSERT_TRUE(kernel::ResolveDevicePath(u"\\dangling.lnk", link));
  EXPECT_TRUE(link.isLink);
  EXPECT_EQ(CreateFile(u"\\secret.lnk", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  // CREATE_ALWAYS would make the missing target if the link were followed; the next check shows
  // that nothing appeared outside.
  EXPECT_EQ(CreateFile(u"\\dangling.lnk", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(std::filesystem::exists(outside_ + "/missing"));
  // This link stays inside the device folder, so it is followed, and the result names the real
  // file and not the link.
  ASSERT_TRUE(kernel::DevicePathToHost(u"\\pelda\\mcdates.dat", host));
  EXPECT_EQ(host, std::filesystem::canonical(Host("Program Files/Pelda/MCDates.dat")).string());
}

TEST_F(DevicePathTest, ReportsMissingFoldersAndTheCanonicalDeviceName) {
  kernel::ResolvedPath path;
  ASSERT_TRUE(kernel::ResolveDevicePath(u"\\program files\\PELDA\\mcdates.dat", path));
  EXPECT_TRUE(path.exists);
  EXPECT_EQ(path.device, u"\\Program Files\\Pelda\\MCDates.dat");
  // A missing folder is no failure of the call: it succeeds, and the flags tell what is not there.
  ASSERT_TRUE(kernel::ResolveDevicePath(u"\\Nowhere\\file.txt", path));
  EXPECT_FALSE(path.exists);
  EXPECT_FALSE(path.parentExists);
  // A file used as a folder has nothing below it.
  ASSERT_TRUE(kernel::ResolveDevicePath(u"\\Program Files\\Pelda\\MCDates.dat\\x", path));
  EXPECT_FALSE(path.parentExists);
}

TEST_F(DevicePathTest, FailsWithoutADeviceFolder) {
  device::CurrentSettings().deviceFolder.clear();
  std::string host;
  // The path is well formed, so the refusal comes from the cleared folder setting.
  EXPECT_FALSE(kernel::DevicePathToHost(u"\\x", host));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace
