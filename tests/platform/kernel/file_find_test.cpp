// FindFirstFile / FindNextFile: patterns, folders, the end of a search.
#include <algorithm>
#include <set>

#include "kernel_test_support.h"

namespace {

using kernel_test::DeviceFolderTest;

// Fills a folder with files of five bytes and one subfolder, then searches it with different
// patterns. Find runs a whole search and returns the names as a set, so the order in which they
// are found does not matter. It gives an empty set for any search that cannot start, so the test
// of the record and the error codes calls the functions directly.
class FileFindTest : public DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    for (const char* name : {"MCDates.dat", "old.DAT", "notes.txt", "a.dat.bak", "noext", "x.d"}) {
      WriteHostFile(std::string("Pelda/") + name, "12345");
    }
    // A folder with a file-like name, to show that patterns find folders as well as files.
    std::filesystem::create_directories(Host("Pelda/Sub.dat"));
  }

  std::set<std::u16string> Find(LPCWSTR pattern) {
    std::set<std::u16string> names;
    WIN32_FIND_DATA data;
    HANDLE search = FindFirstFile(pattern, &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    // FindFirstFile has already filled in the first match, so it is stored before FindNextFile is
    // asked for another.
    do {
      names.insert(data.cFileName);
    } while (FindNextFile(search, &data));
    // Read before FindClose, which could change the last error.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    return names;
  }
};

TEST_F(FileFindTest, PatternsMatchWithoutRegardToCase) {
  struct Case {
    const char16_t* pattern;
    std::set<std::u16string> names;
  };
  const Case cases[] = {
      {u"\\Pelda\\*.dat", {u"MCDates.dat", u"old.DAT", u"Sub.dat"}},
      {u"\\pelda\\*.DAT", {u"MCDates.dat", u"old.DAT", u"Sub.dat"}},
      {u"\\Pelda\\*", {u"MCDates.dat", u"old.DAT", u"notes.txt", u"a.dat.bak", u"noext", u"x.d", u"Sub.dat"}},
      {u"\\Pelda\\*.*", {u"MCDates.dat", u"old.DAT", u"notes.txt", u"a.dat.bak", u"noext", u"x.d", u"Sub.dat"}},
      {u"\\Pelda\\???.dat", {u"old.DAT", u"Sub.dat"}},
      {u"\\Pelda\\*.d", {u"x.d"}},
      {u"\\Pelda\\mcdates.dat", {u"MCDates.dat"}},
      {u"\\Pelda\\*s*", {u"MCDates.dat", u"notes.txt", u"Sub.dat"}},
      {u"\\Pelda\\*a*a*", {u"MCDates.dat", u"a.dat.bak"}},
      {u"\\Pelda\\*.exe", {}},
      {u"\\Nowhere\\*.dat", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(Find(c.pattern), c.names);
  }
}

TEST_F(FileFindTest, FillsTheRecordAndReportsTheEmptySearch) {
  WIN32_FIND_DATA data;
  HANDLE search = FindFirstFile(u"\\Pelda\\MCDATES.DAT", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(std::u16string(data.cFileName), u"MCDates.dat");
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
  // A pattern without wildcards has a single match, so the search ends at once.
  EXPECT_FALSE(FindNextFile(search, &data));
  FindClose(search);
  EXPECT_EQ(FindFirstFile(u"\\Pelda\\*.exe", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFile(u"\\Nowhere\\*", &data), INVALID_HANDLE_VALUE);
  // The folder itself is missing here, whereas above it exists and only lacks a match; the two
  // give different errors.
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  search = FindFirstFile(u"\\Pelda\\Sub.dat", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(search);
}

TEST_F(FileFindTest, SearchesTheRootAndNeverLeavesIt) {
  EXPECT_EQ(Find(u"*"), std::set<std::u16string>{u"Pelda"});
  // The path climbs above the device folder, so the search does not start and the set stays empty.
  EXPECT_EQ(Find(u"\\..\\*"), std::set<std::u16string>{});
}

}  // namespace
