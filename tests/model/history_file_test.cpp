/*
 * Checks the life of the data file: loading it, adopting another .dat file in its place, saving
 * over it, and the plug-in's stricter reload. Each test plants files through the host's file
 * system, calls the code with the device path, and then looks at the host folder, the history, the
 * statistics and the recorded messages. The load's status matters beyond the load, because the
 * save takes it and refuses to replace a file whose dates may still be readable later. Saving goes
 * through a temporary file, so a failure must leave the old file whole and no temporary file of
 * its own.
 */
#include "model/history_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/services.h"
#include "tests/model/device_fixture.h"
#include "tests/model/message_sink.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

// Where the fixture's program runs from; the code finds the file beside the program, and the tests
// expect this same path in the messages.
constexpr const char16_t* DataPath = u"\\Program Files\\Pelda\\MCDates.dat";

// Two bytes per day, low byte first: 38000 is 0x9470 and becomes 0x70, 0x94. Values outside the
// valid days are encoded too, which the rejection cases need.
Bytes EntryBytes(std::initializer_list<int> days) {
  Bytes bytes;
  for (int d : days) {
    bytes.push_back(static_cast<BYTE>(d & 0xFF));
    bytes.push_back(static_cast<BYTE>((d >> 8) & 0xFF));
  }
  return bytes;
}

// A plain vector compares in one step and prints its values when a check fails.
std::vector<int> Entries(const CycleHistory& h) {
  std::vector<int> out;
  for (int i = 0; i < h.GetSize(); ++i) out.push_back(h[i]);
  return out;
}

CycleHistory HistoryOf(std::initializer_list<int> days) {
  CycleHistory h;
  for (int d : days) h.Add(static_cast<DayNumber>(d));
  return h;
}

// Every file below a host folder, as relative paths.
std::set<std::string> FilesBelow(const fs::path& root) {
  std::set<std::string> files;
  // The walk lists folders as well as files and does not follow links to folders, so a renamed or
  // added folder also shows in a comparison.
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    files.insert(fs::relative(entry.path(), root).string());
  }
  return files;
}

// Adds host-side access to the program folder. Setting up and inspecting files this way keeps the
// code under test from vouching for itself.
class HistoryFileTest : public DeviceTest {
 protected:
  fs::path Host(const std::string& name) const { return ProgramHostFolder() / name; }

  // Truncates first, so no bytes of a longer earlier file remain behind the new ones.
  void WriteHostFile(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(Host(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::optional<Bytes> ReadHostFile(const std::string& name) const {
    std::ifstream in(Host(name), std::ios::binary);
    // nullopt means there is no readable file, which the tests must tell from a file of zero
    // bytes. A folder is ruled out explicitly because a host may let a stream open one.
    if (!in || fs::is_directory(Host(name))) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  CycleHistory history;
  CycleStats stats{1, 2, 3};   // what start-up would hold, so "unchanged" is visible
};

// ---------------------------------------------------------------------------
// Loading

TEST_F(HistoryFileTest, MissingFileIsAnEmptyHistoryWithoutAMessage) {
  // An old entry, to show that the load empties the history even when it finds no file.
  history.Add(5);
  EXPECT_EQ(LoadCycleHistory(history, stats), HistoryFileStatus::NotOpened);
  EXPECT_EQ(history.GetSize(), 0);
  EXPECT_EQ(history.GetGrowBy(), HistoryGrowBy);
  // Statistics are left alone by a load that fails, while the history is not; the caller cannot
  // take the pair as matching after such a load.
  EXPECT_EQ(stats, (CycleStats{1, 2, 3}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(HistoryFileTest, AnotherDatFileBecomesTheDataFile) {
  // Bait for the search: a name with .dat in the middle, the temporary name and a folder, none of
  // which may be taken instead of Backup.DAT.
  WriteHostFile("MCDates.dat.rejected", EntryBytes({1}));
  WriteHostFile("MCDates.tmp", EntryBytes({2}));
  fs::create_directory(Host("folder.dat"));
  // The upper-case extension shows that the match ignores case.
  WriteHostFile("Backup.DAT", EntryBytes({38000, 38028}));
  EXPECT_EQ(LoadCycleHistory(history, stats), HistoryFileStatus::Loaded);
  EXPECT_EQ(Entries(history), (std::vector<int>{38000, 38028}));
  EXPECT_EQ(stats, (CycleStats{28, 28, 28}));
  EXPECT_FALSE(fs::exists(Host("Backup.DAT")));
  EXPECT_EQ(ReadHostFile("MCDates.dat"), EntryBytes({38000, 38028}));
  // Names that merely contain ".dat", and folders, are left alone; the
  // save's temporary file, left by a crash, is removed.
  EXPECT_TRUE(fs::exists(Host("MCDates.dat.rejected")));
  EXPECT_FALSE(fs::exists(Host("MCDates.tmp")));
  EXPECT_TRUE(fs::is_directory(Host("folder.dat")));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(HistoryFileTest, NoOtherFileIsAdoptedWhenOnlyNearNamesExist) {
  WriteHostFile("MCDates.dat.rejected", EntryBytes({38000}));
  // An extension that begins with .dat but goes on, so a prefix match would wrongly take it.
  WriteHostFile("notes.data", EntryBytes({38000}));
  EXPECT_EQ(LoadCycleHistory(history, stats), HistoryFileStatus::NotOpened);
  EXPECT_FALSE(fs::exists(Host("MCDates.dat")));
}

TEST_F(HistoryFileTest, FileContentsLoadAsTheRulesSay) {
  struct Case {
    const char* what;
    Bytes file;
    HistoryFileStatus status;
    std::vector<int> entries;
    CycleStats stats;
    std::vector<int> messages;
  };
  // An entry is accepted from 24107 to 46386, both included, and one outside this range empties
  // the whole history rather than being skipped. The statistics then keep their old values and
  // message 141 appears. A file with no whole entry is still a successful load, with statistics of
  // zero.
  const Case cases[] = {
      {"empty file", {}, HistoryFileStatus::Loaded, {}, {0, 0, 0}, {}},
      {"a single byte", {0x50}, HistoryFileStatus::Loaded, {}, {0, 0, 0}, {}},
      {"odd size: the last byte is ignored", {0x70, 0x94, 0x99}, HistoryFileStatus::Loaded, {38000}, {0, 0, 0}, {}},
      {"lowest accepted entry", EntryBytes({24107}), HistoryFileStatus::Loaded, {24107}, {0, 0, 0}, {}},
      {"highest accepted entry", EntryBytes({46386}), HistoryFileStatus::Loaded, {46386}, {0, 0, 0}, {}},
      {"one below the range", EntryBytes({24106}), HistoryFileStatus::InvalidEntry, {}, {1, 2, 3}, {141}},
      {"one above the range", EntryBytes({46387}), HistoryFileStatus::InvalidEntry, {}, {1, 2, 3}, {141}},
      {"a bad entry anywhere rejects the file", EntryBytes({38000, 38028, 24106, 38056}),
       HistoryFileStatus::InvalidEntry, {}, {1, 2, 3}, {141}},
      {"zero entry", EntryBytes({38000, 0}), HistoryFileStatus::InvalidEntry, {}, {1, 2, 3}, {141}},
      {"unordered and repeated entries are sorted and made unique",
       EntryBytes({38060, 38000, 38030, 38000, 38060}), HistoryFileStatus::Loaded, {38000, 38030, 38060},
       {30, 30, 30}, {}},
  };
  for (const Case& c : cases) {
    ClearMessages();
    // Reset for each case so that "unchanged" is visible. The history is left as the previous case
    // had it, so a load that failed to empty it would be caught.
    stats = CycleStats{1, 2, 3};
    WriteHostFile("MCDates.dat", c.file);
    EXPECT_EQ(LoadCycleHistory(history, stats), c.status) << c.what;
    EXPECT_EQ(Entries(history), c.entries) << c.what;
    EXPECT_EQ(history.GetGrowBy(), HistoryGrowBy) << c.what;
    EXPECT_EQ(stats, c.stats) << c.what;
    // Collected as a list, so a missing message, a wrong one and a second one all fail the same
    // comparison.
    std::vector<int> ids;
    for (const RecordedMessage& m : Messages()) {
      ids.push_back(m.id);
      EXPECT_EQ(m.flags, 0u);
      EXPECT_EQ(m.path, std::u16string(DataPath)) << c.what;
    }
    EXPECT_EQ(ids, c.messages) << c.what;
    EXPECT_EQ(ReadHostFile("MCDates.dat"), c.file) << c.what << ": loading never changes the file";
  }
}

// A file that is there but cannot be read (here held open by another
// reader; no permission and I/O errors take the same way) is not an empty
// history: message 140 says nothing could be read, and the next save is
// refused with message 135, leaving the file as it was. Its dates are
// still on disk.
TEST_F(HistoryFileTest, AFileThatCannotBeReadIsReportedAndNotReplaced) {
  WriteHostFile("MCDates.dat", EntryBytes({38000, 38028}));
  // Share mode 0 admits no other open while this handle lives, so the load below finds the file
  // but cannot open it.
  HANDLE other = CreateFile(DataPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  const HistoryFileStatus loaded = LoadCycleHistory(history, stats);
  // Closed before any check, and before the save: from here on the file could be read and
  // replaced, so the refusal below comes from the status passed in and not from a sharing
  // conflict.
  CloseHandle(other);
  EXPECT_EQ(loaded, HistoryFileStatus::Unreadable);
  EXPECT_EQ(history.GetSize(), 0);
  EXPECT_EQ(stats, (CycleStats{1, 2, 3}));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].id, 140);
  EXPECT_EQ(Messages()[0].path, std::u16string(DataPath));
  EXPECT_EQ(Messages()[0].numbers, (std::vector<long long>{0})) << "no byte was read";

  ClearMessages();
  // Gives the save something to write; if it went through, the two dates on disk would be lost for
  // this one.
  history.Add(39000);
  EXPECT_FALSE(SaveCycleHistory(history, stats, loaded));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].id, 135);
  EXPECT_EQ(ReadHostFile("MCDates.dat"), EntryBytes({38000, 38028}));
  EXPECT_FALSE(fs::exists(Host("MCDates.tmp")));

  // Which loads leave a file that a save may replace.
  const struct {
    // Replacing is allowed where there was no file, where it was loaded whole, or where its
    // contents were judged invalid. It is refused where the load could not get at everything,
    // since the file may hold good dates that the history in memory lacks.
    HistoryFileStatus status;
    bool mayReplace;
  } cases[] = {{HistoryFileStatus::Loaded, true},        {HistoryFileStatus::NotOpened, true},
               {HistoryFileStatus::NoPath, true},        {HistoryFileStatus::InvalidEntry, true},
               {HistoryFileStatus::TooLarge, true},      {HistoryFileStatus::Unreadable, false},
               {HistoryFileStatus::ShortRead, false},    {HistoryFileStatus::NoMemory, false}};
  for (const auto& c : cases) EXPECT_EQ(SaveMayReplace(c.status), c.mayReplace) << static_cast<int>(c.status);
}

// ---------------------------------------------------------------------------
// Decoding what a read delivered

TEST(DecodeHistoryBytes, AShortReadKeepsOnlyTheWholeEntriesThatArrived) {
  const Bytes file = EntryBytes({38000, 38028, 38056});
  struct Case {
    DWORD bytesRead;
    std::vector<int> entries;
  };
  // Six bytes were expected each time. Three bytes hold one whole entry and half of the next, so
  // one entry is kept; a single byte keeps none.
  for (Case c : {Case{0, {}}, Case{1, {}}, Case{3, {38000}}, Case{4, {38000, 38028}}}) {
    CycleHistory h;
    h.SetSize(0, HistoryGrowBy);
    EXPECT_EQ(DecodeHistoryBytes(file.data(), c.bytesRead, 6, h), HistoryFileStatus::ShortRead);
    EXPECT_EQ(Entries(h), c.entries) << c.bytesRead << ": no zero-filled entries";
    EXPECT_EQ(h.GetGrowBy(), HistoryGrowBy);
  }
  CycleHistory h;
  // A size of 7 holds three entries and a stray byte, so 6 bytes are already all that counts and
  // the read is not short.
  EXPECT_EQ(DecodeHistoryBytes(file.data(), 6, 7, h), HistoryFileStatus::Loaded) << "odd byte not awaited";
  EXPECT_EQ(DecodeHistoryBytes(file.data(), 6, 6, h), HistoryFileStatus::Loaded);
  EXPECT_EQ(h.GetSize(), 3);
}

TEST(DecodeHistoryBytes, ArrivedEntriesOfAShortReadAreCheckedAllTheSame) {
  const Bytes file = EntryBytes({38000, 100, 38056});
  CycleHistory h;
  // Four of six bytes arrived, but the second entry, 100, is out of range. The invalid entry
  // outweighs the short read, and the good 38000 before it is dropped as well.
  EXPECT_EQ(DecodeHistoryBytes(file.data(), 4, 6, h), HistoryFileStatus::InvalidEntry);
  EXPECT_EQ(h.GetSize(), 0);
}

TEST(EncodeHistoryBytes, LittleEndianInArrayOrder) {
  // Two different bytes in each value expose a swapped order, and 0xB56A has its top bit set. It
  // is also 46442, above the range a load accepts: encoding writes what it is given and leaves the
  // range check to the decoding.
  const CycleHistory h = HistoryOf({0x1234, 0xB56A});
  BYTE out[4] = {};
  EncodeHistoryBytes(h, out);
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x34, 0x12, 0x6A, 0xB5}));
}

// ---------------------------------------------------------------------------
// Saving

TEST_F(HistoryFileTest, SaveWritesTheEntriesAndRecomputesTheStatistics) {
  // The gaps are 26 and 32, so the longest is 32, the shortest 26 and the average 29; the old
  // values 1, 2, 3 must give way to these.
  const CycleHistory h = HistoryOf({38000, 38026, 38058});
  WriteHostFile("MCDates.dat", EntryBytes({30000}));
  EXPECT_TRUE(SaveCycleHistory(h, stats, HistoryFileStatus::Loaded));
  EXPECT_EQ(stats, (CycleStats{32, 26, 29}));
  EXPECT_EQ(ReadHostFile("MCDates.dat"), EntryBytes({38000, 38026, 38058}));
  EXPECT_FALSE(fs::exists(Host("MCDates.tmp")));
  // The replaced file was valid, so nothing of it is kept aside.
  EXPECT_FALSE(fs::exists(Host("MCDates.dat.rejected")));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(HistoryFileTest, SavingAnEmptyHistoryWritesAnEmptyFile) {
  WriteHostFile("MCDates.dat", EntryBytes({38000}));
  // Deleting the last date must reach the disk: the old entry has to go, and a file of zero bytes
  // takes its place rather than no file.
  EXPECT_TRUE(SaveCycleHistory(CycleHistory{}, stats, HistoryFileStatus::Loaded));
  EXPECT_EQ(ReadHostFile("MCDates.dat"), Bytes{});
  EXPECT_EQ(stats, (CycleStats{0, 0, 0}));
}

// Loading puts the entries in order in memory and leaves the file alone, so the order reaches the
// disk with the next save.
TEST_F(HistoryFileTest, UnorderedFileIsWrittenBackInOrder) {
  WriteHostFile("MCDates.dat", EntryBytes({38060, 38000, 38030, 38030}));
  ASSERT_EQ(LoadCycleHistory(history, stats), HistoryFileStatus::Loaded);
  ASSERT_TRUE(SaveCycleHistory(history, stats, HistoryFileStatus::Loaded));
  EXPECT_EQ(ReadHostFile("MCDates.dat"), EntryBytes({38000, 38030, 38060}));
}

// Each case blocks a different step of the save: the first the writing of the temporary file, the
// second the replacing of the data file by it.
TEST_F(HistoryFileTest, FailedSaveReportsAndLeavesTheOldFile) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& folder)> breakFolder;
    bool oldFileSurvives;
  };
  const Case cases[] = {
      {"the temporary name is taken by a folder",
       [](const fs::path& folder) { fs::create_directory(folder / "MCDates.tmp"); }, true},
      {"the data file's name is a folder",
       [](const fs::path& folder) {
         fs::remove(folder / "MCDates.dat");
         fs::create_directory(folder / "MCDates.dat");
         // A file inside keeps the folder from being removed or replaced as an empty one could be,
         // and its survival is checked at the end.
         std::ofstream(folder / "MCDates.dat" / "inside") << "x";
       },
       false},
  };
  for (const Case& c : cases) {
    ClearMessages();
    // remove_all, because the previous case may have left a folder under either name, which would
    // make the write below fail.
    fs::remove_all(Host("MCDates.tmp"));
    fs::remove_all(Host("MCDates.dat"));
    WriteHostFile("MCDates.dat", EntryBytes({38000, 38028}));
    c.breakFolder(ProgramHostFolder());
    stats = CycleStats{1, 2, 3};
    EXPECT_FALSE(SaveCycleHistory(HistoryOf({39000, 39028, 39050}), stats, HistoryFileStatus::Loaded)) << c.what;
    // Gaps of 28 and 22 give an average of 25. The figures follow the history in memory, which
    // still holds the new dates although the disk does not.
    EXPECT_EQ(stats, (CycleStats{28, 22, 25})) << c.what << ": statistics are recomputed all the same";
    ASSERT_EQ(Messages().size(), 1u) << c.what;
    EXPECT_EQ(Messages()[0].id, 135);
    EXPECT_EQ(Messages()[0].flags, 0u);
    EXPECT_EQ(Messages()[0].path, std::u16string(DataPath));
    if (c.oldFileSurvives) {
      EXPECT_EQ(ReadHostFile("MCDates.dat"), EntryBytes({38000, 38028})) << c.what;
    } else {
      EXPECT_TRUE(fs::exists(Host("MCDates.dat/inside"))) << c.what;
    }
    EXPECT_FALSE(fs::exists(Host("MCDates.dat.rejected"))) << c.what;
  }
}

TEST_F(HistoryFileTest, SaveIntoAReadOnlyFolderFailsAndLeavesTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  WriteHostFile("MCDates.dat", EntryBytes({38000, 38028}));
  // Without write permission on the folder no temporary file can be created, while the data file
  // in it stays readable.
  fs::permissions(ProgramHostFolder(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(SaveCycleHistory(HistoryOf({39000}), stats, HistoryFileStatus::Loaded));
  // Given back before the first assertion, because a failing ASSERT leaves the test at once.
  fs::permissions(ProgramHostFolder(), fs::perms::owner_all);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].id, 135);
  EXPECT_EQ(ReadHostFile("MCDates.dat"), EntryBytes({38000, 38028}));
}

// A read-only data file is not replaced, even where the host would let the
// device replace it: message 135, and the file and its mode stay.
TEST_F(HistoryFileTest, SaveOverAReadOnlyFileFailsAndLeavesFileAndMode) {
  WriteHostFile("MCDates.dat", EntryBytes({38000, 38028}));
  // On a POSIX host, renaming over a file asks for write permission on the folder and not on the
  // file, so the save has to look at the file's own mode to refuse.
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(Host("MCDates.dat"), readOnly);
  EXPECT_FALSE(SaveCycleHistory(HistoryOf({39000}), stats, HistoryFileStatus::Loaded));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].id, 135);
  EXPECT_EQ(Messages()[0].path, std::u16string(DataPath));
  EXPECT_EQ(ReadHostFile("MCDates.dat"), EntryBytes({38000, 38028}));
  EXPECT_EQ(fs::status(Host("MCDates.dat")).permissions() & fs::perms::all, readOnly);
  EXPECT_FALSE(fs::exists(Host("MCDates.tmp"))) << "the temporary file is removed";
}

TEST_F(HistoryFileTest, ARejectedFileIsKeptAsideBeforeTheNextSaveReplacesIt) {
  // 60000 lies above the highest valid day, 46386, so the three good dates around it are rejected
  // with it and would be lost if the next save simply overwrote the file.
  const Bytes bad = EntryBytes({38000, 38028, 60000, 38084});
  WriteHostFile("MCDates.dat", bad);
  WriteHostFile("MCDates.dat.rejected", {9, 9});   // an older one is kept too
  WriteHostFile("MCDates.dat.rejected.1", {8, 8});
  ASSERT_EQ(LoadCycleHistory(history, stats), HistoryFileStatus::InvalidEntry);
  EXPECT_EQ(ReadHostFile("MCDates.dat"), bad) << "the file stays as it was until a save";

  // The rejected load left the history empty, so this date is all that the new file will hold.
  history.Add(39000);
  ASSERT_TRUE(SaveCycleHistory(history, stats, HistoryFileStatus::InvalidEntry));
  EXPECT_EQ(ReadHostFile("MCDates.dat.rejected"), (Bytes{9, 9}));
  EXPECT_EQ(ReadHostFile("MCDates.dat.rejected.1"), (Bytes{8, 8}));
  // The plain name and .1 are taken, so the search for a free name arrives at .2; no earlier copy
  // is overwritten.
  EXPECT_EQ(ReadHostFile("MCDates.dat.rejected.2"), bad);
  EXPECT_EQ(ReadHostFile("MCDates.dat"), EntryBytes({39000}));

  // The next save has nothing to keep: the rejected copy stays as it is.
  history.Add(39030);
  // The file on disk is now the valid one written above, so this save replaces it without making a
  // .3 copy.
  ASSERT_TRUE(SaveCycleHistory(history, stats, HistoryFileStatus::Loaded));
  EXPECT_EQ(ReadHostFile("MCDates.dat.rejected.2"), bad);
  EXPECT_FALSE(fs::exists(Host("MCDates.dat.rejected.3")));
  EXPECT_EQ(ReadHostFile("MCDates.dat"), EntryBytes({39000, 39030}));
}

// ---------------------------------------------------------------------------
// Files too large to be valid, FIFOs and links under the data file's names

// A file of `size` bytes: the entries' bytes, then a hole of zeros that takes
// no room on disk however large the file is.
void WriteSparseFile(const fs::path& path, const Bytes& head, std::uintmax_t size) {
  {
    // The inner block closes the stream and so flushes it before the resize; bytes written later
    // could undo the size just set.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  }
  fs::resize_file(path, size);
}

// One whole entry per day of 1970..2030 is the most a valid file can hold;
// a larger file is refused before a byte of it is read (message 141), and
// the next save keeps it as the rejected copy.
TEST_F(HistoryFileTest, AFileLargerThanAnyValidOneIsRefusedWithoutReadingIt) {
  const std::uintmax_t largest = 2 * std::uintmax_t{MaxDataFileEntries};
  // The valid days 24107..46386 are 22280 in number, and at two bytes each that makes 44560.
  ASSERT_EQ(largest, 44560u);
  // The same valid date throughout, so a file of the greatest size loads without complaint and
  // shrinks to one entry once repeats are dropped.
  Bytes valid;
  for (std::uintmax_t k = 0; k < largest / 2; ++k) {
    const Bytes entry = EntryBytes({38000});
    valid.insert(valid.end(), entry.begin(), entry.end());
  }
  struct Case {
    const char* what;
    std::uintmax_t size;
    HistoryFileStatus status;
  };
  // The bytes beyond the valid head are zeros. Were they read, a zero entry would give
  // InvalidEntry, so TooLarge shows that the size alone decided. One odd byte does not count as an
  // entry and is let through. In the last case the low 32 bits of the size are just 2, which a
  // check without the high half would accept.
  const Case cases[] = {
      {"as large as a valid file can be", largest, HistoryFileStatus::Loaded},
      {"with an odd byte more, which is ignored", largest + 1, HistoryFileStatus::Loaded},
      {"one entry more", largest + 2, HistoryFileStatus::TooLarge},
      {"3 GiB", std::uintmax_t{3} << 30, HistoryFileStatus::TooLarge},
      {"4 GiB and one entry (the size's low half alone is small)", (std::uintmax_t{4} << 30) + 2,
       HistoryFileStatus::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    // Removes the copy kept by the previous case, so that this one gets the plain name again.
    fs::remove(Host("MCDates.dat.rejected"));
    WriteSparseFile(Host("MCDates.dat"), valid, c.size);

    CycleHistory scratch;
    // Starts at 1 so that the 0 expected below must have been written by the call.
    DWORD bytesRead = 1;
    DWORD fileSize = 0;
    EXPECT_EQ(ReadHistoryFile(DataPath, scratch, bytesRead, fileSize), c.status);
    if (c.status == HistoryFileStatus::Loaded) {
      EXPECT_EQ(Entries(scratch), (std::vector<int>{38000}));
      // The two accepted sizes end here; what follows is about refusal and the copy kept aside.
      continue;
    }
    EXPECT_EQ(bytesRead, 0u) << "nothing is read";

    stats = CycleStats{1, 2, 3};
    EXPECT_EQ(LoadCycleHistory(history, stats), HistoryFileStatus::TooLarge);
    EXPECT_EQ(history.GetSize(), 0);
    EXPECT_EQ(stats, (CycleStats{1, 2, 3}));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].id, 141);
    EXPECT_EQ(Messages()[0].path, std::u16string(DataPath));
    EXPECT_EQ(fs::file_size(Host("MCDates.dat")), c.size) << "the file is left as it was";

    history.Add(39000);
    // Loaded is passed although the load said TooLarge, and the file is still kept aside, so for a
    // file of this size the copy does not hang on the status handed in.
    ASSERT_TRUE(SaveCycleHistory(history, stats, HistoryFileStatus::Loaded));
    EXPECT_EQ(fs::file_size(Host("MCDates.dat.rejected")), c.size);
    EXPECT_EQ(ReadHostFile("MCDates.dat"), EntryBytes({39000}));
  }
}

// A FIFO under the data file's name would block the open (no writer) for
// ever: the start of the calendar and the Today item's reload go on at once
// with an empty history, and a save replaces the FIFO.
TEST_F(HistoryFileTest, AFifoNamedLikeTheDataFileNeitherBlocksNorLoads) {
  ASSERT_EQ(mkfifo(Host("MCDates.dat").c_str(), 0666), 0);
  // Runs in a child process because an open that blocks would otherwise hold up the whole test
  // run. The return value is the child's verdict, with a different number for each step that can
  // fail.
  const int status = test_support::RunInChild([this] {
    CycleHistory loaded;
    CycleStats loadedStats;
    if (LoadCycleHistory(loaded, loadedStats) != HistoryFileStatus::NotOpened || !Messages().empty()) return 1;
    if (ReloadHistoryFile(DataPath, loaded, loadedStats)) return 2;
    if (!SaveCycleHistory(HistoryOf({39000}), loadedStats, HistoryFileStatus::Loaded)) return 3;
    // Reading the bytes back is possible here because the save has put a regular file in place of
    // the FIFO; reading from the FIFO itself could block.
    return ReadHostFile("MCDates.dat") == EntryBytes({39000}) ? 0 : 4;
  });
  EXPECT_EQ(status, 0) << "128 + 14 means the device hung on the FIFO";
}

// Links planted under the names the load and the save use never make them
// act on the registry hive they point to.
TEST_F(HistoryFileTest, LinksUnderTheDataFilesNamesLeaveTheirTargetsAlone) {
  // The hive lies in the root of the device folder, two levels above the program folder, which is
  // what the relative links below climb.
  const fs::path hive = m_hostRoot / "registry.hive";
  const std::string hiveText = "PELDA-REGISTRY-HIVE 1\n";
  std::ofstream(hive, std::ios::binary) << hiveText;
  auto hiveUntouched = [&] {
    std::ifstream in(hive, std::ios::binary);
    // symlink_status looks at the name itself, so a hive that had been replaced by a link to an
    // equal file would fail too.
    return fs::is_regular_file(fs::symlink_status(hive)) &&
           std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == hiveText;
  };

  // Adoption of "another .dat file" renames the link, not the hive.
  fs::create_symlink("../../registry.hive", Host("other.dat"));
  // The link ends in .dat and so attracts the adoption, but it must not be read as a data file:
  // nothing is loaded and no message appears.
  EXPECT_EQ(LoadCycleHistory(history, stats), HistoryFileStatus::NotOpened);
  EXPECT_TRUE(hiveUntouched());
  EXPECT_TRUE(Messages().empty());

  // The save's temporary name: the link is replaced, the hive not truncated.
  fs::create_symlink("../../registry.hive", Host("MCDates.tmp"));
  ASSERT_TRUE(SaveCycleHistory(HistoryOf({39000, 39028}), stats, HistoryFileStatus::Loaded));
  EXPECT_TRUE(hiveUntouched());
  EXPECT_EQ(ReadHostFile("MCDates.dat"), EntryBytes({39000, 39028}));
  // exists on the path alone would follow the link; with symlink_status a leftover link is seen
  // whatever it points to.
  EXPECT_FALSE(fs::exists(fs::symlink_status(Host("MCDates.tmp"))));
  // The saved file must be an ordinary one that the load accepts, and not a link, which it turned
  // down above.
  EXPECT_EQ(LoadCycleHistory(history, stats), HistoryFileStatus::Loaded);
  EXPECT_EQ(Entries(history), (std::vector<int>{39000, 39028}));
}

// ---------------------------------------------------------------------------
// A program folder too deep for the data file's path

class LongProgramFolder : public HistoryFileTest {
 protected:
  // Replaces the program that the base fixture started with one in a very deep folder. The folder
  // is built level by level because CreateDirectory makes just the last part of a path.
  void SetUp() override {
    HistoryFileTest::SetUp();
    // 1 + 120 + 1 + 120 + 1 + 8 = 251 characters: "\P.exe" still fits the
    // limit, "\MCDates.dat" does not.
    const std::u16string a(120, u'a');
    const std::u16string b(120, u'b');
    m_folder = u"\\" + a;
    ASSERT_TRUE(CreateDirectory(m_folder.c_str(), nullptr));
    m_folder += u"\\" + b;
    ASSERT_TRUE(CreateDirectory(m_folder.c_str(), nullptr));
    m_folder += u"\\cccccccc";
    ASSERT_TRUE(CreateDirectory(m_folder.c_str(), nullptr));
    ASSERT_EQ(m_folder.size(), 251u);
    // The base fixture's process has to go first, so that this one takes its place instead of
    // being stacked on top of it.
    kernel::PopProcess();
    kernel::PushProcessForTests((m_folder + u"\\P.exe").c_str());
    std::string host;
    ASSERT_TRUE(kernel::DevicePathToHost(m_folder.c_str(), host));
    m_hostFolder = host;
    // Bait for the adoption: a .dat file in the program folder, which must keep its name when the
    // data file's path cannot be formed.
    std::ofstream(m_hostFolder / "old.dat", std::ios::binary) << "ab";
  }
  std::u16string m_folder;
  fs::path m_hostFolder;
};

TEST_F(LongProgramFolder, LoadAndSaveTouchNoFile) {
  // Taken after the set-up, so any file or folder that appears, vanishes or changes its name
  // afterwards makes the two lists differ.
  const std::set<std::string> before = FilesBelow(m_hostRoot);
  EXPECT_EQ(LoadCycleHistory(history, stats), HistoryFileStatus::NoPath);
  EXPECT_EQ(history.GetSize(), 0);
  // The save fails for want of a path, although the status passed would allow it, and says
  // nothing: no message is expected in either direction.
  EXPECT_FALSE(SaveCycleHistory(HistoryOf({38000}), stats, HistoryFileStatus::Loaded));
  EXPECT_TRUE(Messages().empty());
  std::set<std::string> after = FilesBelow(m_hostRoot);
  // The hive belongs to the kernel and not to the load or the save, so its appearance is left out
  // of the comparison.
  after.erase(kernel::kRegistryHiveFile);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(fs::exists(m_hostFolder / "old.dat"));
}

// ---------------------------------------------------------------------------
// The Today plug-in's reload: same file, stricter rules, never a message

TEST_F(HistoryFileTest, PluginReloadRules) {
  // Differs from the normal load in that an empty file counts as a failure. Whenever the reload
  // returns false, the history is empty and the statistics keep their old values.
  struct Case {
    const char* what;
    std::optional<Bytes> file;   // nullopt: no file
    bool ok;
    std::vector<int> entries;
    CycleStats stats;
  };
  const Case cases[] = {
      {"no file", std::nullopt, false, {}, {1, 2, 3}},
      {"empty file", Bytes{}, false, {}, {1, 2, 3}},
      {"one entry", EntryBytes({38000}), true, {38000}, {0, 0, 0}},
      {"odd byte ignored", Bytes{0x70, 0x94, 0x01}, true, {38000}, {0, 0, 0}},
      {"31 December 2030 loads", EntryBytes({46386}), true, {46386}, {0, 0, 0}},
      {"1 January 2031 empties the history", EntryBytes({38000, 46387}), false, {}, {1, 2, 3}},
      {"unordered entries are sorted", EntryBytes({38028, 38000}), true, {38000, 38028}, {28, 28, 28}},
  };
  for (const Case& c : cases) {
    // The first case needs the file to be absent, and removing it each time keeps the cases
    // independent of their order.
    fs::remove(Host("MCDates.dat"));
    if (c.file) WriteHostFile("MCDates.dat", *c.file);
    // Present in every case; the normal load would adopt it when the data file is missing, and the
    // reload must not.
    WriteHostFile("other.dat", EntryBytes({38000}));
    // Old entries that must be gone after each reload, whether it succeeds or fails.
    history = HistoryOf({1, 2});
    stats = CycleStats{1, 2, 3};
    EXPECT_EQ(ReloadHistoryFile(DataPath, history, stats), c.ok) << c.what;
    EXPECT_EQ(Entries(history), c.entries) << c.what;
    EXPECT_EQ(stats, c.stats) << c.what;
    EXPECT_EQ(fs::exists(Host("MCDates.dat")), c.file.has_value()) << c.what << ": no other file is adopted";
  }
  // A null path is answered with false, like a missing file.
  EXPECT_FALSE(ReloadHistoryFile(nullptr, history, stats));
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
