// pelda-dates end to end: the executable on a device folder of its own.
#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/day_classification.h"
#include "model/options_word.h"
#include "platform/kernel/device_folder_lock.h"
#include "tests/support/device_runner.h"
#include "tests/support/test_device.h"
#include "tests/support/version_line.h"
#include "tests/tools/pelda_dates_shell.h"
#include "tools/iso_date.h"

namespace {

using namespace pelda_dates_test;

// Throws when the text is no real date, so a mistyped date stops the test.
int Day(const char* iso) { return ParseIsoDate(iso).value(); }

// The tool on a device folder of the device runner's own, beside which the
// test keeps its files (m_dir); pocketpc is booted on the folder through
// the same runner.
class PeldaDatesRun : public testing::Test {
 protected:
  // What the test makes in the device folder is private, as what the
  // device makes is: a more open folder would be tightened with a notice.
  static void SetUpTestSuite() { umask(077); }
  void SetUp() override { fs::create_directories(InstallFolder()); }

  fs::path Device() const { return m_device.DeviceFolder(); }
  fs::path InstallFolder() const { return m_device.InstallFolder(); }
  fs::path DataFile() const { return pelda_dates_test::DataFile(Device()); }

  std::string ToolLine(const std::vector<std::string>& args, const std::string& today = "2024-04-01") const {
    return pelda_dates_test::ToolLine(Device(), today, args);
  }

  // Runs the tool and hands back its exit status and output. A later day has to be passed when a
  // test records dates after 1 April 2024.
  Outcome Tool(const std::vector<std::string>& args, const std::string& today = "2024-04-01") {
    return Shell(ToolLine(args, today));
  }

  // The starts a data file (or its backup) holds, as ISO dates.
  std::vector<std::string> Starts(const fs::path& path) const {
    const std::string bytes = ReadBytes(path);
    // A missing file gives this one entry, while an empty history gives an empty list.
    if (bytes == "<missing>") return {"<missing>"};
    std::vector<std::string> dates;
    // A start is two bytes, low byte first, counting days from 1 January 1904. The bytes 3A AB are
    // 0xAB3A, or 43834, which is 5 January 2024. A single byte left at the end is ignored.
    for (std::size_t k = 0; k + 1 < bytes.size(); k += 2) {
      // Without the casts a byte of 0x80 or more would be negative wherever char is signed, and
      // the combined day would be wrong.
      dates.push_back(FormatIsoDate(static_cast<unsigned char>(bytes[k]) | (static_cast<unsigned char>(bytes[k + 1]) << 8)));
    }
    return dates;
  }

  // pocketpc booted headless on the device folder.
  test_support::RunOutcome PocketPc() { return m_device.RunRaw({"--headless", "--device", Device().string()}); }

  fs::path Backup() const { return InstallFolder() / "MCDates.dat.bak"; }

  void WriteDataFile(const std::vector<const char*>& dates) {
    std::vector<DayNumber> days;
    for (const char* date : dates) days.push_back(static_cast<DayNumber>(Day(date)));
    m_device.WriteDates(days);
  }

  // Puts a file beside the device folder, not inside it, so an input file is not part of the
  // device.
  void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(m_dir / name, std::ios::binary) << content;
  }

  test_support::DeviceRunner m_device{"dates", {}};   // the built ROM folder
  const fs::path m_dir = m_device.Root();
};

// Without --device both programs name the same folder in their help.
TEST(PeldaDatesDefaults, TheDeviceFolderIsPocketpcsOwn) {
  const std::string bin = std::string(PELDA_BINARY_DIR);
  const std::string environments[][2] = {
      {"env -u XDG_DATA_HOME HOME=/tmp/pelda-home", "/tmp/pelda-home/.local/share/pocketpc"},
      {"env XDG_DATA_HOME=/tmp/pelda-data HOME=/tmp/pelda-home", "/tmp/pelda-data/pocketpc"},
  };
  test_support::DeviceRunner runner("defaults", {});
  for (const auto& [environment, folder] : environments) {
    const Outcome tool = Shell(environment + " " + Quoted(bin + "/pelda-dates") + " --help");
    const test_support::RunOutcome device = runner.RunRaw({"--help"}, environment);
    EXPECT_NE(tool.output.find(folder), std::string::npos) << tool.output;
    EXPECT_NE(device.output.find(folder), std::string::npos) << device.output;
  }
}

// Every command answers --help, and the manual page describes every one.
TEST_F(PeldaDatesRun, EveryCommandHasHelpAndAPlaceInTheManualPage) {
  const std::string manual = ReadBytes(fs::path(PELDA_SOURCE_DIR) / "tools/pelda-dates.1");
  const Outcome top = Tool({"--help"});
  ASSERT_EQ(top.status, 0);
  // Only what follows this heading is scanned, so option lines earlier in the help are not taken
  // for commands.
  const std::size_t listed = top.output.find("Subcommands:");
  ASSERT_NE(listed, std::string::npos) << top.output;
  std::istringstream lines(top.output.substr(listed));
  std::string line;
  int commands = 0;
  // Drops the heading itself.
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    // A command's line is indented by exactly two characters. Deeper indented lines continue a
    // description and are passed over, as are lines too short to hold a name.
    if (line.size() < 3 || line[0] != ' ' || line[2] == ' ') continue;
    // The name runs from the third character to the next space, so "  add  ..." gives "add".
    const std::string command = line.substr(2, line.find(' ', 2) - 2);
    ++commands;
    const Outcome help = Tool({command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_NE(help.output.find("Usage: pelda-dates " + command), std::string::npos) << help.output;
    // The name may stand in bold alone, in bold with more text, or in bold followed by an italic
    // argument. The line break before the macro and the space or line break after the name make it
    // match as a whole word at the start of a line.
    const bool described = manual.find("\n.B " + command + " ") != std::string::npos ||
                           manual.find("\n.B " + command + "\n") != std::string::npos ||
                           manual.find("\n.BI " + command + " ") != std::string::npos;
    EXPECT_TRUE(described) << command << " is not in the manual page";
  }
  // Without a count, a change in the help's layout that made the scan find nothing would pass
  // unnoticed. It has to be raised or lowered along with the tool's commands.
  EXPECT_EQ(commands, 10);
  // Status 2 stands for a command line that is wrong in itself, here an unknown format and then an
  // impossible --today. A well-formed command that cannot be carried out ends with 1 in the other
  // tests.
  EXPECT_EQ(Tool({"export", "--format", "xml"}).status, 2);
  EXPECT_EQ(Tool({"list"}, "2024-02-30").status, 2);
}

TEST_F(PeldaDatesRun, VersionNamesTheToolAndItsRelease) {
  const Outcome o = Tool({"--version"});
  EXPECT_EQ(o.status, 0);
  EXPECT_TRUE(test_support::IsVersionLine(o.output, "pelda-dates")) << o.output;
}

// Each kind of tracker export, imported into an empty calendar and exported
// back as CSV and JSON; the JSON export imported again gives the same file.
TEST_F(PeldaDatesRun, ImportsSampleFilesOfEachKindAndExportsThemBack) {
  // cycle_days is the distance to the next start: 29 from 5 January to 3 February, and 28 from
  // there to 2 March in a leap year. The last start has no successor, so both of its fields stay
  // empty.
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
    // Each sample starts from an empty calendar; otherwise the starts of the sample before would
    // count as already present.
    fs::remove(DataFile());
    const Outcome imported = Tool({"import", Sample(c.sample).string()});
    ASSERT_EQ(imported.status, 0) << imported.output;
    // Only the first line is compared, as the lines after it list details that differ between
    // samples.
    EXPECT_EQ(imported.output.substr(0, imported.output.find('\n')), c.report) << imported.output;

    ASSERT_EQ(Tool({"export", "--format", "csv", "-o", (m_dir / "out.csv").string()}).status, 0);
    EXPECT_EQ(ReadBytes(m_dir / "out.csv"), c.csv);

    // The same file again: every period is already there, nothing is written.
    const std::string before = ReadBytes(DataFile());
    const Outcome again = Tool({"import", Sample(c.sample).string()});
    // rfind from position 0 tests how the output begins. The rest of that line holds the number
    // already present, which depends on the sample.
    EXPECT_EQ(again.output.rfind("0 added, ", 0), 0u) << again.output;
    EXPECT_NE(again.output.find("nothing to write"), std::string::npos) << again.output;
    EXPECT_EQ(ReadBytes(DataFile()), before);

    ASSERT_EQ(Tool({"export", "--format", "json", "-o", (m_dir / "out.json").string()}).status, 0);
    // The calendar is emptied before the tool's own JSON is read, so equal bytes afterwards can
    // only come from that file.
    fs::remove(DataFile());
    ASSERT_EQ(Tool({"import", (m_dir / "out.json").string()}).status, 0);
    EXPECT_EQ(ReadBytes(DataFile()), before);
  }
}

TEST_F(PeldaDatesRun, TheSamplesReportWhatTheySkip) {
  // A dry run gives the full report without saving. Nothing has written a data file in this test,
  // so at the end there must still be none.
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
  // The last date is 31 December 2030. With the usual day of 1 April 2024 it would be refused as
  // lying in the future, so this import runs with that date as its today.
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
    const Outcome parsed = Shell(ReadIcsLine(ics));
    ASSERT_EQ(parsed.status, 0) << parsed.output;

    CycleHistory history;
    history.SetSize(static_cast<int>(starts.size()));
    for (std::size_t k = 0; k < starts.size(); ++k) history[static_cast<int>(k)] = static_cast<DayNumber>(Day(starts[k]));
    const CycleStats stats = ComputeCycleStats(history);

    // The months asked for are compared with the month grids; the places
    // the file names past them (so that a later export replaces them) are
    // the model's marks all the same.
    const int rangeEnd = Day("2024-08-01");
    std::set<int> recorded, predicted, fertile;
    std::istringstream lines(parsed.output);
    std::string kind, first, end;
    while (lines >> kind >> first >> end) {
      for (int day = Day(first.c_str()); day < Day(end.c_str()); ++day) {
        if (kind == "recorded") recorded.insert(day);
        if (day >= rangeEnd && kind != "recorded") {
          const DayFlags flags = ClassifyDay(day, history, stats, word);
          EXPECT_TRUE(kind == "predicted" ? (flags & DAY_PREDICTED_START) != 0
                                          : (flags & DAY_PREDICTED_FERTILE) != 0)
              << kind << " " << FormatIsoDate(day);
          continue;
        }
        if (kind == "predicted") predicted.insert(day);
        if (kind == "fertile") fertile.insert(day);
      }
    }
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

// One event of a calendar file, as the file or a calendar's folder holds it.
struct CalendarEvent {
  // The dates stay as written in the file; they are compared as text and not interpreted.
  std::string start, end, summary;
  // Compares all three fields, so an event that kept its UID but moved or changed its title counts
  // as different.
  friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;
};

// The events of iCalendar text by UID (our files and khal's keep every line
// short, so no line is folded).
std::map<std::string, CalendarEvent> EventsByUid(const std::string& text) {
  std::map<std::string, CalendarEvent> events;
  std::istringstream lines(text);
  std::string line, uid;
  CalendarEvent event;
  while (std::getline(lines, line)) {
    // Lines in iCalendar end in CR and LF, and getline takes off only the LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto value = [&](const char* name) {
      return line.rfind(name, 0) == 0 ? line.substr(line.find(':') + 1) : std::string();
    };
    // Starts each event afresh, so a field that one event lacks is not carried over from the event
    // before.
    if (line == "BEGIN:VEVENT") event = {};
    if (line.rfind("UID:", 0) == 0) uid = value("UID:");
    // The name is matched without its colon because parameters may follow it:
    // "DTSTART;VALUE=DATE:20240105" gives "20240105", the text after the first colon.
    if (line.rfind("DTSTART", 0) == 0) event.start = line.substr(line.find(':') + 1);
    if (line.rfind("DTEND", 0) == 0) event.end = line.substr(line.find(':') + 1);
    if (line.rfind("SUMMARY", 0) == 0) event.summary = line.substr(line.find(':') + 1);
    // Events are stored once complete. If a UID occurs twice in the text, the later event replaces
    // the earlier one.
    if (line == "END:VEVENT") events[uid] = event;
  }
  return events;
}

// Our calendar file names each event's kind where calendar programs keep
// it, in the device's language, and imports back as only the recorded
// starts whichever of the marks survived, calcurse's re-export included.
TEST_F(PeldaDatesRun, OwnCalendarFileComesBackAsWhatItWas) {
  const std::vector<std::string> starts = {"2023-10-01", "2023-10-30", "2023-11-28", "2023-12-27", "2024-01-25",
                                           "2024-02-23", "2024-03-24"};
  struct Language {
    const char* id;
    const char* titles[3];   // recorded, predicted, fertile
  };
  const Language languages[] = {
      {"0x0409", {"Period start", "Predicted period start", "Fertile days"}},
      {"0x0804", {"经期首日", "预测经期首日", "易孕期"}},
      {"0x0404", {"經期首日", "預測經期首日", "易受孕期"}},
  };
  // What a calendar program keeps of each line: a filter over the file.
  struct Keeps {
    const char* name;
    // Returns true for a line that is to be left out.
    std::function<bool(const std::string&)> drops;
  };
  // The second and third filters each leave a single mark by which an event can be recognised, the
  // title or the category, so each of them has to be enough on its own.
  const Keeps keeps[] = {
      {"everything", [](const std::string&) { return false; }},
      {"the summary", [](const std::string& l) { return l.rfind("X-", 0) == 0 || l.rfind("CATEGORIES", 0) == 0 ||
                                                        l.rfind("UID", 0) == 0; }},
      {"the categories", [](const std::string& l) { return l.rfind("X-", 0) == 0 || l.rfind("SUMMARY", 0) == 0 ||
                                                           l.rfind("UID", 0) == 0; }},
  };
  for (const Language& language : languages) {
    SCOPED_TRACE(language.id);
    fs::remove(DataFile());
    std::vector<std::string> add = {"add"};
    add.insert(add.end(), starts.begin(), starts.end());
    ASSERT_EQ(Tool(add).status, 0);
    const fs::path ics = m_dir / "own.ics";
    ASSERT_EQ(Tool({"--language", language.id, "export", "--format", "ics", "--months", "3", "-o", ics.string()}).status, 0);
    const std::string text = ReadBytes(ics);
    for (const char* title : language.titles) {
      // The line ends on both sides make the title match the whole value, so a longer title that
      // merely contains it does not count.
      EXPECT_NE(text.find("\r\nSUMMARY:" + std::string(title) + "\r\n"), std::string::npos) << title;
      EXPECT_NE(text.find("\r\nCATEGORIES:" + std::string(title) + "\r\n"), std::string::npos) << title;
    }
    // A recorded start is identified by its date, which does not change. Predictions are
    // identified by their place, such as "next", so that the same UID can move to another date in
    // a later export.
    EXPECT_NE(text.find("UID:recorded-2024-03-24@pelda-dates"), std::string::npos);
    EXPECT_NE(text.find("UID:predicted-next@pelda-dates"), std::string::npos);
    EXPECT_NE(text.find("UID:fertile-last@pelda-dates"), std::string::npos);
    EXPECT_NE(text.find("\r\nSEQUENCE:"), std::string::npos);

    std::vector<std::pair<std::string, std::string>> versions;   // name, text
    for (const Keeps& k : keeps) {
      std::string kept;
      std::istringstream lines(text);
      std::string line;
      while (std::getline(lines, line)) {
        // The CR stays at the end of each line, so adding the LF restores the original line
        // ending.
        if (!k.drops(line)) kept += line + "\n";
      }
      versions.emplace_back(k.name, kept);
    }
    // calcurse keeps neither X- properties nor categories nor UIDs.
    const fs::path calcurse = m_dir / ("calcurse-" + std::string(language.id));
    // Each language gets an empty calendar of its own, so events imported for the language before
    // do not come back in this export.
    fs::create_directories(calcurse);
    const Outcome in = Shell("calcurse -D " + Quoted(calcurse.string()) + " -i " + Quoted(ics.string()));
    ASSERT_EQ(in.status, 0) << in.output;
    // Error output is dropped because what is captured here is used as calendar text below.
    const Outcome back = Shell("calcurse -D " + Quoted(calcurse.string()) + " --export=ical 2>/dev/null");
    ASSERT_EQ(back.status, 0) << back.output;
    // Confirms that this version really has lost the private properties and so tests recognition
    // without them.
    EXPECT_EQ(back.output.find("X-PELDA"), std::string::npos);
    versions.emplace_back("calcurse", back.output);

    for (const auto& [name, version] : versions) {
      SCOPED_TRACE(name);
      WriteFile("again.ics", version);
      // Emptied for every version, so the starts found afterwards come from this import alone.
      fs::remove(DataFile());
      const Outcome imported = Tool({"import", (m_dir / "again.ics").string()});
      EXPECT_EQ(imported.status, 0) << imported.output;
      // The exact list also catches a predicted start taken for a recorded one, which would show
      // up as an extra date.
      EXPECT_EQ(Starts(DataFile()), starts) << imported.output;
      // The predictions have to be skipped because they were recognised, not for some other
      // reason.
      EXPECT_NE(imported.output.find("a predicted period start exported by pelda-dates"), std::string::npos);
    }
  }
}

// A changed history exported again replaces the events of the earlier file
// in a calendar (khal) where they are: no prediction or fertile window of
// the earlier file stays beside the new ones.
TEST_F(PeldaDatesRun, ACalendarReplacesEveryPredictionOnReimport) {
  const fs::path config = m_dir / "khal-config";
  const fs::path events = m_dir / "khal-calendar";
  fs::create_directories(config / "khal");
  fs::create_directories(events);
  std::ofstream(config / "khal" / "config")
      << "[calendars]\n[[pelda]]\npath = " << events.string() << "\ntype = calendar\n"
      << "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
      << "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
      << "[default]\ndefault_calendar = pelda\n";
  // Pointing both folders into the temporary directory keeps the user's own khal settings and
  // calendars out of the test. The batch option stops khal from asking questions that nobody would
  // answer.
  const std::string khal = "env XDG_CONFIG_HOME=" + Quoted(config.string()) + " XDG_DATA_HOME=" +
                           Quoted((m_dir / "khal-data").string()) + " khal import --batch -a pelda ";

  // Two exports of the same months: before and after the next start is
  // recorded, and one a month later after one more.
  WriteDataFile({"2023-10-01", "2023-10-30", "2023-11-28", "2023-12-27", "2024-01-25", "2024-02-23"});
  struct Export {
    const char* added;   // recorded before this export; empty for none
    const char* today;
  };
  // The first export predicts a start that the second has recorded, and the third does the same a
  // month later. Each time the predictions shift while the calendar still holds the older ones.
  const Export exports[] = {{"", "2024-03-10"}, {"2024-03-24", "2024-03-25"}, {"2024-04-20", "2024-04-21"}};
  // Collects the events of all exports so far, each as it was last written.
  std::map<std::string, CalendarEvent> previous;
  for (const Export& e : exports) {
    SCOPED_TRACE(e.today);
    if (e.added[0] != 0) {
      // The export's own day is passed on, as 20 April 2024 would be in the future for the default
      // of 1 April.
      ASSERT_EQ(Tool({"add", e.added}, e.today).status, 0);
    }
    const fs::path file = m_dir / (std::string(e.today) + ".ics");
    ASSERT_EQ(Tool({"export", "--format", "ics", "--months", "12", "-o", file.string()}, e.today).status, 0);
    const Outcome imported = Shell(khal + Quoted(file.string()));
    ASSERT_EQ(imported.status, 0) << imported.output;

    const std::map<std::string, CalendarEvent> exported = EventsByUid(ReadBytes(file));
    std::map<std::string, CalendarEvent> held;
    // Reads what khal has stored after the import. The events are merged by UID, however they are
    // divided among its files.
    for (const fs::directory_entry& entry : fs::directory_iterator(events)) {
      for (const auto& [uid, event] : EventsByUid(ReadBytes(entry.path()))) held[uid] = event;
    }
    // A UID missing from the calendar yields an empty event here, which differs from the exported
    // one and is reported.
    for (const auto& [uid, event] : exported) EXPECT_EQ(held[uid], event) << uid;
    // What the calendar holds beyond this file is only what an earlier file
    // said of a date that has not moved: a recorded start, or the fertile
    // window of a recorded cycle, unchanged.
    for (const auto& [uid, event] : held) {
      if (exported.count(uid) != 0) continue;
      // The prefix "fertile-20" matches windows named by a year. One named by its place, such as
      // "fertile-last", has to be replaced by the new file and may not be left over.
      EXPECT_TRUE(uid.rfind("recorded-", 0) == 0 || uid.rfind("fertile-20", 0) == 0) << uid << " stayed behind";
      // Anything left over must have come from an earlier export, so the calendar has not gained
      // an event under an unknown name.
      EXPECT_EQ(previous.count(uid), 1u) << uid;
    }
    for (const auto& [uid, event] : exported) previous[uid] = event;
  }
}

TEST_F(PeldaDatesRun, WritesKeepThePreviousFileAndRefusalsWriteNothing) {
  WriteDataFile({"2024-01-05"});
  const std::string first = ReadBytes(DataFile());
  Outcome added = Tool({"add", "2024-02-03", "2024-03-02"});
  ASSERT_EQ(added.status, 0) << added.output;
  // One save keeps one generation: the backup is the file as it stood before this command, not
  // before each of the two dates.
  EXPECT_EQ(ReadBytes(InstallFolder() / "MCDates.dat.bak"), first);
  const std::string second = ReadBytes(DataFile());
  // Three starts of two bytes each.
  EXPECT_EQ(second.size(), 6u);

  // One refused argument: nothing at all changes, and the reason is named.
  const Outcome refused = Tool({"add", "2024-03-20", "2024-04-02"});
  // 20 March could have been added, but 2 April is after today. A command is carried out as a
  // whole or not at all, so the valid date is not written either.
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("2024-04-02 is in the future (today is 2024-04-01)"), std::string::npos)
      << refused.output;
  EXPECT_NE(refused.output.find("nothing was written"), std::string::npos);
  EXPECT_EQ(ReadBytes(DataFile()), second);
  EXPECT_EQ(ReadBytes(InstallFolder() / "MCDates.dat.bak"), first);

  // 4 February is not recorded, and that refuses the removal of 3 February too.
  EXPECT_EQ(Tool({"remove", "2024-02-03", "2024-02-04"}).status, 1);
  EXPECT_EQ(ReadBytes(DataFile()), second);
  ASSERT_EQ(Tool({"remove", "2024-02-03"}).status, 0);
  ASSERT_EQ(Tool({"clear"}).status, 0);
  // The file still exists after clear and is empty; a deleted one would read as "<missing>".
  EXPECT_EQ(ReadBytes(DataFile()), "");
  // The backup holds the two starts that were left before clear, at two bytes each.
  EXPECT_EQ(ReadBytes(InstallFolder() / "MCDates.dat.bak").size(), 4u);
  // Saving goes through temporary names, and a finished save must not leave them behind.
  EXPECT_FALSE(fs::exists(InstallFolder() / "MCDates.tmp"));
  EXPECT_FALSE(fs::exists(InstallFolder() / "MCDates.bak.tmp"));

  // A file the calendar would not accept is never built upon.
  std::ofstream(DataFile(), std::ios::binary) << std::string("\x01\x00", 2);
  // The stored day number is 1, which is 2 January 1904 and before the accepted range. The add is
  // refused although its own date is fine, and the file keeps its bytes.
  const Outcome bad = Tool({"add", "2024-03-01"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("holds a date outside 1970-01-01..2030-12-31"), std::string::npos) << bad.output;
  EXPECT_EQ(ReadBytes(DataFile()), std::string("\x01\x00", 2));
}

// The backup keeps the last history worth keeping: clearing twice, or any
// write over an empty file, never empties it, and restore swaps it back in.
TEST_F(PeldaDatesRun, TheBackupIsNeverReplacedByAnEmptyOrUnchangedHistory) {
  using Dates = std::vector<std::string>;
  const Dates three = {"2024-01-05", "2024-02-03", "2024-03-02"};
  WriteDataFile({"2024-01-05", "2024-02-03", "2024-03-02"});
  // A command, words from its output, and the contents of both files afterwards.
  struct Step {
    std::vector<std::string> args;
    const char* says;   // a part of its output
    Dates data;
    Dates backup;
  };
  // The steps form a chain: each starts from the files the one before left, so their order
  // matters. Restore exchanges the two files, which is why a second restore undoes the first.
  // Saving over an empty history leaves the backup alone: after both clears and the add it still
  // holds the three starts. When file and backup are equal, restore has nothing to exchange.
  const Step steps[] = {
      {{"clear"}, "removed all 3 period starts", {}, three},
      {{"clear"}, "nothing to write", {}, three},
      {{"add", "2024-03-20"}, "added 2024-03-20", {"2024-03-20"}, three},
      {{"restore", "--dry-run"}, "dry run: nothing was written", {"2024-03-20"}, three},
      {{"restore"}, "restored 3 period starts (2024-01-05 to 2024-03-02)", three, {"2024-03-20"}},
      {{"restore"}, "restored 1 period starts", {"2024-03-20"}, three},
      {{"restore"}, "restored 3 period starts", three, {"2024-03-20"}},
      {{"remove", "2024-03-02"}, "removed 2024-03-02", {"2024-01-05", "2024-02-03"}, three},
      {{"add", "2024-03-02"}, "added 2024-03-02", three, {"2024-01-05", "2024-02-03"}},
      {{"remove", "2024-01-05", "2024-02-03", "2024-03-02"}, "removed", {}, three},
      {{"import", Sample("tracker.json").string()}, "3 added", three, three},
      {{"restore"}, "already holds the 3 starts", three, three},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.args[0] + (step.args.size() > 1 ? " " + step.args[1] : ""));
    const Outcome outcome = Tool(step.args);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find(step.says), std::string::npos) << outcome.output;
    EXPECT_EQ(Starts(DataFile()), step.data);
    EXPECT_EQ(Starts(Backup()), step.backup);
  }
  // With no backup at all, restore has to fail and name the file it looked for.
  fs::remove(Backup());
  const Outcome none = Tool({"restore"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.output.find("there is no " + Backup().string() + " to restore"), std::string::npos) << none.output;
}

// A failed save prints no report of changes, only why it failed.
TEST_F(PeldaDatesRun, TheReportFollowsASuccessfulWriteOnly) {
  WriteDataFile({"2024-01-05"});
  // A folder under the temporary file's name, not empty: the save cannot
  // clear the name, so it fails before anything is replaced.
  fs::create_directories(InstallFolder() / "MCDates.tmp" / "busy");
  // Each command would change the stored history, so each has to attempt a save and cannot end
  // early with nothing to write.
  const std::vector<std::vector<std::string>> commands = {
      {"add", "2024-02-03"}, {"remove", "2024-01-05"}, {"clear"}, {"import", Sample("tracker.json").string()}};
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args[0]);
    // With error output thrown away, whatever remains is the report, and it must be empty after a
    // failed save.
    const Outcome stdoutOnly = Shell(ToolLine(args) + " 2>/dev/null");
    EXPECT_EQ(stdoutOnly.status, 1);
    EXPECT_EQ(stdoutOnly.output, "");
    // Run again with both streams captured to see the reason. This works because the first attempt
    // changed nothing, so the second meets the same state.
    const Outcome both = Tool(args);
    EXPECT_NE(both.output.find("could not be written; it is as it was"), std::string::npos) << both.output;
    EXPECT_EQ(Starts(DataFile()), std::vector<std::string>{"2024-01-05"});
  }
}

// Every problem says what is wrong and what to do, and the commands that can
// serve a file the calendar rejects still do.
TEST_F(PeldaDatesRun, MessagesSayWhatIsWrongAndWhatToDo) {
  const fs::path elsewhere = m_dir / "elsewhere";
  fs::create_directories(elsewhere);
  // One valid start followed by one outside the range, so a command can use the first and has to
  // deal with the second. The length is given because the text holds a zero byte.
  const std::string outOfRange = std::string("\x3A\xAB", 2) + std::string("\x01\x00", 2);   // 2024-01-05, 1904-01-02
  struct Case {
    // The set-up step prepares the data file or leaves it absent. Each text listed has to occur in
    // the output, in no particular order.
    const char* name;
    std::function<void()> setUp;
    std::string command;   // a shell line; {tool} is the tool with --device and --today
    int status;
    std::vector<std::string> says;
  };
  // Ends after the options, so each case can add its command and any redirection. The value also
  // serves for commands behind a pipe, where the shell reports the tool's status because it comes
  // last.
  const std::string tool = ToolLine({});
  const std::string notDevice = Quoted(std::string(PELDA_BINARY_DIR) + "/pelda-dates") + " --device " +
                                Quoted(elsewhere.string());
  // The link points to nothing, so it must be noticed as a link and not reported as a missing
  // file. With an unusable entry, add is refused, export leaves the entry out, and clear counts
  // only the one valid start and keeps the old file under another name. Counting 120 months from
  // April 2024 ends in March 2034, past the last year predictions reach.
  const Case cases[] = {
      {"link", [&] { fs::create_symlink(m_dir / "other.dat", DataFile()); }, tool + " add 2024-03-20", 1,
       {"MCDates.dat is a symbolic link", "Replace the link with a copy of the file it points to",
        "nothing was written"}},
      {"fifo", [&] { mkfifo(DataFile().c_str(), 0600); }, tool + " list", 1,
       {"MCDates.dat is a FIFO (named pipe), not a regular file", "Move it out of the way"}},
      {"out of range, add", [&] { std::ofstream(DataFile(), std::ios::binary) << outOfRange; },
       tool + " add 2024-03-20", 1,
       {"holds a date outside 1970-01-01..2030-12-31 (entry 2 of 2 is 1904-01-02)", "pelda-dates export -o",
        "pelda-dates restore (there is no " + Backup().string() + ")"}},
      {"out of range, export", [&] { std::ofstream(DataFile(), std::ios::binary) << outOfRange; },
       tool + " export", 0,
       {"start,cycle_days,counted\n2024-01-05,,\n", "entry 2 of 2 is 1904-01-02, outside", "the export leaves it out"}},
      {"out of range, clear", [&] { std::ofstream(DataFile(), std::ios::binary) << outOfRange; }, tool + " clear", 0,
       {"removed all 1 period starts", "is kept as " + DataFile().string() + ".rejected"}},
      {"not a real date", [] {}, tool + " add 2024-02-31", 1,
       {"2024-02-31 is not a real date (February 2024 has 29 days)"}},
      {"missing folder", [] {}, tool + " export -o " + Quoted((m_dir / "ex" / "m1.ics").string()), 1,
       {"the folder " + (m_dir / "ex").string() + " does not exist (create it first"}},
      {"full output", [] {}, tool + " export --format ics > /dev/full", 1,
       {"cannot write to standard output: No space left on device"}},
      {"full report", [] {}, tool + " list > /dev/full", 1, {"cannot write to standard output"}},
      {"standard input", [] {}, tool + " import - < " + Quoted(Sample("tracker.json").string()), 0,
       {"3 added, 0 already present", "added 2024-01-05 (line 2)"}},
      {"standard input refused", [] {}, "printf 'date\\n2024-02-30\\n' | " + tool + " import -", 1,
       {"standard input (read as CSV), line 2: '2024-02-30' in column 'date' is not a real date (February 2024 has 29 days)",
        "nothing was imported"}},
      {"past 2031", [] {}, tool + " export --format ics --months 120 -o /dev/null", 0,
       {"predictions and fertile days stop at 2031-12-31", "--months 120 would reach to 2034-03-31"}},
      {"not a device folder, list", [] {}, notDevice + " list", 1,
       {elsewhere.string() + " is not a pocketpc device folder", "name the device folder with --device"}},
      {"not a device folder, add", [] {}, notDevice + " add 2024-01-05", 1,
       {"is not a pocketpc device folder", "nothing was written"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left. Removing a symbolic link or a FIFO takes away that entry
    // itself and does not touch or open anything behind it.
    fs::remove(DataFile());
    fs::remove(Backup());
    c.setUp();
    const Outcome outcome = Shell(c.command);
    EXPECT_EQ(outcome.status, c.status) << outcome.output;
    for (const std::string& part : c.says) EXPECT_NE(outcome.output.find(part), std::string::npos) << outcome.output;
  }
  // Taking the lock creates a file, so the folder has to be refused before that happens, even for
  // a command that would write.
  EXPECT_FALSE(fs::exists(elsewhere / kernel::kDeviceLockFile)) << "a refused folder is left as it was";
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(PeldaDatesRun, MalformedInputIsRefusedWithItsLineAndChangesNothing) {
  WriteDataFile({"2024-01-05"});
  const std::string before = ReadBytes(DataFile());
  // The brackets are balanced and the JSON is valid, so only its depth of 100 against a limit of
  // 32 can be the reason for the refusal.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  // The name, the bytes of the file and the words the refusal has to contain, usually with the
  // line number.
  struct Case {
    const char* name;
    std::string content;
    const char* message;   // a part of the refusal
  };
  const Case cases[] = {
      {"bad_date.csv", "date\n2024-02-03\n2024-02-30\n", "line 3: '2024-02-30' in column 'date' is not a real date"},
      {"no_date.csv", "date,flow\n2024-02-03,heavy\n,light\n", "line 3: has no date in column 'date'"},
      {"no_column.csv", "flow,notes\nheavy,x\n", "line 1: names no date column"},
      {"open_quote.csv", "date,notes\n2024-02-03,\"never closed\n", "line 2: has a quote that is not closed"},
      {"binary.csv", "date\n2024-02-03\n" + std::string("\x7f" "ELF\x00\x01\x02", 7), "line 3: holds binary data"},
      {"latin1.csv", "date,notes\n2024-02-03,Tr\xe4ume\n", "line 2: is not UTF-8 text"},
      {"utf16.csv", std::string("\xff\xfe" "d\0a\0t\0e\0", 10), "line 1: is UTF-16 text"},
      {"huge.csv", "date\n" + std::string(9u << 20, '\n'), "is larger than 8 MiB"},
      {"syntax.json", "[\n  {\"type\": \"period\", \"date\": \"2024-02-03\"},\n  {\"type\": \"period\",,}\n]\n",
       "line 3: is not valid JSON"},
      {"bad_date.json", "[\n  {\"type\": \"period\", \"date\": \"2024-02-03\"},\n  {\"type\": \"period\", \"date\": \"03/02/2024\"}\n]\n",
       "line 3: '03/02/2024' is not a date of the form YYYY-MM-DD"},
      {"object.json", "{\"type\": \"period\", \"date\": \"2024-02-03\"}\n", "line 1: is JSON, but in no layout this tool reads"},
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
    // The bytes stay as they were for every case, so each begins from the same history.
    EXPECT_EQ(ReadBytes(DataFile()), before);
    // A backup would show that a save had been started, even one that wrote the same contents.
    EXPECT_FALSE(fs::exists(InstallFolder() / "MCDates.dat.bak"));
  }
  // A FIFO is refused at once, not waited on.
  ASSERT_EQ(mkfifo((m_dir / "pipe.csv").c_str(), 0600), 0);
  // Opening a FIFO that has no writer for reading would block, so the tool has to check the kind
  // of file before it opens it.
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

  const test_support::RunOutcome second = PocketPc();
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
  const pid_t child = m_device.Start({"--headless", "--device", Device().string(), "--script", script.string()});
  ASSERT_GE(child, 0);
  // The device holds the folder once it has written itself into the lock file.
  const std::string holder = std::to_string(child) + " pocketpc\n";
  for (int i = 0; i < 1000 && ReadBytes(Device() / kernel::kDeviceLockFile) != holder; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ReadBytes(Device() / kernel::kDeviceLockFile) != holder) {
    kill(child, SIGKILL);
    FAIL() << "the device did not take its folder's lock: " << m_device.Finish(child).output;
  }

  const Outcome tool = Tool({"add", "2024-02-03"});
  const test_support::RunOutcome second = PocketPc();
  // Let the first device go on: an empty script, so it stops at its first idle.
  const int writer = open(script.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  close(writer);
  const test_support::RunOutcome first = m_device.Finish(child);
  EXPECT_EQ(first.status, 0) << first.output;

  const std::string inUse = "is in use by pocketpc (process " + std::to_string(child) + ")";
  EXPECT_EQ(tool.status, 1);
  EXPECT_NE(tool.output.find(inUse), std::string::npos) << tool.output;
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.output.find(inUse), std::string::npos) << second.output;
  EXPECT_EQ(Tool({"add", "2024-02-03"}).status, 0) << "the folder is free once the device has ended";
}

}  // namespace
