// pelda-dates import end to end on files laid out like other trackers' real
// exports (tests/tools/samples): each imports to exactly its true starts,
// or is refused with its reason and nothing written.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/pelda_dates_shell.h"

namespace {

using namespace pelda_dates_test;

class ImportSamples : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pelda-import-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    fs::create_directories(DataFile().parent_path());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }

  fs::path DataFile() const { return pelda_dates_test::DataFile(m_dir / "device"); }

  Outcome Tool(const std::vector<std::string>& args) const {
    return Shell(ToolLine(m_dir / "device", "2024-04-01", args));
  }

  // The recorded starts, as the tool's CSV export lists them.
  std::vector<std::string> Starts() const {
    const Outcome out = Tool({"export", "--format", "csv"});
    std::vector<std::string> starts;
    std::istringstream lines(out.output);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) starts.push_back(line.substr(0, line.find(',')));
    return starts;
  }

  fs::path m_dir;
};

}  // namespace

// The history every sample below holds: sixteen periods from January 2023,
// with spotting, excluded days, a day without bleeding inside one period,
// temperature-only days and notes with commas, quotes and line breaks.
TEST_F(ImportSamples, EachImportsToExactlyItsTrueStartsOrIsRefused) {
  const std::vector<std::string> truth = {
      "2023-01-09", "2023-02-06", "2023-03-07", "2023-04-04", "2023-05-03", "2023-05-31", "2023-06-29", "2023-07-27",
      "2023-08-25", "2023-09-22", "2023-10-21", "2023-11-18", "2023-12-17", "2024-01-14", "2024-02-11", "2024-03-11"};
  struct Case {
    const char* sample;
    std::vector<std::string> options;
    const char* refusal;  // nullptr: imports to the truth
  };
  const Case cases[] = {
      {"drip.csv", {}, nullptr},
      {"diary.csv", {}, nullptr},
      {"diary_de.csv", {}, nullptr},
      {"diary_uk.csv", {}, nullptr},
      {"starts_ends.csv", {}, nullptr},
      {"clue.json", {}, nullptr},
      {"clue_minified.json", {}, nullptr},
      {"clue_backup.json", {}, nullptr},
      {"mensinator.json", {}, nullptr},
      {"flo.json", {}, nullptr},
      {"export.xml", {}, nullptr},
      {"google.ics", {}, nullptr},
      {"diary_swedish.csv", {"--flow-values", "mycket=bleeding,mellan=bleeding,lite=bleeding,inget=none"}, nullptr},
      {"diary_no_flow.csv",
       {},
       "(read as CSV), line 2: is a diary: its rows hold more than dates (column 'temperature'), "
       "but no column says which days bled; name the flow column with --flow-column NAME"},
      {"diary_swedish.csv",
       {},
       "has flow values in column 'mens' that this tool does not know: 'inget' (line 2), "
       "'mycket' (line 10), 'mellan' (line 12), 'lite' (line 13); say what each means with "
       "--flow-values"},
      {"dates_ambiguous.csv", {}, "read both as day-month-year and as month-day-year; give --date-order dmy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample);
    std::error_code ec;
    fs::remove(DataFile(), ec);
    std::vector<std::string> args = {"import", Sample(c.sample).string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome imported = Tool(args);
    if (c.refusal != nullptr) {
      EXPECT_EQ(imported.status, 1) << imported.output;
      EXPECT_NE(imported.output.find(c.refusal), std::string::npos) << imported.output;
      EXPECT_NE(imported.output.find("nothing was imported"), std::string::npos) << imported.output;
      EXPECT_FALSE(fs::exists(DataFile()));
      continue;
    }
    ASSERT_EQ(imported.status, 0) << imported.output;
    EXPECT_EQ(imported.output.find("warning:"), std::string::npos) << imported.output;
    EXPECT_EQ(Starts(), truth);
  }
}

// What was passed over, and why, is in the report; an iCalendar import
// names every event it took and skipped, and in a personal calendar takes
// only the events named as periods.
TEST_F(ImportSamples, TheReportNamesWhatWasTakenAndSkipped) {
  const Outcome drip = Tool({"import", "--dry-run", Sample("drip.csv").string()});
  EXPECT_NE(drip.output.find("skipped 16 records: spotting, not a period day (lines 20, 41,"), std::string::npos)
      << drip.output;
  EXPECT_NE(drip.output.find("skipped 2 records: a day marked excluded in column 'bleeding.exclude' (lines 126, 273)"),
            std::string::npos)
      << drip.output;
  const Outcome ics = Tool({"import", "--dry-run", Sample("google.ics").string()});
  EXPECT_NE(ics.output.find("took line 26: an event from 2023-01-09 to 2023-01-13, 'Period'"), std::string::npos)
      << ics.output;
  EXPECT_NE(ics.output.find("skipped line 250: an event with a time of day"), std::string::npos) << ics.output;
  EXPECT_NE(ics.output.find("skipped line 262: an event of 21 days, longer than a period"), std::string::npos)
      << ics.output;
  EXPECT_NE(ics.output.find("skipped line 274: an all-day event not named as a period ('Bank holiday')"),
            std::string::npos)
      << ics.output;
  EXPECT_NE(ics.output.find("skipped line 286: an all-day event not named as a period ('Conference, Leeds')"),
            std::string::npos)
      << ics.output;
  EXPECT_NE(ics.output.find("skipped line 298: a repeating event"), std::string::npos) << ics.output;
  EXPECT_FALSE(fs::exists(DataFile()));
}

// Implausible histories are imported as the file says, with warnings in the
// report and in a dry run.
TEST_F(ImportSamples, ImplausibleRunsAndGapsAreWarnedOf) {
  const fs::path file = m_dir / "odd.csv";
  std::string text = "date,flow\n";
  for (int d = 1; d <= 16; ++d) text += "2024-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + ",light\n";
  text += "2024-02-20,heavy\n2024-03-01,heavy\n";
  std::ofstream(file) << text;
  for (const bool dry : {true, false}) {
    const Outcome out = Tool(dry ? std::vector<std::string>{"import", "--dry-run", file.string()}
                                 : std::vector<std::string>{"import", file.string()});
    EXPECT_EQ(out.status, 0) << out.output;
    EXPECT_NE(out.output.find("warning: bleeding from 2024-01-01 to 2024-01-16 (line 2) lasts 16 days"),
              std::string::npos)
        << out.output;
    EXPECT_NE(out.output.find("warning: the starts 2024-02-20 (line 18) and 2024-03-01 (line 19) are only 10 days"),
              std::string::npos)
        << out.output;
  }
}
