// Files: dispositions, reading and writing, share modes, moves and deletes.
#include "kernel_test_support.h"

namespace {

using kernel_test::DeviceFolderTest;

// These tests drive the file calls through device paths such as \data.bin and check the outcome on
// the host, in the temporary folder that the base fixture makes fresh for the test. Open narrows
// CreateFile to the four arguments that matter here; its result is either a handle the test must
// close or INVALID_HANDLE_VALUE, with the reason in GetLastError. Because the last error is shared
// state that later calls may overwrite, it is read straight after the call under test. Host
// helpers plant files behind the API's back and read them again, so a mistake in the API's own
// reading cannot hide one in its writing.
class FileTest : public DeviceFolderTest {
 protected:
  HANDLE Open(LPCWSTR path, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING) {
    return CreateFile(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
};

// Follows one three-byte file through its life: written and closed, compared on the host, then
// reopened for reading and walked with the file pointer. The later numbers depend on the pointer
// left by the step before.
TEST_F(FileTest, WritesReadsAndSizesAFile) {
  HANDLE file = Open(u"\\data.bin", GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const BYTE bytes[] = {0x2A, 0x5E, 0x01};
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, bytes, sizeof bytes, &written, nullptr));
  EXPECT_EQ(written, 3u);
  EXPECT_TRUE(FlushFileBuffers(file));
  ASSERT_TRUE(CloseHandle(file));
  // The explicit length of 3 makes this an exact byte comparison, not one that depends on a
  // terminator.
  EXPECT_EQ(ReadHostFile("data.bin"), std::string("\x2A\x5E\x01", 3));

  // The name was created in lower case, so this open succeeds only if lookup ignores case, even
  // where the host file system does not.
  file = Open(u"\\DATA.BIN", GENERIC_READ, 0);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(file, nullptr), 3u);
  // The buffer is larger than the file on purpose: a request for 8 bytes must report the 3 that
  // exist and still count as success.
  BYTE in[8] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(file, in, sizeof in, &read, nullptr));
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(in[1], 0x5E);
  // At the end: success with nothing read.
  ASSERT_TRUE(ReadFile(file, in, sizeof in, &read, nullptr));
  EXPECT_EQ(read, 0u);
  // Offset 1 from the start is the second byte, so the one-byte read that follows must give 0x5E
  // and leave the pointer at 2.
  EXPECT_EQ(SetFilePointer(file, 1, nullptr, FILE_BEGIN), 1u);
  ASSERT_TRUE(ReadFile(file, in, 1, &read, nullptr));
  EXPECT_EQ(in[0], 0x5E);
  // One back from the end of a 3-byte file is 3 - 1 = 2.
  EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_END), 2u);
  // From position 2, moving by -5 would land at -3. A position before the start is refused rather
  // than clamped to 0.
  EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  // Read access only: no writing, no flushing.
  EXPECT_FALSE(WriteFile(file, bytes, 1, &written, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // Flushing counts as a write operation, so a handle with GENERIC_READ alone is refused although
  // nothing is pending.
  EXPECT_FALSE(FlushFileBuffers(file));
  CloseHandle(file);
}

TEST_F(FileTest, DispositionsCreateOpenAndTruncateAsThePlatformDoes) {
  // One row pairs a disposition with whether the file exists beforehand; the remaining fields are
  // what must be seen afterwards.
  struct Case {
    DWORD disposition;
    bool fileExists;
    bool succeeds;
    DWORD lastError;
    const char* contentAfter;   // nullptr: no file
  };
  // Five dispositions, each with and without an existing file. CREATE_ALWAYS and OPEN_ALWAYS
  // succeed on an existing file and still set ERROR_ALREADY_EXISTS, which is how a caller learns
  // that the file was there; only the first of them empties it.
  const Case cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << " exists " << c.fileExists);
    // The rows share one file name, so what the row before left behind has to go first. Removing a
    // file that is not there is no error.
    std::filesystem::remove(Host("f.txt"));
    if (c.fileExists) WriteHostFile("f.txt", "old");
    // A value that no row expects. It shows that a successful open sets the last error itself, to
    // ERROR_SUCCESS or ERROR_ALREADY_EXISTS, instead of leaving the old value.
    SetLastError(12345);
    HANDLE file = Open(u"\\f.txt", GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.succeeds);
    EXPECT_EQ(GetLastError(), c.lastError);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    // ReadHostFile gives an empty string for a missing file as well, so absence needs its own
    // check.
    if (c.contentAfter == nullptr) {
      EXPECT_FALSE(HostExists("f.txt"));
    } else {
      EXPECT_EQ(ReadHostFile("f.txt"), c.contentAfter);
    }
  }
}

TEST_F(FileTest, RefusesFoldersMissingParentsAndBadArguments) {
  std::filesystem::create_directories(Host("Folder"));
  // Opening a folder as a file is reported as denied access, not as a missing file.
  EXPECT_EQ(Open(u"\\Folder", GENERIC_READ, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // CREATE_ALWAYS may create the file but not the folder above it. The missing parent gives
  // ERROR_PATH_NOT_FOUND, distinct from ERROR_FILE_NOT_FOUND for a missing last component.
  EXPECT_EQ(Open(u"\\No\\f.txt", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // The dispositions run from 1 to 5, so 9 is not one of them.
  EXPECT_EQ(Open(u"\\f.txt", GENERIC_WRITE, 0, 9), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(Open(nullptr, GENERIC_READ, 0), INVALID_HANDLE_VALUE);
}

TEST_F(FileTest, ShareModesAreCheckedBothWays) {
  struct Case {
    DWORD firstAccess, firstShare, secondAccess, secondShare;
    bool secondOpens;
  };
  const DWORD R = GENERIC_READ, W = GENERIC_WRITE, SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
  // Two opens are compatible only if the access of each is covered by the share mode of the other.
  // For {W, SR, R, SR} the first allows the second to read, but the second does not allow writing
  // while the first holds write access, so it fails; adding SW to the second share cures it.
  const Case cases[] = {
      {R, 0, R, 0, false},            // exclusive means exclusive, also for readers
      {R, 0, R, SR, false},
      {R, SR, R, SR, true},
      {R, SR, W, SR | SW, false},     // first does not share writing
      {R, SR | SW, W, SR, true},
      {W, SR, R, SR, false},          // second does not let the first write
      {W, SR, R, SR | SW, true},
      {R | W, SR | SW, R | W, SR | SW, true},
      {0, 0, R, SR | SW, true},       // a query-only open takes nothing
      {R, SR, 0, 0, true},
  };
  WriteHostFile("shared.dat", "x");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    HANDLE first = Open(u"\\shared.dat", c.firstAccess, c.firstShare);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    // The second open spells the name in capitals: sharing has to be tracked for the file, not for
    // the spelling of its path.
    HANDLE second = Open(u"\\SHARED.DAT", c.secondAccess, c.secondShare);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens);
    if (second == INVALID_HANDLE_VALUE) {
      EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    } else {
      CloseHandle(second);
    }
    // The first handle must go before the next row, or its share mode would still count there.
    CloseHandle(first);
  }
}

TEST_F(FileTest, ASharingViolationDoesNotTruncateTheFile) {
  WriteHostFile("MCDates.dat", "keep");
  HANDLE reader = Open(u"\\MCDates.dat", GENERIC_READ, 0);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // CREATE_ALWAYS empties an existing file, so the share check has to come before any truncation.
  // In the other order this call would fail and still destroy the contents.
  EXPECT_EQ(Open(u"\\MCDates.dat", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(ReadHostFile("MCDates.dat"), "keep");
  CloseHandle(reader);
  // The same open works once the reader is closed, which shows that the handle alone stood in the
  // way.
  HANDLE writer = Open(u"\\MCDates.dat", GENERIC_WRITE, 0, CREATE_ALWAYS);
  EXPECT_NE(writer, INVALID_HANDLE_VALUE);
  CloseHandle(writer);
}

TEST_F(FileTest, ClosedAndForeignHandlesAreRefused) {
  HANDLE file = Open(u"\\f.txt", GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(CloseHandle(file));
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  DWORD n = 0;
  EXPECT_FALSE(WriteFile(file, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // The slot is reused by the next open, but the old handle stays dead.
  HANDLE again = Open(u"\\f.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
  ASSERT_NE(again, INVALID_HANDLE_VALUE);
  // If a new handle could equal a closed one, a stale copy would silently act on the newer file.
  EXPECT_NE(again, file);
  EXPECT_FALSE(WriteFile(file, "x", 1, &n, nullptr));
  EXPECT_EQ(GetFileSize(nullptr, nullptr), INVALID_FILE_SIZE);
  EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, &n, 1, &n, nullptr));
  // An event is a live handle of another kind, so file calls must check what a handle refers to
  // and not only that it is open.
  HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  EXPECT_FALSE(WriteFile(event, "x", 1, &n, nullptr));   // not a file
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  CloseHandle(event);
  CloseHandle(again);
}

TEST_F(FileTest, MoveFileRefusesAnExistingTargetAndMoveFileExReplacesIt) {
  WriteHostFile("a.dat", "A");
  WriteHostFile("b.dat", "B");
  // The target differs in case from b.dat on the host, so the clash is found only by a lookup that
  // ignores case.
  EXPECT_FALSE(MoveFile(u"\\a.dat", u"\\B.DAT"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(ReadHostFile("b.dat"), "B");
  EXPECT_TRUE(MoveFileEx(u"\\a.dat", u"\\b.dat", MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(HostExists("a.dat"));
  EXPECT_EQ(ReadHostFile("b.dat"), "A");
  EXPECT_FALSE(MoveFile(u"\\missing.dat", u"\\c.dat"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(MoveFile(u"\\b.dat", u"\\No\\c.dat"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // Leaves a mixed-case name on the host for the rename below.
  EXPECT_TRUE(MoveFile(u"\\b.dat", u"\\MCDates.dat"));
  EXPECT_EQ(ReadHostFile("MCDates.dat"), "A");
  // A change of case only is a rename, not a clash with itself.
  EXPECT_TRUE(MoveFile(u"\\mcdates.dat", u"\\MCDATES.DAT"));
  // Both checks together show that the host name itself changed its case, which a case-sensitive
  // host file system can tell apart.
  EXPECT_TRUE(HostExists("MCDATES.DAT"));
  EXPECT_FALSE(HostExists("MCDates.dat"));
}

// A read-only file is never replaced by a move, whoever runs the device:
// the file, its contents and its mode stay as they were.
TEST_F(FileTest, MoveFileExRefusesToReplaceAReadOnlyFile) {
  WriteHostFile("new.dat", "N");
  WriteHostFile("kept.dat", "K");
  const std::filesystem::path kept = Host("kept.dat");
  // This call replaces the whole mode, so no write bit remains; that is what the device reports as
  // FILE_ATTRIBUTE_READONLY.
  std::filesystem::permissions(kept, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  EXPECT_EQ(GetFileAttributes(u"\\kept.dat"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(MoveFileEx(u"\\new.dat", u"\\kept.dat", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(ReadHostFile("kept.dat"), "K");
  EXPECT_EQ(ReadHostFile("new.dat"), "N");
  // Masking with perms::all compares only the read, write and execute bits of the mode.
  EXPECT_EQ(std::filesystem::status(kept).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  // Moving the read-only file itself to a free name is allowed.
  EXPECT_TRUE(MoveFile(u"\\kept.dat", u"\\moved.dat"));
}

TEST_F(FileTest, OpenFilesCannotBeMovedReplacedOrDeleted) {
  WriteHostFile("open.dat", "O");
  WriteHostFile("other.dat", "X");
  // The most generous sharing of reads and writes is chosen to show that it still does not permit
  // a move, a replacement or a deletion.
  HANDLE file = Open(u"\\open.dat", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(DeleteFile(u"\\open.dat"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(MoveFile(u"\\open.dat", u"\\moved.dat"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  // Here the open file is the target, not the source; replacing it would pull it from under its
  // reader.
  EXPECT_FALSE(MoveFileEx(u"\\other.dat", u"\\open.dat", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  CloseHandle(file);
  EXPECT_TRUE(DeleteFile(u"\\OPEN.DAT"));
  EXPECT_FALSE(DeleteFile(u"\\open.dat"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileTest, FoldersAndAttributes) {
  EXPECT_TRUE(CreateDirectory(u"\\Program Files", nullptr));
  EXPECT_FALSE(CreateDirectory(u"\\program files", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Only the last component is created, so a missing parent \a is an error and not made along the
  // way.
  EXPECT_FALSE(CreateDirectory(u"\\a\\b", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(CreateDirectory(u"\\Program Files\\Pelda", nullptr));
  // Planted from the host side, this empty file also makes the folder non-empty for the
  // RemoveDirectory check below.
  WriteHostFile("Program Files/Pelda/Pelda.exe", "");
  EXPECT_EQ(GetFileAttributes(u"\\PROGRAM FILES\\pelda"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes(u"\\Program Files\\Pelda\\pelda.exe"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributes(u"\\"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes(u"\\nothing"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // DeleteFile is for files; a folder is refused and needs RemoveDirectory.
  EXPECT_FALSE(DeleteFile(u"\\Program Files"));
  EXPECT_FALSE(RemoveDirectory(u"\\Program Files\\Pelda"));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  EXPECT_FALSE(RemoveDirectory(u"\\"));
}

}  // namespace
