// The import readers in-process: which rows of a file are bleeding days,
// how dates in other orders are read, the layouts of other trackers' JSON
// and Apple Health's XML, and the warnings an import's report shows.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "tools/date_cells.h"
#include "tools/flow_values.h"
#include "tools/import_readers.h"
#include "tools/import_warnings.h"
#include "tools/iso_date.h"

namespace {

// The result is unwrapped with no check, so the argument has to be a real ISO date; a test's own
// constants are the only input meant for it.
int Day(const char* iso) { return ParseIsoDate(iso).value(); }

// Turns what a reader took into short strings, so that a failed comparison prints readable dates.
// The order of out.days is kept, which makes the comparison in ExpectRead depend on order as well
// as content.
std::vector<std::string> DaysOf(const ImportedDays& out) {
  std::vector<std::string> days;
  for (const DatedLine& d : out.days) {
    days.push_back(FormatIsoDate(d.day) + (d.length > 1 ? "+" + std::to_string(d.length) : "") + "@" +
                   std::to_string(d.line));
  }
  return days;
}

// A text a reader is given, and what it should take from it: the days
// (date@line, +N for a period of N days read with its end) or, for a
// refusal, a part of its message.
struct ReadCase {
  // Shown with each failure of the case, through the trace in ExpectRead.
  const char* what;
  std::string text;
  std::vector<std::string> days;
  // Null means the text must be taken and the days must match. When it is set, the days are not
  // compared, so a refusal case leaves them empty.
  const char* refusal = nullptr;
};

// Runs read (true when the reader took the text) and checks what it gave
// against the days or the refusal.
void ExpectRead(const char* what, const std::function<bool(ImportedDays&, InputError&)>& read,
                const std::vector<std::string>& days, const char* refusal) {
  // The cases of a table all fail on the same few lines below, so the trace is what tells which
  // case it was.
  SCOPED_TRACE(what);
  ImportedDays out;
  InputError error;
  const bool taken = read(out, error);
  // A refusal is checked by its result and a part of its message only. What the reader may have
  // left in out before refusing is not looked at, hence the early return.
  if (refusal != nullptr) {
    EXPECT_FALSE(taken);
    EXPECT_NE(error.message.find(refusal), std::string::npos) << error.message;
    return;
  }
  // ASSERT leaves only this function, so the calling loop still goes on to its remaining cases.
  // The message carries the reader's own line and error, which explain a text refused against
  // expectation.
  ASSERT_TRUE(taken) << "line " << error.line << ": " << error.message;
  EXPECT_EQ(DaysOf(out), days);
}

// Builds options through the same parser that reads the text of --flow-values, so a case also
// depends on that text being accepted.
ImportOptions WithFlowValues(const char* text) {
  ImportOptions options;
  std::string problem;
  // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and so
  // cannot stand in a function that returns one.
  EXPECT_TRUE(ParseFlowValues(text, options, problem)) << problem;
  return options;
}

}  // namespace

// Each case: the days taken (date@line, +N for a period of N days read with
// its end) or, for a refusal, a part of its message.
TEST(CsvImport, ARowBleedsOnlyWhenTheFileSaysSo) {
  // Each of these sets one option and leaves the others at their defaults, so a case that uses it
  // shows the effect of that option alone.
  ImportOptions dmy;
  dmy.dateOrder = DateOrder::Dmy;
  ImportOptions flowColumn;
  flowColumn.flowColumn = "Menge";
  ImportOptions numbered;
  // Columns are counted from 1: in the headerless row "heavy,2024-01-05" this names the cell
  // "heavy", and the date is found in the other column.
  numbered.flowColumn = "1";
  // ReadCase with options added, since the same CSV text can be refused or taken depending on
  // them: "03/02/2024" is refused by default and is 3 February with dmy.
  struct Case {
    const char* what;
    std::string text;
    ImportOptions options;
    std::vector<std::string> days;
    const char* refusal = nullptr;
  };
  const Case cases[] = {
      {"a diary: 'none' rows are no bleeding, spotting is not a period day",
       "date,flow\n2024-01-04,none\n2024-01-05,heavy\n2024-01-06,spotting\n2024-01-07,\n2024-01-08,Light\n",
       {},
       {"2024-01-05@3", "2024-01-08@6"}},
      {"drip: bleeding.value 0 is spotting, exclude skips, temperature-only rows are no bleeding",
       "date,temperature.value,temperature.exclude,bleeding.value,bleeding.exclude\n"
       "2024-01-04,36.4,false,,\n2024-01-05,,,2,false\n2024-01-06,36.5,true,0,false\n2024-01-07,,,3,true\n",
       {},
       {"2024-01-05@3"}},
      {"line breaks, separators and quotes inside quoted fields (RFC 4180)",
       "date,flow,note\n2024-01-05,heavy,\"one,\ntwo \"\"quoted\"\"\nthree\"\n2024-01-06,medium,x\n",
       {},
       {"2024-01-05@2", "2024-01-06@5"}},
      {"';' with CRLF and German headers and words, day-month-year detected",
       "Datum;Blutung;Notiz\r\n05.01.2024;stark;\"a;b\"\r\n06.01.2024;keine;\r\n13.02.2024;leicht;\r\n",
       {},
       {"2024-01-05@2", "2024-02-13@4"}},
      {"tab separated, month-day-year detected",
       "date\tflow\n01/05/2024\theavy\n01/31/2024\tlight\n",
       {},
       {"2024-01-05@2", "2024-01-31@3"}},
      {"day and month both 12 or less: refused naming the option",
       "date,flow\n03/02/2024,heavy\n",
       {},
       {},
       "give --date-order dmy or --date-order mdy"},
      {"the refusal shows a date that reads both ways", "date,flow\n2024-01-20,heavy\n03/02/2024,heavy\n", {}, {},
       "has dates such as '03/02/2024' that read both"},
      {"--date-order dmy reads them", "date,flow\n03/02/2024,heavy\n", dmy, {"2024-02-03@2"}},
      {"unknown flow words are listed with the option",
       "date,flow\n2024-01-05,starkt\n2024-01-06,lite\n",
       {},
       {},
       "'starkt' (line 2), 'lite' (line 3); say what each means with --flow-values"},
      {"--flow-values says what they mean",
       "date,flow\n2024-01-05,starkt\n2024-01-06,lite\n2024-02-02,inget\n",
       WithFlowValues("starkt=bleeding,lite=spotting,inget=none"),
       {"2024-01-05@2"}},
      {"a diary without a flow column is refused",
       "date,temperature\n2024-01-05,36.5\n",
       {},
       {},
       "name the flow column with --flow-column NAME (its columns: 'date', 'temperature')"},
      {"--flow-column names it", "date,Menge\n2024-01-05,x\n2024-01-06,\n", flowColumn, {"2024-01-05@2"}},
      {"a list of dates running on for weeks is a diary",
       [] {
         // Twenty days in a row under a lone date header, with nothing to say which of them bleed.
         // The two-day list in the next case is taken, so it is the long unbroken run that brings
         // the refusal.
         std::string text = "date\n";
         // The zero keeps days 1 to 9 at two digits, giving 2024-01-01 and not 2024-01-1.
         for (int d = 1; d <= 20; ++d) text += "2024-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + "\n";
         return text;
       }(),
       {},
       {},
       "lists every day from 2024-01-01 to 2024-01-20 as a diary does"},
      {"a list of bleeding days with notes",
       "date,notes\n2024-01-05,\"tired, cramps\"\n2024-01-06,\n",
       {},
       {"2024-01-05@2", "2024-01-06@3"}},
      {"a sheet of starts and ends",
       "Period start,Period end\n2024-01-05,2024-01-09\n2024-02-02,\n",
       {},
       {"2024-01-05+5@2", "2024-02-02@3"}},
      {"an end before its start", "start,end\n2024-01-05,2024-01-03\n", {}, {}, "ends (2024-01-03) before it starts"},
      {"no header: dates alone", "2024-01-05\n2024-01-06\n", {}, {"2024-01-05@1", "2024-01-06@2"}},
      {"no header with more columns: refused", "heavy,2024-01-05\n", {}, {}, "a column number"},
      {"no header, --flow-column 1", "heavy,2024-01-05\nnone,2024-01-06\n", numbered, {"2024-01-05@1"}},
      {"a quote never closed", "date,notes\n2024-01-05,\"open\n\n", {}, {}, "has a quote that is not closed"},
      {"text after a closing quote", "date,notes\n2024-01-05,\"a\"b\n", {}, {}, "text after a closing quote"},
      {"no date column", "flow,notes\nheavy,x\n", {}, {}, "names no date column"},
      {"not a real date", "date\n2024-02-30\n", {}, {}, "'2024-02-30' in column 'date' is not a real date"},
  };
  for (const Case& c : cases) {
    // The lambda holds c by reference, which is fine because ExpectRead calls it before the loop
    // moves on.
    ExpectRead(c.what, [&](ImportedDays& out, InputError& error) { return ReadCsvDays(c.text, c.options, out, error); },
               c.days, c.refusal);
  }
}

TEST(DateCells, OrdersAreReadAndDecidedOnlyWithoutDoubt) {
  struct Case {
    const char* cell;
    DateOrder order;
    const char* date;  // nullptr: no date
  };
  // A date with its year first is read the same under Dmy as under Auto, and a time may follow it,
  // but not a stray letter. With the year last, Auto gives no date, since one cell cannot settle
  // the order. Mixed separators, a two-digit year and 31 February give none either.
  const Case cases[] = {
      {"2024-01-05", DateOrder::Auto, "2024-01-05"},
      {"2024-01-05T08:00:00Z", DateOrder::Dmy, "2024-01-05"},
      {"2024/1/5", DateOrder::Auto, "2024-01-05"},
      {"05.01.2024", DateOrder::Dmy, "2024-01-05"},
      {"5.1.2024 08:00", DateOrder::Dmy, "2024-01-05"},
      {"01/05/2024", DateOrder::Mdy, "2024-01-05"},
      {"05-01-2024", DateOrder::Dmy, "2024-01-05"},
      {"05.01.2024", DateOrder::Auto, nullptr},
      {"31.02.2024", DateOrder::Dmy, nullptr},
      {"05.01/2024", DateOrder::Dmy, nullptr},
      {"05.01.24", DateOrder::Dmy, nullptr},
      {"2024-01-05x", DateOrder::Auto, nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<int> day = ParseDateCellIn(c.cell, c.order);
    // Both sides become text, with "none" for no date, so a mismatch prints dates instead of day
    // numbers.
    EXPECT_EQ(day ? FormatIsoDate(*day) : std::string("none"), c.date ? c.date : "none") << c.cell;
  }
  bool ambiguous = false;
  // The 13 cannot be a month, so its place decides for the whole column: first means Dmy here,
  // second means Mdy in the next call.
  EXPECT_EQ(DecideDateOrder({"05.01.2024", "13.01.2024"}, DateOrder::Auto, ambiguous), DateOrder::Dmy);
  EXPECT_EQ(DecideDateOrder({"01/05/2024", "01/13/2024"}, DateOrder::Auto, ambiguous), DateOrder::Mdy);
  EXPECT_EQ(DecideDateOrder({"2024-01-05"}, DateOrder::Auto, ambiguous), DateOrder::Auto);
  // The flag is shared by the three calls above and looked at once, after the last of them. An ISO
  // date leaves the order at Auto without counting as doubt.
  EXPECT_FALSE(ambiguous);
  // Every number before the year is 12 or less, so both orders fit. Only the flag is checked here;
  // the returned order is not.
  DecideDateOrder({"05.01.2024", "06.01.2024"}, DateOrder::Auto, ambiguous);
  EXPECT_TRUE(ambiguous);
}

TEST(JsonImport, ReadsEachTrackersLayout) {
  std::string minified = "[";
  for (int k = 0; k < 200; ++k) minified += "{\"type\":\"symptom\",\"date\":\"2024-01-01\"},";
  minified += "{\"type\":\"period\",\"date\":\"2024-01-05\"}]";
  // Here the line is the one the record stands on within the JSON text. A period record with no
  // value still counts as a bleeding day, as the minified case shows, while an option that is not
  // known is refused rather than skipped.
  const ReadCase cases[] = {
      {"Clue: flow options, spotting and other types",
       "[\n{\"date\":\"2024-01-05\",\"type\":\"period\",\"value\":{\"option\":\"heavy\"}},\n"
       "{\"date\":\"2024-01-06\",\"type\":\"spotting\",\"value\":{\"option\":\"light\"}},\n"
       "{\"date\":\"2024-01-06\",\"type\":\"mood\",\"value\":{\"option\":\"happy\"}}\n]",
       {"2024-01-05@2"}},
      {"minified, one line of any length", minified, {"2024-01-05@1"}},
      {"Clue's older backup",
       "{\"data\":[\n{\"day\":\"2024-01-05T00:00:00Z\",\"period\":\"medium\"},\n"
       "{\"day\":\"2024-01-06T00:00:00Z\",\"period\":\"spotting\"},\n"
       "{\"day\":\"2024-01-07T00:00:00Z\",\"tags\":[\"x\"]}],\"settings\":{}}",
       {"2024-01-05@2"}},
      {"Mensinator",
       "{\"periods\":[\n{\"id\":1,\"date\":\"2024-01-05\",\"period_id\":1},\n"
       "{\"id\":2,\"date\":\"2024-01-06\",\"period_id\":1}],\"ovulations\":[]}",
       {"2024-01-05@2", "2024-01-06@3"}},
      {"Flo",
       "{\"operationalData\":{\"cycles\":[\n{\"period_start_date\":\"2024-01-05 00:00:00\","
       "\"period_end_date\":\"2024-01-09 00:00:00\"}]}}",
       {"2024-01-05+5@2"}},
      {"an unknown layout names what it holds", "{\"entries\":[]}", {}, "its top level holds the keys \"entries\""},
      {"an unknown Clue flow names the option",
       "[{\"date\":\"2024-01-05\",\"type\":\"period\",\"value\":{\"option\":\"lots\"}}]",
       {},
       "--flow-values 'lots=...'"},
  };
  for (const ReadCase& c : cases) {
    // Default options are passed throughout, so the unknown flow "lots" has no meaning given to it
    // and must be refused.
    ExpectRead(c.what, [&](ImportedDays& out, InputError& error) { return ReadJsonDays(c.text, {}, out, error); },
               c.days, c.refusal);
  }
}

TEST(HealthXmlImport, TakesFlowRecordsAndRefusesOtherXml) {
  // A writable array, because mkstemp puts the name it chose in place of the X's.
  char path[] = "/tmp/health-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // Only the name is needed: each case opens the file again by its path.
  close(fd);
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE HealthData [\n<!ELEMENT HealthData (Record)*>\n]>\n"
      "<HealthData locale=\"en_US\">\n";
  const ReadCase cases[] = {
      {"flows, none and spotting",
       head + " <Record type=\"HKQuantityTypeIdentifierStepCount\" value=\"120\" startDate=\"2024-01-05 08:00:00 "
              "+0100\"/>\n"
              " <Record type=\"HKCategoryTypeIdentifierMenstrualFlow\" value=\"HKCategoryValueMenstrualFlowHeavy\" "
              "startDate=\"2024-01-05 08:00:00 +0100\">\n  <MetadataEntry key=\"HKMenstrualCycleStart\" "
              "value=\"1\"/>\n </Record>\n"
              " <Record type=\"HKCategoryTypeIdentifierMenstrualFlow\" value=\"HKCategoryValueMenstrualFlowNone\" "
              "startDate=\"2024-01-07 08:00:00 +0100\"/>\n"
              " <Record type=\"HKCategoryTypeIdentifierIntermenstrualBleeding\" value=\"HKCategoryValueNotApplicable\" "
              "startDate=\"2024-01-20 08:00:00 +0100\"/>\n</HealthData>\n",
       {"2024-01-05@7"}},
      {"iOS 18's bleeding values",
       head + " <Record type=\"HKCategoryTypeIdentifierMenstrualFlow\" value=\"HKCategoryValueVaginalBleedingLight\" "
              "startDate=\"2024-02-02 00:00:00 -0800\"/>\n"
              " <Record type=\"HKCategoryTypeIdentifierMenstrualFlow\" value=\"HKCategoryValueVaginalBleedingNone\" "
              "startDate=\"2024-02-03 00:00:00 -0800\"/>\n"
              " <Record type=\"HKCategoryTypeIdentifierMenstrualFlow\" value=\"HKCategoryValueVaginalBleedingUnspecified\" "
              "startDate=\"2024-02-04 00:00:00 -0800\"/>\n</HealthData>\n",
       {"2024-02-02@6", "2024-02-04@8"}},
      {"a value that is no flow",
       head + " <Record type=\"HKCategoryTypeIdentifierMenstrualFlow\" value=\"HKCategoryValueNotApplicable\" "
              "startDate=\"2024-02-02 00:00:00 -0800\"/>\n</HealthData>\n",
       {},
       "whose value 'HKCategoryValueNotApplicable' is not a flow"},
      {"other XML",
       "<?xml version=\"1.0\"?>\n<feed/>\n",
       {},
       "not an Apple Health export (its first element is <feed>"},
      {"cut short",
       head + " <Record type=\"HKCategoryTypeIdentifierMenstrualFlow\" value=",
       {},
       "is not well-formed XML"},
  };
  for (const ReadCase& c : cases) {
    ExpectRead(c.what,
               [&](ImportedDays& out, InputError& error) {
                 // This reader takes a path, so the text goes to the file first. The unnamed
                 // stream is closed at the end of this statement, which gets the text written out
                 // before the reader opens the file; a named stream would still be open then.
                 // Truncating removes the previous case's text.
                 std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
                 return ReadHealthXmlDays(path, out, error);
               },
               c.days, c.refusal);
  }
  unlink(path);
}

// One run breaks each rule and a third breaks neither, so exactly two warnings are due.
TEST(ImportWarnings, LongRunsAndCloseStartsAreShown) {
  const std::vector<int> recorded = {Day("2024-01-05")};
  const std::vector<PeriodRun> runs = {
      {Day("2024-01-15"), Day("2024-01-16"), 2},  // 10 days after the recorded start
      {Day("2024-03-01"), Day("2024-03-20"), 3},  // 20 days of bleeding
      {Day("2024-05-01"), Day("2024-05-05"), 4},  // plausible
  };
  const std::vector<std::string> warnings = PlausibilityWarnings(MergePeriods(recorded, runs, Day("2024-06-01")));
  // ASSERT, because the checks below index both warnings and must not run on a shorter list.
  ASSERT_EQ(warnings.size(), 2u);
  // The long run is expected first although the close starts are earlier in the year. 1 to 20
  // March counts as 20 days, both ends included.
  EXPECT_NE(warnings[0].find("bleeding from 2024-03-01 to 2024-03-20 (line 3) lasts 20 days"), std::string::npos)
      << warnings[0];
  // The distance is from start to start, 5 to 15 January. A start already in the history is marked
  // "(recorded)" where an imported one names its line.
  EXPECT_NE(warnings[1].find("the starts 2024-01-05 (recorded) and 2024-01-15 (line 2) are only 10 days apart"),
            std::string::npos)
      << warnings[1];
}
