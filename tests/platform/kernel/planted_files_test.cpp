// Files planted in the device folder to mislead the device: symbolic links
// (to a file outside the folder, or to the registry hive inside it), FIFOs
// that would block a reader for ever, and module files cut short. The
// device acts on a link itself or refuses it, never on what it points to,
// opens nothing but regular files, and checks a module before mapping it.
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "kernel_test_support.h"
#include "platform/kernel/services.h"
#include "tests/support/child_process.h"

namespace {

using kernel_test::DeviceFolderTest;

class PlantedFilesTest : public DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    WriteHostFile(kernel::kRegistryHiveFile, kHive);
    std::filesystem::create_directories(Host("Program Files/Pelda"));
    MakeOutsideFolder();
  }
  void Link(const std::string& target, const std::string& relative) {
    ASSERT_EQ(symlink(target.c_str(), Host(relative).c_str()), 0) << std::strerror(errno);
  }
  void Fifo(const std::string& relative) { ASSERT_EQ(mkfifo(Host(relative).c_str(), 0666), 0) << std::strerror(errno); }
  bool IsLink(const std::string& relative) const {
    struct stat st;
    return lstat(Host(relative).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }
  static constexpr const char* kHive = "PELDA-REGISTRY-HIVE 1\nkey \"HKEY_CURRENT_USER\" \"Software\"\n";
};

// Every way of opening a name refuses a link, whether it points into the
// device folder or out of it, and leaves its target as it was.
TEST_F(PlantedFilesTest, NoOpenGoesThroughALink) {
  Link("../../registry.hive", "Program Files/Pelda/inside.dat");
  Link(outside_ + "/secret.txt", "Program Files/Pelda/outside.dat");
  Link(outside_ + "/new.txt", "Program Files/Pelda/dangling.dat");
  struct Open {
    DWORD access;
    DWORD disposition;
  };
  const Open opens[] = {{GENERIC_READ, OPEN_EXISTING},   {GENERIC_READ, OPEN_ALWAYS},
                        {GENERIC_WRITE, OPEN_EXISTING},  {GENERIC_WRITE, CREATE_ALWAYS},
                        {GENERIC_WRITE, TRUNCATE_EXISTING}, {GENERIC_WRITE, CREATE_NEW}};
  for (const char16_t* name : {u"\\Program Files\\Pelda\\inside.dat", u"\\Program Files\\Pelda\\outside.dat",
                               u"\\Program Files\\Pelda\\dangling.dat"}) {
    for (const Open& open : opens) {
      SCOPED_TRACE(testing::Message() << "access " << open.access << ", disposition " << open.disposition);
      HANDLE file = CreateFile(name, open.access, 0, nullptr, open.disposition, 0, nullptr);
      EXPECT_EQ(file, INVALID_HANDLE_VALUE);
      if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
  }
  EXPECT_EQ(ReadHostFile(kernel::kRegistryHiveFile), kHive);
  EXPECT_EQ(ReadOutside(), "secret");
  EXPECT_FALSE(std::filesystem::exists(outside_ + "/new.txt"));
  EXPECT_EQ(LoadLibrary(u"\\Program Files\\Pelda\\inside.dat"), nullptr);
}

// Rename and delete act on the link, never on its target.
TEST_F(PlantedFilesTest, RenameAndDeleteActOnTheLinkItself) {
  Link("../../registry.hive", "Program Files/Pelda/other.dat");
  ASSERT_TRUE(MoveFile(u"\\Program Files\\Pelda\\other.dat", u"\\Program Files\\Pelda\\MCDates.dat"));
  EXPECT_TRUE(IsLink("Program Files/Pelda/MCDates.dat"));
  EXPECT_EQ(ReadHostFile(kernel::kRegistryHiveFile), kHive);

  // Replacing a link puts the file in the link's place.
  WriteHostFile("Program Files/Pelda/MCDates.tmp", "ab");
  ASSERT_TRUE(MoveFileEx(u"\\Program Files\\Pelda\\MCDates.tmp", u"\\Program Files\\Pelda\\MCDates.dat",
                         MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(IsLink("Program Files/Pelda/MCDates.dat"));
  EXPECT_EQ(ReadHostFile("Program Files/Pelda/MCDates.dat"), "ab");
  EXPECT_EQ(ReadHostFile(kernel::kRegistryHiveFile), kHive);

  Link(outside_ + "/secret.txt", "Program Files/Pelda/gone.dat");
  ASSERT_TRUE(DeleteFile(u"\\Program Files\\Pelda\\gone.dat"));
  EXPECT_FALSE(IsLink("Program Files/Pelda/gone.dat"));
  EXPECT_EQ(ReadOutside(), "secret");

  // A link is not a folder, whatever it points to, and shows nothing of its target.
  Link(outside_, "Program Files/Pelda/away");
  DWORD attributes = GetFileAttributes(u"\\Program Files\\Pelda\\away");
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_FALSE(RemoveDirectory(u"\\Program Files\\Pelda\\away"));
  EXPECT_TRUE(std::filesystem::exists(outside_ + "/secret.txt"));
}

// A FIFO under a file's name would block an open for reading (no writer) or
// writing (no reader) for ever; every call returns at once instead.
TEST_F(PlantedFilesTest, AFifoIsRefusedWithoutBlocking) {
  Fifo("Program Files/Pelda/MCDates.dat");
  Fifo("Program Files/Pelda/Module.dll");
  int status = test_support::RunInChild([] {
    int failures = 0;
    for (DWORD access : {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE}) {
      for (DWORD disposition : {OPEN_EXISTING, OPEN_ALWAYS, CREATE_ALWAYS, TRUNCATE_EXISTING}) {
        HANDLE file = CreateFile(u"\\Program Files\\Pelda\\MCDates.dat", access, 0, nullptr, disposition, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) ++failures;
      }
    }
    if (LoadLibrary(u"\\Program Files\\Pelda\\Module.dll") != nullptr || GetLastError() != ERROR_BAD_EXE_FORMAT) {
      ++failures;
    }
    return failures;
  });
  EXPECT_EQ(status, 0) << "128 + 14 means the device hung on the FIFO";
}

// Where the last byte of the module's segments lies in the file (the rest
// of the file, symbols and debugging data, is never mapped).
std::size_t SegmentsEnd(const std::string& module) {
  ElfW(Ehdr) header;
  std::memcpy(&header, module.data(), sizeof header);
  std::size_t end = 0;
  for (int k = 0; k < header.e_phnum; ++k) {
    ElfW(Phdr) segment;
    std::memcpy(&segment, module.data() + header.e_phoff + k * sizeof segment, sizeof segment);
    end = std::max<std::size_t>(end, segment.p_offset + segment.p_filesz);
  }
  return end;
}

TEST_F(PlantedFilesTest, AModuleCutShortOrForeignFailsBeforeItIsMapped) {
  std::ifstream in(KERNEL_TEST_MODULE, std::ios::binary);
  const std::string module(std::istreambuf_iterator<char>(in), {});
  ASSERT_GT(module.size(), 4096u);
  std::string foreignMachine = module;
  foreignMachine[18] = static_cast<char>(foreignMachine[18] ^ 0x40);   // e_machine
  std::string otherClass = module;
  otherClass[4] = static_cast<char>(otherClass[4] == 2 ? 1 : 2);       // EI_CLASS
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"the first 4 KiB", module.substr(0, 4096)},
      {"cut one byte inside its last segment", module.substr(0, SegmentsEnd(module) - 1)},
      {"the header alone", module.substr(0, 64)},
      {"not an ELF file", "MZ this is no module"},
      {"another machine", foreignMachine},
      {"another class", otherClass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHostFile("Program Files/Pelda/Broken.dll", c.bytes);
    // In a child: before the check, mapping a cut file crashed the process.
    int status = test_support::RunInChild([] {
      HMODULE module = LoadLibrary(u"\\Program Files\\Pelda\\Broken.dll");
      return module == nullptr && GetLastError() == ERROR_BAD_EXE_FORMAT ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
  }
  // The whole file still loads.
  WriteHostFile("Program Files/Pelda/Whole.dll", module);
  HMODULE whole = LoadLibrary(u"\\Program Files\\Pelda\\Whole.dll");
  EXPECT_NE(whole, nullptr);
  if (whole != nullptr) FreeLibrary(whole);
}

// The hive's own name: a link is not read through (its target stays as it
// was), a FIFO does not block the boot; neither is a hive, so neither is
// kept aside: the registry starts empty, and the next change writes a real
// hive in their place.
TEST_F(PlantedFilesTest, AHiveThatIsNoRegularFileIsReplacedWithoutBlocking) {
  struct Case {
    const char* what;
    bool fifo;
  };
  for (const Case& c : {Case{"link", false}, Case{"fifo", true}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Host(kernel::kRegistryHiveFile));
    std::filesystem::remove(Host(std::string(kernel::kRegistryHiveFile) + ".corrupt"));
    if (c.fifo) {
      Fifo(kernel::kRegistryHiveFile);
    } else {
      std::ofstream(outside_ + "/hive") << kHive;
      Link(outside_ + "/hive", kernel::kRegistryHiveFile);
    }
    // The temporary hive's name is planted with a link too: the save must
    // neither write through it nor give up.
    std::filesystem::remove(Host(std::string(kernel::kRegistryHiveFile) + ".tmp"));
    Link(outside_ + "/secret.txt", std::string(kernel::kRegistryHiveFile) + ".tmp");
    kernel::ResetForTests();
    int status = test_support::RunInChild([] {
      HKEY key = nullptr;
      // The hive's key is not seen: the registry starts empty.
      if (RegOpenKeyEx(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key) != ERROR_FILE_NOT_FOUND) return 1;
      if (RegCreateKeyEx(HKEY_CURRENT_USER, u"Fresh", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
          ERROR_SUCCESS)
        return 2;
      RegCloseKey(key);
      return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(HostExists(std::string(kernel::kRegistryHiveFile) + ".corrupt"));
    EXPECT_FALSE(IsLink(kernel::kRegistryHiveFile));
    EXPECT_NE(ReadHostFile(kernel::kRegistryHiveFile).find("\"Fresh\""), std::string::npos);
    EXPECT_EQ(ReadOutside(), "secret");
    if (!c.fifo) {
      std::ifstream in(outside_ + "/hive");
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kHive);
    }
  }
}

}  // namespace
