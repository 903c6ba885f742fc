/*
 * Tests how device paths are put together. The first tests call JoinDevicePath directly, for the
 * backslash between folder and name and for the size limit. The fixture tests go through
 * PathBesideProgram and ProgramFolder, whose results depend on the path of the process the kernel
 * currently has on top.
 */
#include "model/program_path.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/services.h"
#include "tests/model/device_fixture.h"
#include "tests/model/message_sink.h"

namespace {

TEST(JoinDevicePath, ExactlyOneBackslashBetweenFolderAndName) {
  struct Case {
    const char16_t* folder;
    const char16_t* name;
    const char16_t* joined;
  };
  // An empty folder adds no backslash, so the name comes back as given, with or without its own.
  for (Case c : {Case{u"\\Program Files\\Pelda", u"MCDates.dat", u"\\Program Files\\Pelda\\MCDates.dat"},
                 Case{u"\\Program Files\\Pelda\\", u"MCDates.dat", u"\\Program Files\\Pelda\\MCDates.dat"},
                 Case{u"\\Program Files\\Pelda", u"\\MCDates.dat", u"\\Program Files\\Pelda\\MCDates.dat"},
                 Case{u"\\Program Files\\Pelda\\", u"\\MCDates.dat", u"\\Program Files\\Pelda\\MCDates.dat"},
                 Case{u"", u"MCDates.dat", u"MCDates.dat"}, Case{u"", u"\\MCDates.dat", u"\\MCDates.dat"},
                 Case{u"\\", u"MCDates.dat", u"\\MCDates.dat"}}) {
    WCHAR out[MAX_PATH];
    ASSERT_TRUE(JoinDevicePath(c.folder, c.name, out, MAX_PATH));
    EXPECT_EQ(std::u16string(out), std::u16string(c.joined));
  }
}

TEST(JoinDevicePath, APathThatDoesNotFitIsNotFormed) {
  // folder + "\" + name + terminator: 247 + 1 + 11 + 1 = 260 fits, one more does not.
  const std::u16string fits(247, u'a');
  const std::u16string tooLong(248, u'a');
  WCHAR out[MAX_PATH];
  EXPECT_TRUE(JoinDevicePath(fits.c_str(), u"MCDates.dat", out, MAX_PATH));
  EXPECT_EQ(std::u16string(out).size(), 259u);
  // A nonzero first character is put in beforehand, so the zero checked below must have been
  // written by the refused call.
  out[0] = u'x';
  EXPECT_FALSE(JoinDevicePath(tooLong.c_str(), u"MCDates.dat", out, MAX_PATH));
  EXPECT_EQ(out[0], 0) << "a refused path leaves nothing a caller could use by mistake";
  // The size counts the terminator: 2 + 1 + 2 + 1 = 6 characters, so 5 is refused and 6 is just
  // enough.
  EXPECT_FALSE(JoinDevicePath(u"\\a", u"bc", out, 5));
  EXPECT_TRUE(JoinDevicePath(u"\\a", u"bc", out, 6));
}

class PathBesideProgramTest : public DeviceTest {};

TEST_F(PathBesideProgramTest, JoinsTheRunningProgramsFolder) {
  WCHAR path[MAX_PATH];
  ASSERT_TRUE(PathBesideProgram(u"MCDates.dat", path));
  EXPECT_EQ(std::u16string(path), u"\\Program Files\\Pelda\\MCDates.dat");
  WCHAR folder[MAX_PATH];
  ASSERT_TRUE(ProgramFolder(folder));
  EXPECT_EQ(std::u16string(folder), u"\\Program Files\\Pelda");
}

// The current process is popped before one in the root is pushed. The result has no leading
// backslash, like the join with an empty folder; joining with "\" would give "\MCDates.dat".
TEST_F(PathBesideProgramTest, AProgramInTheRootGivesTheNameAlone) {
  kernel::PopProcess();
  kernel::PushProcessForTests(u"\\Pelda.exe");
  WCHAR path[MAX_PATH];
  ASSERT_TRUE(PathBesideProgram(u"MCDates.dat", path));
  EXPECT_EQ(std::u16string(path), u"MCDates.dat");
}

}  // namespace
