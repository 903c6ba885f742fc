// Hostile files at the names the device and pelda-dates read and write. Each
// kind of thing (a symbolic link or a hard link to a file outside the device
// folder, a FIFO, a folder, a device node, a 3 GiB sparse file) is planted at
// each name, then the device boots, the calendar saves a date, a screenshot
// is written, and pelda-dates lists, adds and exports: nothing outside the
// folder may change, no run may hang, and memory stays bounded. Then a test
// for each fault met before, and the modes of everything written.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/device_runner.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadText;
using test_support::ShellQuoted;

constexpr const char* kCalendar = "\\Program Files\\Pelda\\Pelda.exe";
// Opens Edit dates, presses Add, picks the picker's "Today" line, confirms.
const std::vector<std::string> kRecordToday = {"key softkey1", "tap 186 86", "tap 80 232", "key softkey1"};
const std::string kOldDates = std::string("\xEF\x95\x0B\x96", 4);   // 2009-02-01, 2009-03-01
const std::string kVictimText = "the user's own file, outside the device folder\n";

// A run killed after this long hung (a FIFO waited on); the device's own
// work takes a fraction of it even under the sanitizers.
constexpr int kHangSeconds = 30;
// A huge file read whole took gigabytes; a run of the device takes tens of MiB.
constexpr long kMaxRssKiB = 1024 * 1024;

enum class Kind { SymbolicLink, HardLink, Fifo, Folder, DeviceNode, HugeSparse };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::SymbolicLink: return "SymbolicLink";
    case Kind::HardLink: return "HardLink";
    case Kind::Fifo: return "Fifo";
    case Kind::Folder: return "Folder";
    case Kind::DeviceNode: return "DeviceNode";
    case Kind::HugeSparse: return "HugeSparse";
  }
  return "?";
}

struct Ran {
  int status = -1;
  std::string output;
};

// What a file outside the folder is: its bytes and mode.
struct Look {
  std::string text;
  mode_t mode = 0;
  bool operator==(const Look&) const = default;
};

Look LookAt(const fs::path& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return {"<missing>", 0};
  return {ReadText(path), st.st_mode};
}

// The largest resident size of any program run so far, in KiB.
long LargestChildKiB() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

// Every entry below a folder with its type, size and mode: what a command
// that only reads must leave as it was.
std::map<std::string, std::string> Listing(const fs::path& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    struct stat st {};
    // The lock's note names its last holder; taking the lock is no change.
    if (lstat(it->path().c_str(), &st) != 0 || it->path().filename() == "pocketpc.lock") continue;
    std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                       std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    if (S_ISREG(st.st_mode) && st.st_size < 65536) what += " " + ReadText(it->path());
    out[fs::relative(it->path(), folder).string()] = what;
  }
  return out;
}

class HostileFiles : public testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::ModulesBuilt()) GTEST_SKIP() << "the calendar's modules are not built";
    runner_ = std::make_unique<test_support::DeviceRunner>("hostile", std::vector<std::string>{});
    fs::create_directories(Outside());
    std::ofstream(Victim()) << kVictimText;
    fs::permissions(Victim(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
  }

  fs::path Root() const { return runner_->Root(); }
  fs::path Device() const { return runner_->DeviceFolder(); }
  fs::path Install() const { return runner_->InstallFolder(); }
  fs::path Outside() const { return Root() / "outside"; }
  fs::path Victim() const { return Outside() / "victim"; }
  fs::path Cache() const { return Root() / "cache"; }
  fs::path Shot() const { return Root() / "shot.png"; }
  fs::path Tree() const { return Root() / "tree.json"; }

  std::string Environment(const std::string& more = "") const {
    return "XDG_CACHE_HOME=" + ShellQuoted(Cache().string()) + " " + more;
  }

  // Every read of the file named `name` fails with EIO in the program run.
  static std::string ReadErrorsOn(const std::string& name) {
    std::string asan = std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";
    // The injector comes before the sanitizers' runtime in the preload order.
    asan += std::string(asan.empty() ? "" : ":") + "verify_asan_link_order=0";
    return "LD_PRELOAD=" + ShellQuoted(READ_ERROR_INJECTOR) + " PELDA_READ_ERROR_NAME=" + name +
           " ASAN_OPTIONS=" + ShellQuoted(asan);
  }

  // The device with the calendar: the lines, then a screenshot and a dump,
  // then the end.
  Ran Boot(std::vector<std::string> lines, const std::string& environment = "") {
    lines.push_back("screenshot " + Shot().string());
    lines.push_back("dump " + Tree().string());
    runner_->WriteScript(lines);
    const test_support::RunOutcome outcome = runner_->RunRaw(
        {"--headless", "--device", Device().string(), "--language", "0x0409", "--clock", "2009-03-25 10:00:00",
         "--run", kCalendar, "--script", (Root() / "script.txt").string()},
        "timeout -s KILL " + std::to_string(kHangSeconds) + " env " + Environment(environment));
    return {outcome.signal != 0 ? 128 + outcome.signal : outcome.status, outcome.output};
  }

  Ran Tool(const std::vector<std::string>& args, const std::string& environment = "") {
    std::string command = "cd " + ShellQuoted(Root().string()) + " && timeout -s KILL " +
                          std::to_string(kHangSeconds) + " env " + Environment(environment) + " " +
                          ShellQuoted(std::string(PELDA_BINARY_DIR) + "/pelda-dates") + " --device " +
                          ShellQuoted(Device().string()) + " --today 2009-05-01";
    for (const std::string& a : args) command += " " + ShellQuoted(a);
    Ran run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return run;
  }

  // A device installed by a first boot, holding two dates.
  void InstallDevice() {
    fs::create_directories(Install());
    std::ofstream(Install() / "MCDates.dat", std::ios::binary) << kOldDates;
    const Ran first = Boot({});
    ASSERT_EQ(first.status, 0) << first.output;
  }

  void Plant(Kind kind, const fs::path& at) {
    fs::create_directories(at.parent_path());
    std::error_code ec;
    fs::remove_all(at, ec);
    switch (kind) {
      case Kind::SymbolicLink:
        fs::create_symlink(Victim(), at);
        break;
      case Kind::HardLink:
        fs::create_hard_link(Victim(), at);
        break;
      case Kind::Fifo:
        ASSERT_EQ(mkfifo(at.c_str(), 0666), 0);
        break;
      case Kind::Folder:
        fs::create_directories(at / "inside");
        break;
      case Kind::DeviceNode:
        // /dev/zero itself where nodes may be made, else a link to it.
        if (mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) fs::create_symlink("/dev/zero", at);
        break;
      case Kind::HugeSparse: {
        std::ofstream(at, std::ios::binary) << "PELDA-REGISTRY-HIVE 1\n";
        fs::resize_file(at, std::uintmax_t{3} << 30);
        break;
      }
    }
  }

  std::unique_ptr<test_support::DeviceRunner> runner_;
};

// ---------------------------------------------------------------------------
// Every kind of thing at every name

class PlantedEverywhere : public HostileFiles, public testing::WithParamInterface<Kind> {};

TEST_P(PlantedEverywhere, NothingOutsideChangesNothingHangsMemoryStaysBounded) {
  ASSERT_NO_FATAL_FAILURE(InstallDevice());
  const fs::path snapshot = Root() / "snapshot";
  fs::copy(Device(), snapshot, fs::copy_options::recursive);
  // pocketpc's answers are kept per process; a process id above the
  // kernel's largest can only be a stale one.
  const std::vector<fs::path> names = {
      Device() / "registry.hive",         Device() / "registry.hive.tmp",   Device() / "registry.hive.corrupt",
      Device() / "registry.hive.rejected", Device() / "pocketpc.lock",      Install() / "MCDates.dat",
      Install() / "MCDates.tmp",          Install() / "MCDates.dat.bak",    Install() / "MCDates.bak.tmp",
      Install() / "MCDates.dat.rejected", Install() / "install.stamp",      Install() / "install.stamp.new",
      Cache() / "pocketpc" / "font-matches", Cache() / "pocketpc" / "font-matches.4194304.tmp",
      Shot(),                             Root() / "shot.png.tmp",          Tree(),
      Root() / "tree.json.tmp",
  };
  const Look victim = LookAt(Victim());
  for (const fs::path& name : names) {
    SCOPED_TRACE(std::string(KindName(GetParam())) + " at " + fs::relative(name, Root()).string());
    fs::remove_all(Device());
    fs::copy(snapshot, Device(), fs::copy_options::recursive);
    fs::remove_all(Shot());
    fs::remove_all(Tree());
    ASSERT_NO_FATAL_FAILURE(Plant(GetParam(), name));

    std::vector<Ran> runs;
    runs.push_back(Boot(kRecordToday));
    runs.push_back(Tool({"list"}));
    runs.push_back(Tool({"add", "2009-04-20"}));
    runs.push_back(Tool({"export", "--format", "ics", "-o", (Root() / "out.ics").string()}));
    for (const Ran& run : runs) {
      EXPECT_NE(run.status, 128 + SIGKILL) << "a run hung:\n" << run.output;
      EXPECT_LT(run.status, 128) << run.output;
    }
    EXPECT_EQ(LookAt(Victim()), victim) << "the file outside the folder changed";
    EXPECT_EQ(Listing(Outside()).size(), 1u) << "something new outside the folder";
    EXPECT_LT(LargestChildKiB(), kMaxRssKiB);
    std::error_code ec;
    fs::remove_all(name, ec);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlantedEverywhere,
                         testing::Values(Kind::SymbolicLink, Kind::HardLink, Kind::Fifo, Kind::Folder,
                                         Kind::DeviceNode, Kind::HugeSparse),
                         [](const testing::TestParamInfo<Kind>& info) { return KindName(info.param); });

// ---------------------------------------------------------------------------
// The faults met before, one by one

// The folder's lock was a file opened and truncated in place: a hard link
// under its name made a boot write "PID pocketpc" into a file elsewhere.
TEST_F(HostileFiles, AHardLinkAsTheLockIsNotWrittenThrough) {
  ASSERT_NO_FATAL_FAILURE(InstallDevice());
  const Look victim = LookAt(Victim());
  fs::remove(Device() / "pocketpc.lock");
  fs::create_hard_link(Victim(), Device() / "pocketpc.lock");
  EXPECT_EQ(Boot({}).status, 0);
  EXPECT_EQ(LookAt(Victim()), victim);
  EXPECT_EQ(Tool({"add", "2009-04-20"}).status, 0);
  EXPECT_EQ(LookAt(Victim()), victim);
}

// The backup's temporary name was opened to truncate in place: a hard link
// there turned the file elsewhere into a copy of the data file.
TEST_F(HostileFiles, AHardLinkAsTheBackupsTemporaryNameIsNotWrittenThrough) {
  ASSERT_NO_FATAL_FAILURE(InstallDevice());
  const Look victim = LookAt(Victim());
  fs::create_hard_link(Victim(), Install() / "MCDates.bak.tmp");
  const Ran add = Tool({"add", "2009-04-20"});
  EXPECT_EQ(add.status, 0) << add.output;
  EXPECT_EQ(LookAt(Victim()), victim);
  EXPECT_EQ(ReadText(Install() / "MCDates.dat.bak"), kOldDates);
  EXPECT_EQ(fs::hard_link_count(Install() / "MCDates.dat.bak"), 1u);
}

// A 3 GiB hive was read whole (minutes, gigabytes): it is refused by its
// size, kept aside, and the device boots with a fresh registry; the tool
// says so and writes nothing.
TEST_F(HostileFiles, AHugeHiveIsRefusedAtOnce) {
  ASSERT_NO_FATAL_FAILURE(InstallDevice());
  ASSERT_NO_FATAL_FAILURE(Plant(Kind::HugeSparse, Device() / "registry.hive"));
  const auto before = Listing(Device());
  const Ran list = Tool({"list"});
  EXPECT_EQ(list.status, 0) << list.output;
  EXPECT_NE(list.output.find("registry hive"), std::string::npos) << list.output;
  const Ran add = Tool({"add", "2009-04-20"});
  EXPECT_EQ(add.status, 1) << add.output;
  EXPECT_NE(add.output.find("nothing was written"), std::string::npos) << add.output;
  EXPECT_EQ(Listing(Device()), before) << "the tool changed the device folder";

  const Ran boot = Boot({});
  EXPECT_EQ(boot.status, 0) << boot.output;
  EXPECT_NE(boot.output.find("registry.hive.rejected"), std::string::npos) << boot.output;
  EXPECT_EQ(fs::file_size(Device() / "registry.hive.rejected"), std::uintmax_t{3} << 30);
  EXPECT_LT(fs::file_size(Device() / "registry.hive"), 65536u) << "a fresh registry is written";
  EXPECT_LT(LargestChildKiB(), kMaxRssKiB);
}

// One read error on the hive during a reading command moved the hive aside
// (and a second one replaced the first copy): the settings were lost.
TEST_F(HostileFiles, AReadErrorOnTheHiveChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(InstallDevice());
  const std::string hive = ReadText(Device() / "registry.hive");
  const std::string failing = ReadErrorsOn("registry.hive");
  const auto before = Listing(Device());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"list"}, {"export", "--format", "ics", "-o", (Root() / "out.ics").string()},
        {"add", "--dry-run", "2009-04-20"}, {"add", "2009-04-20"}}) {
    const Ran run = Tool(args, failing);
    EXPECT_NE(run.output.find("registry hive"), std::string::npos) << args[0] << ": " << run.output;
  }
  EXPECT_EQ(Listing(Device()), before) << "the tool changed the device folder";

  // The device reports it too, keeps the hive where it is and saves nothing
  // over it.
  const Ran boot = Boot({}, failing);
  EXPECT_EQ(boot.status, 0) << boot.output;
  EXPECT_NE(boot.output.find("no change is saved over it"), std::string::npos) << boot.output;
  EXPECT_EQ(ReadText(Device() / "registry.hive"), hive);
  EXPECT_FALSE(fs::exists(Device() / "registry.hive.corrupt"));
}

// The screenshot went through fopen: a planted link turned a file elsewhere
// into a picture, and a FIFO blocked the device for good. The window dump
// did the same.
TEST_F(HostileFiles, TheScreenshotNeitherFollowsNorBlocks) {
  ASSERT_NO_FATAL_FAILURE(InstallDevice());
  const Look victim = LookAt(Victim());
  for (Kind kind : {Kind::SymbolicLink, Kind::HardLink, Kind::Fifo}) {
    SCOPED_TRACE(KindName(kind));
    fs::remove_all(Shot());
    fs::remove_all(Tree());
    ASSERT_NO_FATAL_FAILURE(Plant(kind, Root() / "shot.png.tmp"));
    ASSERT_NO_FATAL_FAILURE(Plant(kind, Tree()));
    const Ran boot = Boot({});
    EXPECT_EQ(boot.status, 0) << boot.output;
    EXPECT_EQ(LookAt(Victim()), victim);
    EXPECT_EQ(ReadText(Shot()).substr(1, 3), "PNG");
    EXPECT_EQ(ReadText(Tree()).substr(0, 1), "{");
    EXPECT_FALSE(fs::exists(Root() / "shot.png.tmp"));
  }
}

// A data file that could not be read started the calendar empty without a
// word, and the next save replaced it: five dates became one.
TEST_F(HostileFiles, AnUnreadableDataFileIsReportedAndNotReplaced) {
  ASSERT_NO_FATAL_FAILURE(InstallDevice());
  const std::string failing = ReadErrorsOn("MCDates.dat");
  std::vector<std::string> lines = {"dump " + (Root() / "loaded.json").string(), "key enter"};
  lines.insert(lines.end(), kRecordToday.begin(), kRecordToday.end());
  lines.push_back("dump " + (Root() / "saved.json").string());
  lines.push_back("key enter");
  const Ran boot = Boot(lines, failing);
  EXPECT_EQ(boot.status, 0) << boot.output;
  // A message box (its text is the model's, checked in the model's tests:
  // 140 with 0 bytes read, then 135) is up after the load and after the save.
  for (const char* dump : {"loaded.json", "saved.json"}) {
    const std::string text = ReadText(Root() / dump);
    EXPECT_NE(text.find("\"class\": \"Dialog\""), std::string::npos) << dump << ": " << text.substr(0, 400);
  }
  EXPECT_EQ(ReadText(Install() / "MCDates.dat"), kOldDates);
  EXPECT_FALSE(fs::exists(Install() / "MCDates.tmp"));
}

// Temporary files left by a kill stayed until the next write, and the kept
// font answers' one for ever (its name holds the process id).
TEST_F(HostileFiles, TemporaryFilesOfAKilledWriterGoAtTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(InstallDevice());
  const std::vector<fs::path> stale = {Install() / "MCDates.tmp", Install() / "MCDates.bak.tmp",
                                       Device() / "registry.hive.tmp", Install() / "install.stamp.new",
                                       Cache() / "pocketpc" / "font-matches.4194304.tmp"};
  for (const fs::path& path : stale) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "cut short";
    ASSERT_TRUE(fs::exists(path));
  }
  const Ran boot = Boot({});
  EXPECT_EQ(boot.status, 0) << boot.output;
  for (const fs::path& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
  // The tool removes the data file's, only when it writes.
  std::ofstream(Install() / "MCDates.bak.tmp") << "cut short";
  EXPECT_EQ(Tool({"list"}).status, 0);
  EXPECT_TRUE(fs::exists(Install() / "MCDates.bak.tmp"));
  EXPECT_EQ(Tool({"add", "2009-04-20"}).status, 0);
  EXPECT_FALSE(fs::exists(Install() / "MCDates.bak.tmp"));
}

// ---------------------------------------------------------------------------
// The user's alone: 0700 folders, 0600 files, whatever the umask

// Entries below the device folder whose mode is not the private one.
std::vector<std::string> OpenEntries(const fs::path& folder) {
  std::vector<std::string> open;
  struct stat st {};
  if (stat(folder.c_str(), &st) == 0 && (st.st_mode & 07777) != 0700) {
    open.push_back(". " + std::to_string(st.st_mode & 07777));
  }
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (lstat(entry.path().c_str(), &st) != 0) continue;
    const mode_t want = S_ISDIR(st.st_mode) ? 0700 : 0600;
    if ((st.st_mode & 07777) != want) {
      open.push_back(fs::relative(entry.path(), folder).string() + " " + std::to_string(st.st_mode & 07777));
    }
  }
  return open;
}

TEST_F(HostileFiles, EverythingWrittenIsTheUsersAloneWhateverTheUmask) {
  for (const char* umask : {"000", "022"}) {
    SCOPED_TRACE(std::string("umask ") + umask);
    fs::remove_all(Device());
    const std::string environment = "sh -c " + ShellQuoted(std::string("umask ") + umask + " && exec \"$@\"") + " sh";
    std::vector<std::string> lines = kRecordToday;
    lines.insert(lines.end(), {"key softkey2", "key down", "key enter", "key softkey1"});   // Options, OK
    const Ran boot = Boot(lines, environment);
    ASSERT_EQ(boot.status, 0) << boot.output;
    EXPECT_EQ(OpenEntries(Device()), std::vector<std::string>{}) << "after a boot";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"add", "2009-04-20"}, {"remove", "2009-04-20"},
          {"import", (fs::path(PELDA_SOURCE_DIR) / "tests/tools/samples/tracker.json").string()}, {"clear"}}) {
      const Ran run = Tool(args, environment);
      EXPECT_EQ(run.status, 0) << args[0] << ": " << run.output;
      EXPECT_EQ(OpenEntries(Device()), std::vector<std::string>{}) << "after " << args[0];
    }
  }
}

// A folder made open by an earlier version is tightened, with one line.
TEST_F(HostileFiles, AFolderFoundOpenIsTightenedWithANotice) {
  ASSERT_NO_FATAL_FAILURE(InstallDevice());
  fs::permissions(Device(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(Install() / "MCDates.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  const Ran boot = Boot({});
  EXPECT_EQ(boot.status, 0) << boot.output;
  EXPECT_NE(boot.output.find("was open to other users; it is now private\n"), std::string::npos) << boot.output;
  EXPECT_EQ(OpenEntries(Device()), std::vector<std::string>{});
  const Ran again = Boot({});
  EXPECT_EQ(again.output.find("open to other users"), std::string::npos) << again.output;
}

}  // namespace
