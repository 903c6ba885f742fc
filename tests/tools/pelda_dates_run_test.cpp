// pelda-dates end to end: the executable on a device folder of its own.
#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/day_classification.h"
#include "model/options_word.h"
#include "platform/kernel/device_folder_lock.h"
#include "tests/support/test_device.h"
#include "tools/iso_date.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string output;   // stdout and stderr together
};

std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

Outcome Shell(const std::string& command) {
  Outcome outcome;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.output.append(buffer, n);
  const int raw = pclose(pipe);
  if (WIFEXITED(raw)) outcome.status = WEXITSTATUS(raw);
  return outcome;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int Day(const char* iso) { return ParseIsoDate(iso).value(); }

class PeldaDatesRun : public testing::Test {
 protected:
  void SetUp() override {
    // What the test makes in the device folder is private, as what the
    // device makes is: a more open folder would be tightened with a notice.
    umask(077);
    char pattern[] = "/tmp/pelda-dates-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    fs::create_directories(InstallFolder());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }

  fs::path Device() const { return m_dir / "device"; }
  fs::path InstallFolder() const { return Device() / "Program Files" / "Pelda"; }
  fs::path DataFile() const { return InstallFolder() / "MCDates.dat"; }
  static fs::path Sample(const std::string& name) { return fs::path(PELDA_SOURCE_DIR) / "tests/tools/samples" / name; }

  Outcome Tool(const std::vector<std::string>& args, const std::string& today = "2024-04-01") {
    std::string command = Quoted(std::string(PELDA_BINARY_DIR) + "/pelda-dates") + " --device " +
                          Quoted(Device().string()) + " --today " + today;
    for (const std::string& a : args) command += " " + Quoted(a);
    return Shell(command);
  }

  Outcome PocketPc(const std::vector<std::string>& args) {
    std::string command = Quoted(std::string(PELDA_BINARY_DIR) + "/pocketpc") + " --headless --device " +
                          Quoted(Device().string());
    for (const std::string& a : args) command += " " + Quoted(a);
    return Shell(command);
  }

  void WriteDataFile(const std::vector<const char*>& dates) {
    std::string bytes;
    for (const char* date : dates) {
      const int day = Day(date);
      bytes += static_cast<char>(day & 0xFF);
      bytes += static_cast<char>(day >> 8);
    }
    std::ofstream(DataFile(), std::ios::binary) << bytes;
  }

  void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(m_dir / name, std::ios::binary) << content;
  }

  fs::path m_dir;
};

// Without --device both programs name the same folder in their help.
TEST(PeldaDatesDefaults, TheDeviceFolderIsPocketpcsOwn) {
  const std::string bin = std::string(PELDA_BINARY_DIR);
  const std::string environments[][2] = {
      {"env -u XDG_DATA_HOME HOME=/tmp/pelda-home", "/tmp/pelda-home/.local/share/pocketpc"},
      {"env XDG_DATA_HOME=/tmp/pelda-data HOME=/tmp/pelda-home", "/tmp/pelda-data/pocketpc"},
  };
  for (const auto& [environment, folder] : environments) {
    const Outcome tool = Shell(environment + " " + Quoted(bin + "/pelda-dates") + " --help");
    const Outcome device = Shell(environment + " " + Quoted(bin + "/pocketpc") + " --help");
    EXPECT_NE(tool.output.find(folder), std::string::npos) << tool.output;
    EXPECT_NE(device.output.find(folder), std::string::npos) << device.output;
  }
}

// Every command answers --help, and the manual page describes every one.
TEST_F(PeldaDatesRun, EveryCommandHasHelpAndAPlaceInTheManualPage) {
  const std::string manual = ReadBytes(fs::path(PELDA_SOURCE_DIR) / "tools/pelda-dates.1");
  const Outcome top = Tool({"--help"});
  ASSERT_EQ(top.status, 0);
  const std::size_t listed = top.output.find("Subcommands:");
  ASSERT_NE(listed, std::string::npos) << top.output;
  std::istringstream lines(top.output.substr(listed));
  std::string line;
  int commands = 0;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    if (line.size() < 3 || line[0] != ' ' || line[2] == ' ') continue;
    const std::string command = line.substr(2, line.find(' ', 2) - 2);
    ++commands;
    const Outcome help = Tool({command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_NE(help.output.find("Usage: pelda-dates " + command), std::string::npos) << help.output;
    const bool described = manual.find("\n.B " + command + " ") != std::string::npos ||
                           manual.find("\n.B " + command + "\n") != std::string::npos ||
                           manual.find("\n.BI " + command + " ") != std::string::npos;
    EXPECT_TRUE(described) << command << " is not in the manual page";
  }
  EXPECT_EQ(commands, 6);
  EXPECT_EQ(Tool({"export", "--format", "xml"}).status, 2);
  EXPECT_EQ(Tool({"list"}, "2024-02-30").status, 2);
}

// Each kind of tracker export, imported into an empty calendar and exported
// back as CSV and JSON; the JSON export imported again gives the same file.
TEST_F(PeldaDatesRun, ImportsSampleFilesOfEachKindAndExportsThemBack) {
  const std::string threeStarts =
      "start,cycle_days,counted\n2024-01-05,29,yes\n2024-02-03,28,yes\n2024-03-02,,\n";
  struct Case {
    const char* sample;
    const char* report;   // the first line of the import's report
    std::string csv;
  };
  const Case cases[] = {
      {"bleeding_days.csv", "3 added, 0 already present, 0 refused", threeStarts},
      {"tracker.json", "3 added, 0 already present, 0 refused", threeStarts},
      {"calendar.ics", "3 added, 0 already present, 0 refused", threeStarts},
      {"starts_semicolon.csv", "2 added, 0 already present, 0 refused",
       "start,cycle_days,counted\n2023-11-10,28,yes\n2023-12-08,,\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample);
    fs::remove(DataFile());
    const Outcome imported = Tool({"import", Sample(c.sample).string()});
    ASSERT_EQ(imported.status, 0) << imported.output;
    EXPECT_EQ(imported.output.substr(0, imported.output.find('\n')), c.report) << imported.output;

    ASSERT_EQ(Tool({"export", "--format", "csv", "-o", (m_dir / "out.csv").string()}).status, 0);
    EXPECT_EQ(ReadBytes(m_dir / "out.csv"), c.csv);

    // The same file again: every period is already there, nothing is written.
    const std::string before = ReadBytes(DataFile());
    const Outcome again = Tool({"import", Sample(c.sample).string()});
    EXPECT_EQ(again.output.rfind("0 added, ", 0), 0u) << again.output;
    EXPECT_NE(again.output.find("nothing to write"), std::string::npos) << again.output;
    EXPECT_EQ(ReadBytes(DataFile()), before);

    ASSERT_EQ(Tool({"export", "--format", "json", "-o", (m_dir / "out.json").string()}).status, 0);
    fs::remove(DataFile());
    ASSERT_EQ(Tool({"import", (m_dir / "out.json").string()}).status, 0);
    EXPECT_EQ(ReadBytes(DataFile()), before);
  }
}

TEST_F(PeldaDatesRun, TheSamplesReportWhatTheySkip) {
  const Outcome json = Tool({"import", "--dry-run", Sample("tracker.json").string()});
  EXPECT_NE(json.output.find("skipped line 4: a record of type 'symptom'"), std::string::npos) << json.output;
  const Outcome ics = Tool({"import", "--dry-run", Sample("calendar.ics").string()});
  EXPECT_NE(ics.output.find("skipped line 18: an event with a time of day"), std::string::npos) << ics.output;
  EXPECT_NE(ics.output.find("dry run: nothing was written"), std::string::npos);
  EXPECT_FALSE(fs::exists(DataFile()));
}

TEST_F(PeldaDatesRun, DataFileToCsvToDataFileIsByteIdentical) {
  // The whole accepted range, and starts a day apart (a file of starts keeps
  // them apart: they are not bleeding days).
  WriteDataFile({"1970-01-01", "1999-12-31", "2000-02-29", "2023-05-01", "2023-05-02", "2023-05-04", "2030-12-31"});
  const std::string original = ReadBytes(DataFile());
  ASSERT_EQ(Tool({"export", "--format", "csv", "-o", (m_dir / "all.csv").string()}).status, 0);
  fs::remove(DataFile());
  const Outcome imported = Tool({"import", (m_dir / "all.csv").string()}, "2030-12-31");
  ASSERT_EQ(imported.status, 0) << imported.output;
  EXPECT_EQ(ReadBytes(DataFile()), original);
}

// The calendar file, read by an independent parser, holds the recorded
// starts, and the predicted starts and fertile days that the month view's
// grid shows for the same history and settings word.
TEST_F(PeldaDatesRun, CalendarFileParsesAndShowsWhatTheMonthViewShows) {
  const std::vector<const char*> starts = {"2023-11-10", "2023-12-06", "2024-01-05", "2024-02-03", "2024-03-02"};
  const OptionsWord words[] = {DefaultOptions, 0x1306 | OPT_SHADING, DefaultOptions | OPT_FIXED_DAYS};
  for (OptionsWord word : words) {
    SCOPED_TRACE(word);
    WriteDataFile(starts);
    // The settings word goes into the device's hive through the platform's
    // own registry, as the calendar's Options dialog stores it.
    ASSERT_TRUE(test_support::WithDeviceFolder(Device().string(), [&] { return WriteOptionsWord(word); }));

    const int months = 4;
    const fs::path ics = m_dir / "cycle.ics";
    const Outcome exported = Tool({"export", "--format", "ics", "--months", std::to_string(months), "-o", ics.string()});
    ASSERT_EQ(exported.status, 0) << exported.output;
    // The distribution's interpreter, where python3-icalendar is installed.
    const Outcome parsed = Shell("/usr/bin/python3 " + Quoted(std::string(PELDA_SOURCE_DIR) + "/tests/tools/read_ics.py") +
                                " " + Quoted(ics.string()));
    ASSERT_EQ(parsed.status, 0) << parsed.output;

    std::set<int> recorded, predicted, fertile;
    std::istringstream lines(parsed.output);
    std::string kind, first, end;
    while (lines >> kind >> first >> end) {
      for (int day = Day(first.c_str()); day < Day(end.c_str()); ++day) {
        if (kind == "recorded") recorded.insert(day);
        if (kind == "predicted") predicted.insert(day);
        if (kind == "fertile") fertile.insert(day);
      }
    }

    CycleHistory history;
    history.SetSize(static_cast<int>(starts.size()));
    for (std::size_t k = 0; k < starts.size(); ++k) history[static_cast<int>(k)] = static_cast<DayNumber>(Day(starts[k]));
    const CycleStats stats = ComputeCycleStats(history);
    std::set<int> gridPredicted, gridFertile;
    const char* monthStarts[] = {"2024-04-01", "2024-05-01", "2024-06-01", "2024-07-01"};
    for (const char* monthStart : monthStarts) {
      const int firstOfMonth = Day(monthStart);
      CycleState state{history, stats, word, static_cast<DayNumber>(firstOfMonth), static_cast<DayNumber>(Day("2024-04-01"))};
      MonthGrid grid;
      // The view's grid begins on the week's first day; six weeks cover the month either way.
      const int gridStart = firstOfMonth - 6;
      ASSERT_TRUE(BuildMonthGrid(grid, gridStart, state));
      for (int i = 0; i < MonthGridCells; ++i) {
        if (grid[i] & DAY_OTHER_MONTH) continue;
        if (grid[i] & DAY_PREDICTED_START) gridPredicted.insert(gridStart + i);
        if (grid[i] & (DAY_FERTILE | DAY_PREDICTED_FERTILE)) gridFertile.insert(gridStart + i);
      }
    }
    EXPECT_EQ(recorded.size(), starts.size());
    EXPECT_FALSE(gridPredicted.empty());
    EXPECT_EQ(predicted, gridPredicted);
    EXPECT_EQ(fertile, gridFertile);
  }
}

TEST_F(PeldaDatesRun, WritesKeepThePreviousFileAndRefusalsWriteNothing) {
  WriteDataFile({"2024-01-05"});
  const std::string first = ReadBytes(DataFile());
  Outcome added = Tool({"add", "2024-02-03", "2024-03-02"});
  ASSERT_EQ(added.status, 0) << added.output;
  EXPECT_EQ(ReadBytes(InstallFolder() / "MCDates.dat.bak"), first);
  const std::string second = ReadBytes(DataFile());
  EXPECT_EQ(second.size(), 6u);

  // One refused argument: nothing at all changes, and the reason is named.
  const Outcome refused = Tool({"add", "2024-03-20", "2024-04-02"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("2024-04-02 is in the future (today is 2024-04-01)"), std::string::npos)
      << refused.output;
  EXPECT_NE(refused.output.find("nothing was written"), std::string::npos);
  EXPECT_EQ(ReadBytes(DataFile()), second);
  EXPECT_EQ(ReadBytes(InstallFolder() / "MCDates.dat.bak"), first);

  EXPECT_EQ(Tool({"remove", "2024-02-03", "2024-02-04"}).status, 1);
  EXPECT_EQ(ReadBytes(DataFile()), second);
  ASSERT_EQ(Tool({"remove", "2024-02-03"}).status, 0);
  ASSERT_EQ(Tool({"clear"}).status, 0);
  EXPECT_EQ(ReadBytes(DataFile()), "");
  EXPECT_EQ(ReadBytes(InstallFolder() / "MCDates.dat.bak").size(), 4u);
  EXPECT_FALSE(fs::exists(InstallFolder() / "MCDates.tmp"));
  EXPECT_FALSE(fs::exists(InstallFolder() / "MCDates.bak.tmp"));

  // A file the calendar would not accept is never built upon.
  std::ofstream(DataFile(), std::ios::binary) << std::string("\x01\x00", 2);
  const Outcome bad = Tool({"add", "2024-03-01"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("holds a date outside 1970-01-01..2030-12-31"), std::string::npos) << bad.output;
  EXPECT_EQ(ReadBytes(DataFile()), std::string("\x01\x00", 2));
}

TEST_F(PeldaDatesRun, MalformedInputIsRefusedWithItsLineAndChangesNothing) {
  WriteDataFile({"2024-01-05"});
  const std::string before = ReadBytes(DataFile());
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  struct Case {
    const char* name;
    std::string content;
    const char* message;   // a part of the refusal
  };
  const Case cases[] = {
      {"bad_date.csv", "date\n2024-02-03\n2024-02-30\n", "line 3: '2024-02-30' in column 'date' is not a date"},
      {"no_date.csv", "date,flow\n2024-02-03,heavy\n,light\n", "line 3: has no date in column 'date'"},
      {"no_column.csv", "flow,notes\nheavy,x\n", "line 1: names no date column"},
      {"open_quote.csv", "date,notes\n2024-02-03,\"never closed\n", "line 2: has a quote that is not closed"},
      {"binary.csv", "date\n2024-02-03\n" + std::string("\x7f" "ELF\x00\x01\x02", 7), "line 3: holds binary data"},
      {"latin1.csv", "date,notes\n2024-02-03,Tr\xe4ume\n", "line 2: is not UTF-8 text"},
      {"utf16.csv", std::string("\xff\xfe" "d\0a\0t\0e\0", 10), "line 1: is UTF-16 text"},
      {"long_line.csv", "date\n" + std::string(5000, 'x') + "\n", "line 2: is longer than 4096 bytes"},
      {"huge.csv", "date\n" + std::string(9u << 20, '\n'), "is larger than 8 MiB"},
      {"syntax.json", "[\n  {\"type\": \"period\", \"date\": \"2024-02-03\"},\n  {\"type\": \"period\",,}\n]\n",
       "line 3: is not valid JSON"},
      {"bad_date.json", "[\n  {\"type\": \"period\", \"date\": \"2024-02-03\"},\n  {\"type\": \"period\", \"date\": \"03/02/2024\"}\n]\n",
       "line 3: '03/02/2024' is not a date"},
      {"object.json", "{\"type\": \"period\", \"date\": \"2024-02-03\"}\n", "line 1: is not a JSON array"},
      {"deep.json", deep + "\n", "line 1: nests deeper than 32 levels"},
      {"not_a_calendar.ics", "\nhello\n", "line 2: is not an iCalendar file"},
      {"no_start.ics", "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:x\nBEGIN:VEVENT\nUID:a\nSUMMARY:Period\nEND:VEVENT\nEND:VCALENDAR\n",
       "line 4: begins an event without a start"},
      {"bad_value.ics", "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:x\nBEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:2024XX05\nEND:VEVENT\nEND:VCALENDAR\n",
       "line 4: begins an event the iCalendar reader cannot read"},
      {"bad_day.ics", "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:x\nBEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20240230\nEND:VEVENT\nEND:VCALENDAR\n",
       "line 4: begins an event whose start is not a real date"},
      {"cut_short.ics", "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nDTSTART;VALUE=DATE:20240210\n", "is not a complete iCalendar file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.name, c.content);
    const Outcome outcome = Tool({"import", (m_dir / c.name).string()});
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("nothing was imported"), std::string::npos) << outcome.output;
    EXPECT_EQ(ReadBytes(DataFile()), before);
    EXPECT_FALSE(fs::exists(InstallFolder() / "MCDates.dat.bak"));
  }
  // A FIFO is refused at once, not waited on.
  ASSERT_EQ(mkfifo((m_dir / "pipe.csv").c_str(), 0600), 0);
  const Outcome fifo = Tool({"import", (m_dir / "pipe.csv").string()});
  EXPECT_EQ(fifo.status, 1);
  EXPECT_NE(fifo.output.find("is not a regular file"), std::string::npos) << fifo.output;
}

TEST_F(PeldaDatesRun, ALockedFolderIsNeitherWrittenNorBootedTwice) {
  WriteDataFile({"2024-01-05"});
  const std::string before = ReadBytes(DataFile());
  kernel::DeviceFolderLock device;
  ASSERT_EQ(device.Acquire(Device().string(), "pocketpc"), kernel::FolderLockStatus::Held);

  const std::string inUse = "is in use by pocketpc (process " + std::to_string(getpid()) + ")";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"add", "2024-02-03"}, {"remove", "2024-01-05"}, {"clear"}, {"import", Sample("tracker.json").string()}}) {
    const Outcome outcome = Tool(args);
    EXPECT_EQ(outcome.status, 1) << args[0];
    EXPECT_NE(outcome.output.find(inUse), std::string::npos) << outcome.output;
  }
  EXPECT_EQ(ReadBytes(DataFile()), before);
  // Reading is harmless while the device runs.
  EXPECT_EQ(Tool({"list"}).status, 0);
  EXPECT_EQ(Tool({"import", "--dry-run", Sample("tracker.json").string()}).status, 0);

  const Outcome second = PocketPc({});
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.output.find("pocketpc: the device folder " + Device().string() + " " + inUse), std::string::npos)
      << second.output;

  device.Release();
  EXPECT_EQ(Tool({"add", "2024-02-03"}).status, 0);
}

// A real device: pocketpc takes the lock at boot and then waits for its
// script, a FIFO the test writes only when it has seen the refusals.
TEST_F(PeldaDatesRun, ARunningDeviceHoldsItsFolder) {
  const fs::path script = m_dir / "script.fifo";
  ASSERT_EQ(mkfifo(script.c_str(), 0600), 0);
  const std::string pocketpc = std::string(PELDA_BINARY_DIR) + "/pocketpc";
  const std::string device = Device().string();
  const std::string log = (m_dir / "device.log").string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(out, 2);
    execl(pocketpc.c_str(), "pocketpc", "--headless", "--device", device.c_str(), "--script", script.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // The device holds the folder once it has written itself into the lock file.
  const std::string holder = std::to_string(child) + " pocketpc\n";
  for (int i = 0; i < 1000 && ReadBytes(Device() / kernel::kDeviceLockFile) != holder; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ReadBytes(Device() / kernel::kDeviceLockFile) != holder) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    FAIL() << "the device did not take its folder's lock: " << ReadBytes(log);
  }

  const Outcome tool = Tool({"add", "2024-02-03"});
  const Outcome second = PocketPc({});
  // Let the first device go on: an empty script, so it stops at its first idle.
  const int writer = open(script.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  close(writer);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadBytes(log);

  const std::string inUse = "is in use by pocketpc (process " + std::to_string(child) + ")";
  EXPECT_EQ(tool.status, 1);
  EXPECT_NE(tool.output.find(inUse), std::string::npos) << tool.output;
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.output.find(inUse), std::string::npos) << second.output;
  EXPECT_EQ(Tool({"add", "2024-02-03"}).status, 0) << "the folder is free once the device has ended";
}

}  // namespace
