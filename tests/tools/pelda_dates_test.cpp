// The parts of pelda-dates, in-process.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kernel/device_folder_lock.h"
#include "tools/calendar_outlook.h"
#include "tools/cycle_summary.h"
#include "tools/date_edits.h"
#include "tools/exporters.h"
#include "tools/import_readers.h"
#include "tools/iso_date.h"
#include "tools/period_merge.h"

namespace {

// Checks the building blocks of the date tool one at a time, within the test process: reading and
// formatting dates, planning edits, grouping and merging periods, CSV and iCalendar text, the
// outlook and the folder lock. Most tests walk a table of cases and attach the failing input to
// the message, so a new case is usually one more row. Dates are written as ISO text and turned
// into day numbers by the helper below, whose value() throws on a date that does not parse, so a
// typing error in a table ends that test instead of giving a wrong day. The tests share no state
// and can run in any order; only the lock test touches the disk.
int Day(const char* iso) { return ParseIsoDate(iso).value(); }

TEST(IsoDate, ReadsOnlyRealDatesInTheStrictForm) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The century rule is covered from both sides: 2000 is a leap year, being divisible by 400,
  // while 2100 is not. "+024-01-05" has the right length and its dashes in the right places, so a
  // reader that checked only those and left the sign to a number parser would let it through.
  const Case cases[] = {
      {"2024-01-05", true},  {"2024-02-29", true},  {"2000-02-29", true},   {"1970-01-01", true},
      {"2100-02-29", false}, {"2023-02-29", false}, {"2024-04-31", false},  {"2024-13-01", false},
      {"2024-00-10", false}, {"2024-1-05", false},  {"2024-01-05x", false}, {"05.01.2024", false},
      {"", false},           {"0000-01-01", false}, {"2024/01/05", false},  {"+024-01-05", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIsoDate(c.text).has_value(), c.valid) << c.text;
}

TEST(IsoDate, DayNumbersMatchTheCalendarsOwn) {
  // Day 0 is 1904-01-01. From there to 1970 are 66 years with 17 leap days, 66 * 365 + 17 = 24107.
  // These fixed values pin the epoch, which the round trip below could not notice if reading and
  // formatting were shifted by the same amount.
  EXPECT_EQ(Day("1904-01-01"), 0);
  EXPECT_EQ(Day("1970-01-01"), 24107);
  EXPECT_EQ(Day("2030-12-31"), 46386);
  EXPECT_EQ(Day("2031-12-31"), 46751);
  // Runs from October 1901, before day 0, to September 2032, past the last year the edits accept.
  // ParseIsoDate gives an optional, and an empty one is unequal to any number, so a date that is
  // formatted but cannot be read back fails here as well.
  for (int day = -800; day <= 47000; ++day) ASSERT_EQ(ParseIsoDate(FormatIsoDate(day)), day) << day;
}

// Every row is planned on its own against the same two recorded starts and the same today, so the
// expected reason depends on that one argument.
TEST(DateEdits, RefusesLikeEditDatesAndNamesEveryRefusal) {
  const std::vector<int> recorded = {Day("2024-01-05"), Day("2024-02-02")};
  const int today = Day("2024-03-20");
  struct Case {
    const char* argument;
    const char* reason;   // empty: accepted
  };
  // The rows also fix which reason wins when several apply: 2031-01-01 is both after today and
  // beyond the range, and must be reported as in the future. Today itself, 2024-03-20, is still
  // accepted. Day 00 gets the same wording as a day past the end of the month.
  const Case cases[] = {
      {"2024-03-01", ""},
      {"2024-03-20", ""},
      {"2024-03-21", "is in the future (today is 2024-03-20)"},
      {"2024-02-02", "is already recorded"},
      {"1969-12-31", "is outside 1970-01-01..2030-12-31"},
      {"2031-01-01", "is in the future (today is 2024-03-20)"},
      {"2024-02-30", "is not a real date (February 2024 has 29 days)"},
      {"2023-02-29", "is not a real date (February 2023 has 28 days)"},
      {"2024-04-31", "is not a real date (April 2024 has 30 days)"},
      {"2024-13-01", "is not a real date (there is no month 13)"},
      {"2024-02-00", "is not a real date (February 2024 has 29 days)"},
      {"2024-2-03", "is not a date of the form YYYY-MM-DD"},
      {"\x1b[31mred", "is not a date of the form YYYY-MM-DD"},
  };
  for (const Case& c : cases) {
    std::vector<int> days;
    std::vector<DateRefusal> refusals;
    const bool ok = PlanAdditions(recorded, {c.argument}, today, days, refusals);
    EXPECT_EQ(ok, c.reason[0] == 0) << c.argument;
    if (!ok) {
      ASSERT_EQ(refusals.size(), 1u);
      EXPECT_EQ(refusals[0].reason, c.reason) << c.argument;
      // The refusal repeats what the user typed, and that text may reach a terminal. The row with
      // "\x1b[31m" would otherwise switch the colour of the output.
      EXPECT_EQ(refusals[0].argument.find('\x1b'), std::string::npos) << "no terminal escapes in messages";
    }
  }
  // A far-past date, outside the data file's range even in the day
  // numbers, is an out-of-range date and not an error of its own.
  std::vector<int> days;
  std::vector<DateRefusal> refusals;
  // 1900-01-01 lies four years of 365 days before day 0, so its day number is -1460. A negative
  // number must not be taken for a failed parse.
  EXPECT_FALSE(PlanAdditions({}, {"1900-01-01"}, today, days, refusals));
  EXPECT_EQ(refusals.at(0).reason, "is outside 1970-01-01..2030-12-31");
}

TEST(DateEdits, OneRefusedArgumentRefusesTheWholeCommand) {
  std::vector<int> days;
  std::vector<DateRefusal> refusals;
  EXPECT_FALSE(PlanAdditions({}, {"2024-01-05", "2024-01-05"}, Day("2024-03-20"), days, refusals));
  EXPECT_EQ(refusals.at(0).reason, "is given twice");
  // The same two vectors are passed again while refusals still holds "is given twice". The size of
  // 1 checked next therefore also requires that a plan replaces what an earlier one left there.
  EXPECT_FALSE(PlanRemovals({Day("2024-01-05")}, {"2024-01-05", "2024-02-02"}, days, refusals));
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0].argument, "2024-02-02");
  EXPECT_EQ(refusals[0].reason, "is not recorded");
}

TEST(PeriodMerge, BleedingDaysWithAtMostOneDayBetweenAreOnePeriod) {
  struct Case {
    std::vector<const char*> days;
    bool eachIsStart;
    std::vector<const char*> starts;
  };
  // The limit lies between the first and third rows: from the 6th to the 8th only the 7th is free,
  // so the run goes on, while from the 5th to the 8th two days are free and a second period
  // starts. The second row gives the days out of order and one of them twice. In the last row the
  // days are declared to be starts, so even neighbouring days stay apart.
  const Case cases[] = {
      {{"2024-01-05", "2024-01-06", "2024-01-08"}, false, {"2024-01-05"}},
      {{"2024-01-08", "2024-01-05", "2024-01-06", "2024-01-06"}, false, {"2024-01-05"}},
      {{"2024-01-05", "2024-01-08"}, false, {"2024-01-05", "2024-01-08"}},
      {{"2024-01-31", "2024-02-01", "2024-02-28"}, false, {"2024-01-31", "2024-02-28"}},
      {{"2024-01-05", "2024-01-06"}, true, {"2024-01-05", "2024-01-06"}},
  };
  for (const Case& c : cases) {
    std::vector<DatedLine> days;
    // The line numbers only fill the field here; the comparison below looks at the first day of
    // each run and at nothing else.
    for (std::size_t i = 0; i < c.days.size(); ++i) days.push_back({Day(c.days[i]), static_cast<int>(i + 2)});
    std::vector<std::string> starts;
    for (const PeriodRun& run : GroupIntoPeriods(days, c.eachIsStart)) starts.push_back(FormatIsoDate(run.first));
    EXPECT_EQ(starts, std::vector<std::string>(c.starts.begin(), c.starts.end())) << c.days.front();
  }
}

TEST(PeriodMerge, SortsEachStartIntoAddedPresentOrRefused) {
  const std::vector<int> recorded = {Day("2024-01-05")};
  const std::vector<PeriodRun> runs = {
      {Day("2024-01-04"), Day("2024-01-08"), 2},   // holds the recorded start
      {Day("2024-01-07"), Day("2024-01-09"), 3},   // one day after it: the same period
      {Day("2024-02-03"), Day("2024-02-05"), 4},   // new
      {Day("2024-04-01"), Day("2024-04-01"), 5},   // after today
      {Day("1969-12-01"), Day("1969-12-03"), 6},   // before the data file's range
  };
  const MergeResult result = MergePeriods(recorded, runs, Day("2024-03-20"));
  // Results come back one per run and in the order of the runs, which is what lets the checks
  // below use fixed indexes.
  ASSERT_EQ(result.starts.size(), runs.size());
  EXPECT_EQ(result.starts[0].outcome, MergeOutcome::AlreadyPresent);
  EXPECT_EQ(result.starts[1].outcome, MergeOutcome::AlreadyPresent);
  // The run begins on the 7th but belongs to the period recorded on the 5th, as only the 6th lies
  // between them. presentAs names the recorded start, not the imported one.
  EXPECT_EQ(result.starts[1].presentAs, Day("2024-01-05"));
  EXPECT_EQ(result.starts[2].outcome, MergeOutcome::Added);
  EXPECT_EQ(result.starts[3].outcome, MergeOutcome::Refused);
  EXPECT_EQ(result.starts[4].outcome, MergeOutcome::Refused);
  EXPECT_EQ(result.starts[4].reason, "is outside 1970-01-01..2030-12-31");
  // Only the added start joins the history. Runs already present or refused leave no trace in it,
  // so the recorded 5th is neither moved to the 4th nor doubled.
  EXPECT_EQ(result.history, (std::vector<int>{Day("2024-01-05"), Day("2024-02-03")}));
}

TEST(CsvExport, CellsNeverReadAsFormulas) {
  struct Case {
    const char* text;
    const char* cell;
  };
  // Two separate treatments meet here. A leading =, +, -, @ or tab gets an apostrophe in front,
  // even for a plain "-1". A cell holding a quote, comma, tab or line feed is put in quotes with
  // inner quotes doubled. The HYPERLINK row needs both, and the apostrophe ends up inside the
  // quotes.
  const Case cases[] = {
      {"2024-01-05", "2024-01-05"},
      {"28", "28"},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1", "'+1"},
      {"-1", "'-1"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tx", "\"'\tx\""},
      {"a,b", "\"a,b\""},
      {"line\nbreak", "\"line\nbreak\""},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvCell(c.text), c.cell) << c.text;
}

// Each imported day names the line of its event's BEGIN, counted by line
// feeds, however the iCalendar reader splits and unfolds the lines.
TEST(IcsImport, EachDayNamesTheLineItsEventBeginsOn) {
  const std::string head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n";
  const std::string event = "UID:u\r\nDTSTART;VALUE=DATE:20240105\r\nSUMMARY:Period\r\nEND:VEVENT\r\n";
  struct Case {
    const char* what;
    std::string text;
    int line;   // of the one event's day
  } cases[] = {
      {"a plain event", head + "BEGIN:VEVENT\r\n" + event, 4},
      {"a line ended by a carriage return alone before it", head + "X-A:1\rX-B:2\r\nBEGIN:VEVENT\r\n" + event, 5},
      {"its BEGIN folded", head + "BEGIN:VEV\r\n ENT\r\n" + event, 4},
      {"its BEGIN with a semicolon", head + "BEGIN;VEVENT\r\n" + event, 4},
      {"a timed event, skipped, on a line shared through a carriage return",
       head + "BEGIN:VEVENT\rUID:t\r\nDTSTART:20240101T090000Z\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\n" + event, 7},
  };
  for (const Case& c : cases) {
    ImportedDays out;
    InputError error;
    ASSERT_TRUE(ReadIcsDays(c.text + "END:VCALENDAR\r\n", out, error)) << c.what << ": " << error.message;
    ASSERT_EQ(out.days.size(), 1u) << c.what;
    EXPECT_EQ(FormatIsoDate(out.days[0].day), "2024-01-05") << c.what;
    EXPECT_EQ(out.days[0].line, c.line) << c.what;
  }
}

// Our own events come back as what they were whichever mark a calendar
// program kept: the X- property, a category or the summary, in any of the
// calendar's languages; every other event is a bleeding day.
TEST(IcsImport, RecognisesOurPredictionsByAnyMarkInAnyLanguage) {
  const auto calendar = [](const std::string& event) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:u1\r\n"
           "DTSTART;VALUE=DATE:20240310\r\nDTEND;VALUE=DATE:20240311\r\n" +
           event + "END:VEVENT\r\nEND:VCALENDAR\r\n";
  };
  struct Case {
    std::string lines;
    bool taken;
  };
  // The first row shows that a mark in the property is enough, whatever the summary says. The
  // recorded kind is taken although it is ours too, since it stands for a real start. Summaries
  // match regardless of letter case and surrounding spaces, and a category counts even when it is
  // not the first of its list.
  const Case cases[] = {
      {"X-PELDA-KIND:predicted\r\nSUMMARY:Dentist\r\n", false},
      {"X-PELDA-KIND:recorded\r\nSUMMARY:Period start\r\n", true},
      {"SUMMARY:Predicted period start\r\n", false},
      {"SUMMARY: predicted PERIOD start \r\n", false},
      {"SUMMARY:预测经期首日\r\n", false},
      {"SUMMARY:預測經期首日\r\n", false},
      {"SUMMARY:Fertile days\r\n", false},
      {"SUMMARY:易孕期\r\n", false},
      {"SUMMARY:易受孕期\r\n", false},
      {"SUMMARY:My note\r\nCATEGORIES:Health,預測經期首日\r\n", false},
      {"SUMMARY:Period\r\nCATEGORIES:Health\r\n", true},
      {"SUMMARY:经期首日\r\n", true},
      {"SUMMARY:Period start\r\n", true},
      {"SUMMARY:Period\r\n", true},
  };
  for (const Case& c : cases) {
    std::string text = calendar(c.lines);
    ImportedDays days;
    InputError error;
    ASSERT_TRUE(ReadIcsDays(text, days, error)) << error.message;
    EXPECT_EQ(days.days.size(), c.taken ? 1u : 0u) << c.lines;
    // An event that is not taken must be listed as skipped, so nothing from the input disappears
    // without a word.
    EXPECT_EQ(days.skipped.size(), c.taken ? 0u : 1u) << c.lines;
  }
  // The UID alone, as this tool writes it, marks a prediction too.
  std::string byUid = calendar("SUMMARY:x\r\n");
  // The 6 is the length of "UID:u1". The summary "x" carries no mark, which leaves the UID as the
  // only thing to go by.
  byUid.replace(byUid.find("UID:u1"), 6, "UID:predicted-next+2@pelda-dates");
  ImportedDays days;
  InputError error;
  ASSERT_TRUE(ReadIcsDays(byUid, days, error));
  EXPECT_TRUE(days.days.empty());
}

// Recording the next start (on its predicted day or a few days off) and
// exporting again names every place the export before named, so a calendar
// replaces each of them; and the places run on without a gap.
TEST(CalendarOutlook, TheNextExportNamesEveryPlaceTheOneBeforeNamed) {
  // The first history is regular, 28 days each time. The second swings between 25 and 37 days, and
  // the third has one long gap of 49, so adding a start can shift the computed statistics and with
  // them the predictions.
  const std::vector<std::vector<const char*>> histories = {
      {"2023-10-01", "2023-10-29", "2023-11-26", "2023-12-24", "2024-01-21"},
      {"2023-09-03", "2023-10-08", "2023-11-02", "2023-12-09", "2024-01-04", "2024-02-10"},
      {"2023-06-01", "2023-07-20", "2023-08-15", "2023-09-12"},
  };
  for (const auto& dates : histories) {
    std::vector<int> history;
    for (const char* d : dates) history.push_back(Day(d));
    for (int months : {1, 2, 12, 24}) {
      for (int offset : {-3, 0, 4}) {
        const int last = history.back();
        const int today = last + 10;
        const CycleHistory before = ToCycleHistory(history);
        const CalendarOutlook first =
            BuildOutlook(before, ComputeCycleStats(before), DefaultOptions, today, months);
        ASSERT_FALSE(first.predictedStarts.empty());
        std::vector<int> grown = history;
        grown.push_back(first.predictedStarts.front().day + offset);
        const CycleHistory after = ToCycleHistory(grown);
        // The added start usually lies after the old today, and a history must not reach into the
        // future. If the first prediction is 28 days after the last start, then with offset 0
        // today moves from last + 10 to last + 28.
        const CalendarOutlook second =
            BuildOutlook(after, ComputeCycleStats(after), DefaultOptions, std::max(today, grown.back()), months);
        SCOPED_TRACE(std::string(dates[0]) + " months " + std::to_string(months) + " offset " +
                     std::to_string(offset));
        for (const CalendarOutlook* o : {&first, &second}) {
          for (std::size_t k = 1; k < o->predictedStarts.size(); ++k) {
            EXPECT_EQ(o->predictedStarts[k].place, o->predictedStarts[k - 1].place + 1);
          }
        }
        // If the second export ended at a lower place, the last entry of the first would have
        // nothing to replace it and would stay in the calendar as a stale prediction.
        EXPECT_GE(second.predictedStarts.back().place, first.predictedStarts.back().place);
        EXPECT_GE(second.fertileDays.back().place, first.fertileDays.back().place);
      }
    }
  }
}

TEST(DeviceFolderLock, TwoHoldersConflictAlsoInOneProcess) {
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
  // pointer to a literal. From then on pattern is the path of the folder.
  char pattern[] = "/tmp/pelda-lock-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  {
    kernel::DeviceFolderLock first;
    kernel::DeviceFolderLock second;
    ASSERT_EQ(first.Acquire(pattern, "pocketpc"), kernel::FolderLockStatus::Held);
    // Both holders live in one process, so the lock cannot rest on POSIX fcntl record locks alone:
    // those belong to the process, and a second request from it would succeed.
    EXPECT_EQ(second.Acquire(pattern, "pelda-dates"), kernel::FolderLockStatus::InUse);
    EXPECT_EQ(second.HolderPid(), static_cast<long>(getpid()));
    EXPECT_EQ(second.HolderName(), "pocketpc");
    EXPECT_EQ(kernel::FolderInUseText("/d", second),
              "the device folder /d is in use by pocketpc (process " + std::to_string(getpid()) + ")");
    first.Release();
    // The object that was turned away can be used again once the first holder lets go. It is
    // released by the end of this block, which the fresh locks further down depend on.
    EXPECT_EQ(second.Acquire(pattern, "pelda-dates"), kernel::FolderLockStatus::Held);
  }
  // Nothing planted under the lock's note is written through: a link, a
  // hard link to a file elsewhere, a FIFO. The lock is the folder's own.
  const std::filesystem::path folder = pattern;
  // A sibling of the folder, not a file inside it, so a write that followed a link would show up
  // outside. Being next to it also keeps both on one file system, which a hard link needs.
  const std::filesystem::path elsewhere = folder.string() + "-elsewhere";
  std::ofstream(elsewhere) << "not the lock's";
  for (int plant = 0; plant < 3; ++plant) {
    SCOPED_TRACE(plant);
    // Removes the lock file left by the previous round. For a link this deletes the link and not
    // its target, so the file elsewhere survives from one round to the next.
    std::filesystem::remove(folder / kernel::kDeviceLockFile);
    if (plant == 0) std::filesystem::create_symlink(elsewhere, folder / kernel::kDeviceLockFile);
    if (plant == 1) std::filesystem::create_hard_link(elsewhere, folder / kernel::kDeviceLockFile);
    if (plant == 2) {
      // Opening a FIFO can block until the other end is opened, and nobody opens it here, so an
      // Acquire that simply opened the file could hang the test.
      ASSERT_EQ(mkfifo((folder / kernel::kDeviceLockFile).c_str(), 0600), 0);
    }
    kernel::DeviceFolderLock lock;
    EXPECT_EQ(lock.Acquire(pattern, "pocketpc"), kernel::FolderLockStatus::Held);
    std::ifstream in(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the lock's");
    // A planted hard link would give a count of 2, so a count of 1 shows that the lock file is a
    // new one and no longer shares its contents with the file elsewhere.
    EXPECT_EQ(std::filesystem::hard_link_count(folder / kernel::kDeviceLockFile), 1u);
  }
  std::filesystem::remove(elsewhere);
  std::filesystem::remove_all(folder);
}

}  // namespace
