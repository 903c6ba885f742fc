// The registry: keys and values, access masks, size rules, persistence and
// crash safety of the hive.
#include <unistd.h>

#include <vector>

#include "kernel_test_support.h"
#include "platform/kernel/registry_store.h"
#include "platform/kernel/services.h"
#include "tests/support/child_process.h"

namespace {

using kernel_test::DeviceFolderTest;

// Calls the registry functions as a program would and checks the status, sizes and bytes they give
// back, with the hive file in the device folder as the second witness. The tests share one
// pattern: write through a key handle, call kernel::ResetForTests to drop what is in memory, then
// read again, so that the answer must come from the hive on disk. The tests of damaged or
// excessive hives plant the file first, reset, and let the first registry call load it. Tests that
// look at the loading report must therefore start capturing stderr before that call.
constexpr const char16_t* kAppKey = u"Software\\Nembrel\\Cyndrel";

// Wraps the registry calls in short helpers. Create hands out an open handle that the caller
// closes; the two setters return the raw status, so a test can expect a refusal as easily as a
// success; ReadOptions opens and closes a handle of its own, which lets it run straight after a
// reset, when older handles no longer count.
class RegistryTest : public DeviceFolderTest {
 protected:
  // Makes the missing levels of the path too, or opens the key if it exists. The check is an
  // EXPECT because a fatal assertion cannot stand in a function that returns a value; if the call
  // fails, the test goes on with whatever handle the call left, null at the start.
  HKEY Create(LPCWSTR path, REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, access, nullptr, &key, nullptr), ERROR_SUCCESS);
    return key;
  }
  LSTATUS SetDword(HKEY key, LPCWSTR name, DWORD value) {
    return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  LSTATUS SetText(HKEY key, LPCWSTR name, const std::u16string& text) {
    // The size is in bytes and counts the terminator: "abcdef" is stored as (6 + 1) * 2 = 14
    // bytes. Tests that need a string without its terminator call RegSetValueEx themselves.
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
  }
  // The "Options" word as the program reads it: a 4-byte buffer.
  bool ReadOptions(DWORD& value) {
    // The type is not asked for, so a 4-byte value of any type passes. A missing key, a missing
    // value and one larger than four bytes all give false.
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kAppKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
    DWORD size = sizeof value;
    LSTATUS status = RegQueryValueEx(key, u"Options", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
  }
};

TEST_F(RegistryTest, CreatesOpensAndReadsValuesWithoutRegardToCase) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  // One call makes all three levels of the path; the disposition speaks of the last one.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kAppKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(SetDword(key, u"Options", 0x10120B), ERROR_SUCCESS);
  RegCloseKey(key);
  // Each of the three names differs in case from the one stored, so the match must ignore case at
  // every level, not just the last.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"SOFTWARE\\nembrel\\CYNDREL", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  DWORD type = 0, value = 0, size = sizeof value;
  EXPECT_EQ(RegQueryValueEx(key, u"OPTIONS", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(value, 0x10120Bu);
  EXPECT_EQ(RegQueryValueEx(key, u"Missing", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Nobody", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  // The variable still held the handle closed above, so a null here shows that a failed open
  // clears the caller's handle.
  EXPECT_EQ(key, nullptr);
  // The other roots are separate trees.
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kAppKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, TheDefaultValueIsNamedByNullOrEmpty) {
  HKEY key = Create(kAppKey);
  ASSERT_EQ(SetText(key, nullptr, u"\\Program Files\\Pelda"), ERROR_SUCCESS);
  WCHAR folder[MAX_PATH] = {};
  DWORD size = sizeof folder;
  EXPECT_EQ(RegQueryValueEx(key, u"", nullptr, nullptr, reinterpret_cast<BYTE*>(folder), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(folder), u"\\Program Files\\Pelda");
  // The text has 20 characters and its terminator makes 21, each of two bytes: 42 bytes, not
  // characters.
  EXPECT_EQ(size, 21u * 2);
  ASSERT_EQ(SetText(key, u"", u"\\Other"), ERROR_SUCCESS);
  // The last query wrote 42 into size; without this line the next one would be offered 42 bytes,
  // not the whole buffer.
  size = sizeof folder;
  EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(folder), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(folder), u"\\Other");
  EXPECT_EQ(RegDeleteValue(key, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueEx(key, u"", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RegistryTest, SizeQueriesAndTooSmallBuffersReportTheSizeNeeded) {
  HKEY key = Create(kAppKey);
  ASSERT_EQ(SetText(key, u"Path", u"abcdef"), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  // A null buffer with a size asks only for the size and type, and counts as success, unlike a
  // buffer that is too small.
  EXPECT_EQ(RegQueryValueEx(key, u"Path", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 14u);
  EXPECT_EQ(type, REG_SZ);
  WCHAR small[4] = {u'x', u'x', u'x', u'x'};
  // Four characters are 8 bytes, short of the 14 needed.
  size = sizeof small;
  EXPECT_EQ(RegQueryValueEx(key, u"Path", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 14u);
  EXPECT_EQ(small[0], u'x');   // nothing half-written
  // A DWORD read into a buffer of one byte.
  ASSERT_EQ(SetDword(key, u"Options", 7), ERROR_SUCCESS);
  BYTE one = 0;
  size = 1;
  EXPECT_EQ(RegQueryValueEx(key, u"Options", nullptr, nullptr, &one, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  RegCloseKey(key);
}

// A value comes back as stored, whatever its type: a 4-byte value of any
// type fills a 4-byte buffer (the settings word may have been written as a
// string), and a string gets a terminator only in room beyond its bytes.
TEST_F(RegistryTest, ValuesAreReadAsStoredAndStringsTerminatedOnlyInSpareRoom) {
  HKEY key = Create(kAppKey);
  // Read as a little-endian word these bytes are 0x0012120B, the value expected below.
  const BYTE word[] = {0x0B, 0x12, 0x12, 0x00};
  for (DWORD type : {REG_DWORD, REG_BINARY, REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_NONE}) {
    SCOPED_TRACE(type);
    // Setting the same name again replaces both type and bytes, so each round tests its own type
    // alone.
    ASSERT_EQ(RegSetValueEx(key, u"Options", 0, type, word, sizeof word), ERROR_SUCCESS);
    DWORD value = 0;
    ASSERT_TRUE(ReadOptions(value));
    EXPECT_EQ(value, 0x12120Bu);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(key, u"Options", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
  }
  // One stored value read once: what is stored, how many bytes the caller offers, and what status
  // and bytes must come back.
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> stored;
    DWORD buffer;                // bytes offered
    LSTATUS status;
    std::vector<BYTE> read;      // the buffer's first bytes after the call ('#' untouched)
  };
  // "odd count padded" shows the whole rule: three bytes are stored, one zero completes the second
  // character, two more terminate the string, and the seventh byte stays '#'. With "half the room"
  // only one spare byte exists, so only one zero is written.
  const Case cases[] = {
      {"exact, no terminator stored", REG_SZ, {'P', 0, 'e', 0}, 4, ERROR_SUCCESS, {'P', 0, 'e', 0}},
      {"room for the terminator", REG_SZ, {'P', 0, 'e', 0}, 8, ERROR_SUCCESS, {'P', 0, 'e', 0, 0, 0, '#', '#'}},
      {"half the room", REG_EXPAND_SZ, {'P', 0, 'e', 0}, 5, ERROR_SUCCESS, {'P', 0, 'e', 0, 0, '#'}},
      {"terminator stored", REG_SZ, {'P', 0, 0, 0}, 8, ERROR_SUCCESS, {'P', 0, 0, 0, '#'}},
      {"odd count padded", REG_SZ, {'A', 0, 'B'}, 8, ERROR_SUCCESS, {'A', 0, 'B', 0, 0, 0, '#'}},
      {"multi-string gets two", REG_MULTI_SZ, {'a', 0, 0, 0}, 8, ERROR_SUCCESS, {'a', 0, 0, 0, 0, 0, '#'}},
      {"binary never", REG_BINARY, {1, 2}, 6, ERROR_SUCCESS, {1, 2, '#', '#'}},
      {"larger than the buffer", REG_SZ, {'a', 0, 'b', 0, 'c', 0}, 4, ERROR_MORE_DATA, {'#', '#', '#', '#'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RegSetValueEx(key, u"V", 0, c.type, c.stored.data(), static_cast<DWORD>(c.stored.size())),
              ERROR_SUCCESS);
    // The '#' filling tells a byte left alone from a zero written by the call. The vector is
    // larger than the 8 bytes offered at most.
    std::vector<BYTE> buffer(16, '#');
    DWORD size = c.buffer;
    EXPECT_EQ(RegQueryValueEx(key, u"V", nullptr, nullptr, buffer.data(), &size), c.status);
    // Zeros added on reading are not counted: the odd case reports 3 although six bytes were
    // written. The same figure comes back with ERROR_MORE_DATA.
    EXPECT_EQ(size, c.stored.size()) << "the stored size, terminator or not";
    EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(c.read.size())), c.read);
  }
  RegCloseKey(key);
}

TEST_F(RegistryTest, AccessMasksAreHonoured) {
  HKEY setup = Create(kAppKey);
  ASSERT_EQ(SetDword(setup, u"Options", 1), ERROR_SUCCESS);
  RegCloseKey(setup);
  // What a handle opened with this mask may do; each flag chooses between the call's normal result
  // and ERROR_ACCESS_DENIED.
  struct Case {
    REGSAM access;
    bool canQuery, canSet, canEnumerate, canCreate;
  };
  const Case cases[] = {
      {KEY_READ, true, false, true, false},
      {KEY_QUERY_VALUE, true, false, false, false},
      {KEY_WRITE, false, true, false, true},
      {KEY_SET_VALUE, false, true, false, false},
      {KEY_ALL_ACCESS, true, true, true, true},
      {0, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "access 0x" << std::hex << c.access);
    HKEY key = nullptr;
    // Opening succeeds even with mask 0. The mask is held against each later call, not against the
    // open.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kAppKey, 0, c.access, &key), ERROR_SUCCESS);
    DWORD value = 0, size = sizeof value;
    LSTATUS query = RegQueryValueEx(key, u"Options", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    EXPECT_EQ(query, c.canQuery ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetDword(key, u"Options", 2), c.canSet ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
    // Deleting a value that does not exist tells the two checks apart: a handle without the right
    // is refused before the name is looked up, and one with it learns that the name is missing.
    EXPECT_EQ(RegDeleteValue(key, u"Nothing"), c.canSet ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    WCHAR name[32];
    DWORD nameSize = 32;
    LSTATUS enumerate = RegEnumKeyEx(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
    // The key has no subkeys at this point, so an allowed enumeration ends at index 0 with
    // ERROR_NO_MORE_ITEMS.
    EXPECT_EQ(enumerate, c.canEnumerate ? ERROR_NO_MORE_ITEMS : ERROR_ACCESS_DENIED);
    HKEY sub = nullptr;
    LSTATUS create = RegCreateKeyEx(key, u"Sub", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr);
    EXPECT_EQ(create, c.canCreate ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
    if (sub != nullptr) RegCloseKey(sub);
    if (c.canCreate) {
      // Needed for the next rounds: a "Sub" left by the KEY_WRITE round would turn up in the
      // KEY_ALL_ACCESS round's enumeration, which expects none.
      EXPECT_EQ(RegDeleteKey(key, u"Sub"), ERROR_SUCCESS);
    }
    RegCloseKey(key);
  }
  DWORD options = 0;
  ASSERT_TRUE(ReadOptions(options));
  // The setup stored 1; a 2 shows that the permitted writes took effect.
  EXPECT_EQ(options, 2u);
}

TEST_F(RegistryTest, EnumeratesKeysAndValuesInCreationOrder) {
  HKEY key = Create(u"Software\\Test");
  // Sorted by name, "Three" would come before "Two", so the order expected below can only be that
  // of creation.
  for (const char16_t* name : {u"One", u"Two", u"Three"}) {
    HKEY sub = nullptr;
    ASSERT_EQ(RegCreateKeyEx(key, name, 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr), ERROR_SUCCESS);
    RegCloseKey(sub);
  }
  ASSERT_EQ(SetDword(key, u"A", 1), ERROR_SUCCESS);
  ASSERT_EQ(SetText(key, u"B", u"bee"), ERROR_SUCCESS);
  std::vector<std::u16string> keys;
  WCHAR name[16];
  for (DWORD i = 0;; ++i) {
    // Set anew in each round, because the call replaces the room offered with the length of the
    // name. Both count characters; the length leaves out the terminator.
    DWORD size = 16;
    LSTATUS status = RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(status, ERROR_SUCCESS);
    EXPECT_EQ(size, std::u16string(name).size());
    keys.emplace_back(name);
  }
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"One", u"Two", u"Three"}));
  DWORD tooSmall = 3;   // "Three" needs 6 with its terminator
  EXPECT_EQ(RegEnumKeyEx(key, 2, name, &tooSmall, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  DWORD nameSize = 16, type = 0, dataSize = 0;
  // Index 1 is the second value made. With no data buffer the call reports the size alone: "bee"
  // and its terminator are 4 * 2 = 8 bytes.
  EXPECT_EQ(RegEnumValue(key, 1, name, &nameSize, nullptr, &type, nullptr, &dataSize), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"B");
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(dataSize, 8u);
  nameSize = 16;
  EXPECT_EQ(RegEnumValue(key, 2, name, &nameSize, nullptr, &type, nullptr, &dataSize), ERROR_NO_MORE_ITEMS);
  RegCloseKey(key);
}

TEST_F(RegistryTest, DeletingAKeyRemovesItsSubtreeAndInvalidatesOpenHandles) {
  HKEY deep = Create(u"Software\\Gone\\Deeper");
  HKEY parent = Create(u"Software");
  EXPECT_EQ(RegDeleteKey(parent, u"gone"), ERROR_SUCCESS);
  // The handle is still open but its key is gone, which has a status of its own, distinct from
  // ERROR_INVALID_HANDLE. The caller must still close it, and that succeeds.
  EXPECT_EQ(SetDword(deep, u"X", 1), static_cast<LSTATUS>(ERROR_KEY_DELETED));
  EXPECT_EQ(RegCloseKey(deep), ERROR_SUCCESS);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Gone\\Deeper", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(parent, u"Gone"), ERROR_FILE_NOT_FOUND);
  // An empty name would mean the parent itself; it is refused, so a key cannot be deleted through
  // its own handle this way.
  EXPECT_EQ(RegDeleteKey(parent, u""), ERROR_INVALID_PARAMETER);
  RegCloseKey(parent);
}

TEST_F(RegistryTest, StaleAndForeignKeyHandlesAreRefused) {
  HKEY key = Create(kAppKey);
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(SetDword(key, u"X", 1), ERROR_INVALID_HANDLE);
  EXPECT_EQ(SetDword(nullptr, u"X", 1), ERROR_INVALID_HANDLE);
  // Has the high bit set, as the predefined roots have, but names none of them, so that bit alone
  // must not make a handle valid.
  EXPECT_EQ(SetDword(reinterpret_cast<HKEY>(std::uintptr_t{0x80000007}), u"X", 1), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);   // predefined keys stay open
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kAppKey, 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, EveryChangeReachesTheHiveAndSurvivesARestart) {
  HKEY key = Create(kAppKey);
  ASSERT_EQ(SetDword(key, u"Options", 0x120B), ERROR_SUCCESS);
  ASSERT_EQ(SetText(key, u"", u"\\Program Files\\Pelda"), ERROR_SUCCESS);
  RegCloseKey(key);
  // A key with no values must have an entry of its own in the hive, or it would be lost in the
  // restart below.
  Create(u"Software\\Empty");
  // Checked before the reset and without any flush: each change is saved by the call that makes
  // it.
  EXPECT_TRUE(HostExists(kernel::kRegistryHiveFile));
  EXPECT_FALSE(HostExists(std::string(kernel::kRegistryHiveFile) + ".tmp"));
  kernel::ResetForTests();   // the device restarts
  DWORD options = 0;
  ASSERT_TRUE(ReadOptions(options));
  EXPECT_EQ(options, 0x120Bu);
  HKEY empty = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Empty", 0, KEY_READ, &empty), ERROR_SUCCESS);
  RegCloseKey(empty);
}

TEST_F(RegistryTest, ACrashBeforeTheRenameLeavesTheOldHive) {
  HKEY key = Create(kAppKey);
  ASSERT_EQ(SetDword(key, u"Options", 1), ERROR_SUCCESS);
  RegCloseKey(key);
  std::string before = ReadHostFile(kernel::kRegistryHiveFile);
  // The child dies after the new hive is written and synced, before the rename.
  const int status = test_support::RunInChild([] {
    // The hook is set in the child, so the parent's own saves are not affected. _exit ends the
    // process at once, without destructors or exit handlers that might tidy up, as a crash would.
    kernel::SetHiveCommitHookForTests([] { _exit(0); });
    HKEY k = nullptr;
    RegOpenKeyEx(HKEY_CURRENT_USER, kAppKey, 0, KEY_ALL_ACCESS, &k);
    DWORD v = 2;
    RegSetValueEx(k, u"Options", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
    return 1;   // the hook did not run
  });
  // Status 0 can come only from the hook; a child that got past the save returns 1.
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ReadHostFile(kernel::kRegistryHiveFile), before);
  EXPECT_TRUE(HostExists(std::string(kernel::kRegistryHiveFile) + ".tmp"));   // the new hive, never renamed
  // Makes the parent load from disk again, with the child's temporary file still lying beside the
  // hive.
  kernel::ResetForTests();
  DWORD options = 0;
  ASSERT_TRUE(ReadOptions(options));
  EXPECT_EQ(options, 1u);
}

TEST_F(RegistryTest, ATornTemporaryHiveIsNeverRead) {
  HKEY key = Create(kAppKey);
  ASSERT_EQ(SetDword(key, u"Options", 5), ERROR_SUCCESS);
  RegCloseKey(key);
  WriteHostFile(std::string(kernel::kRegistryHiveFile) + ".tmp", "PELDA-REGISTRY-HIVE 1\nkey \"HKEY_CURR");
  kernel::ResetForTests();
  DWORD options = 0;
  ASSERT_TRUE(ReadOptions(options));
  EXPECT_EQ(options, 5u);
  // Had the torn file been taken for the hive, it would have failed to parse and been set aside
  // under this name.
  EXPECT_FALSE(HostExists(std::string(kernel::kRegistryHiveFile) + ".corrupt"));
}

TEST_F(RegistryTest, AnUnreadableHiveIsKeptAsideAndTheDeviceStartsEmpty) {
  const char* broken[] = {
      "garbage\n",
      "PELDA-REGISTRY-HIVE 1\nvalue \"Options\" dword 0x1\n",                    // value before a key
      "PELDA-REGISTRY-HIVE 1\nkey \"HKEY_CURRENT_USER\" \"Software\n",           // unterminated quote
      "PELDA-REGISTRY-HIVE 1\nkey \"HKEY_CURRENT_USER\"\nvalue \"A\" dword 12\n",  // not hex
      "PELDA-REGISTRY-HIVE 1\nkey \"HKEY_CURRENT_USER\"\nvalue \"A\" hex 3 0",    // cut short
      "",
  };
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    // Removes the copy kept in the round before, so the one compared below must come from this
    // round.
    std::filesystem::remove(Host(std::string(kernel::kRegistryHiveFile) + ".corrupt"));
    WriteHostFile(kernel::kRegistryHiveFile, text);
    kernel::ResetForTests();
    // Loading waits for the first registry call after the reset, so capturing from here on catches
    // its report.
    testing::internal::CaptureStderr();
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("registry"), std::string::npos);
    // The damaged file is moved as it was, byte for byte, and the hive's own name is left free for
    // the next save.
    EXPECT_EQ(ReadHostFile(std::string(kernel::kRegistryHiveFile) + ".corrupt"), text);
    EXPECT_FALSE(HostExists(kernel::kRegistryHiveFile));
    // The empty registry works and is saved afresh.
    HKEY created = Create(kAppKey);
    EXPECT_EQ(SetDword(created, u"Options", 3), ERROR_SUCCESS);
    RegCloseKey(created);
    DWORD options = 0;
    kernel::ResetForTests();
    ASSERT_TRUE(ReadOptions(options));
    EXPECT_EQ(options, 3u);
    std::filesystem::remove(Host(kernel::kRegistryHiveFile));
  }
}

// A path of `depth` keys named "k".
std::u16string DeepPath(std::size_t depth) {
  std::u16string path;
  // The separator goes between names only: depth 3 gives k\k\k. Depth 512 gives 512 + 511 = 1023
  // characters, so the limit of 255 holds for one name, not for the path.
  for (std::size_t k = 0; k < depth; ++k) path += k == 0 ? u"k" : u"\\k";
  return path;
}

TEST_F(RegistryTest, KeysNestAtMost512LevelsAndNamesHoldAtMost255Characters) {
  HKEY deepest = Create(DeepPath(512).c_str());
  ASSERT_NE(deepest, nullptr);
  HKEY key = nullptr;
  // The depth counts from the root, not from the handle: one name below a key at level 512 would
  // be level 513.
  EXPECT_EQ(RegCreateKeyEx(deepest, u"more", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(deepest);
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, DeepPath(513).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr),
            ERROR_INVALID_PARAMETER);
  // Opening does not report the limit as creating does; a path too deep is simply not found.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, DeepPath(513).c_str(), 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  const std::u16string longest(255, u'n');
  RegCloseKey(Create(longest.c_str()));
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, (longest + u"n").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr),
            ERROR_INVALID_PARAMETER);
  // What the calls made, the hive gives back after a restart.
  kernel::ResetForTests();
  // The loader must accept exactly what the calls allow; a stricter limit there would reject the
  // device's own hive.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, DeepPath(512).c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

// A hive made elsewhere with a key deeper than the registry allows (or a
// name it would refuse) is kept aside as "registry.hive.rejected", and the
// device starts with an empty registry that the next change saves afresh.
// A later one is kept under a fresh name: it never replaces an earlier one.
TEST_F(RegistryTest, AHiveBeyondTheLimitsIsKeptAsideAndTheDeviceStartsEmpty) {
  std::string deep = "key \"HKEY_CURRENT_USER\" \"Software\"";
  for (int level = 0; level < 2000; ++level) deep += " \"k\"";
  const std::string header = "PELDA-REGISTRY-HIVE 1\n";
  // These are well formed but break a limit: 2001 levels where 512 are allowed, a name of 256
  // characters where 255 are, and an escaped null character inside a name. That is why they are
  // kept as ".rejected" and not as ".corrupt".
  const std::string hives[] = {
      header + deep + "\n",
      header + "key \"HKEY_CURRENT_USER\" \"Software\" \"" + std::string(256, 'n') + "\"\n",
      header + "key \"HKEY_CURRENT_USER\" \"Software\" \"a\\u0000b\"\n",
  };
  const std::string rejectedBase = std::string(kernel::kRegistryHiveFile) + ".rejected";
  for (std::size_t n = 0; n < std::size(hives); ++n) {
    const std::string& text = hives[n];
    // The files kept are not removed between rounds, so the names run registry.hive.rejected, then
    // .rejected.1, then .rejected.2.
    const std::string rejected = n == 0 ? rejectedBase : rejectedBase + "." + std::to_string(n);
    // Cut to 80 characters, since the first hive's line runs to more than 8000.
    SCOPED_TRACE(text.substr(0, 80));
    WriteHostFile(kernel::kRegistryHiveFile, text);
    kernel::ResetForTests();
    testing::internal::CaptureStderr();
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(rejected), std::string::npos);
    EXPECT_EQ(ReadHostFile(rejected), text);
    if (n > 0) {
      EXPECT_EQ(ReadHostFile(rejectedBase), hives[0]);
    }
    EXPECT_FALSE(HostExists(kernel::kRegistryHiveFile));
    HKEY created = Create(kAppKey);
    EXPECT_EQ(SetDword(created, u"Options", 4), ERROR_SUCCESS);
    RegCloseKey(created);
    kernel::ResetForTests();
    DWORD options = 0;
    ASSERT_TRUE(ReadOptions(options));
    EXPECT_EQ(options, 4u);
  }
}

TEST_F(RegistryTest, WorksInMemoryWithoutADeviceFolder) {
  device::CurrentSettings().deviceFolder.clear();
  // Comes after the folder is cleared, so the next call starts the registry without one.
  kernel::ResetForTests();
  HKEY key = Create(kAppKey);
  EXPECT_EQ(SetDword(key, u"Options", 9), ERROR_SUCCESS);
  RegCloseKey(key);
  DWORD options = 0;
  // Read back without another reset: with no folder there is no hive to load from, and the value
  // lives in memory alone.
  ASSERT_TRUE(ReadOptions(options));
  EXPECT_EQ(options, 9u);
}

}  // namespace
