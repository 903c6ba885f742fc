// Any bytes as a file given to `pelda-dates import`: the text checks, then
// each reader (CSV with and without the options a user may give, JSON of
// every layout, iCalendar, Apple Health's XML from a file) and the merge. None may crash, hang or read out
// of bounds, and a reader that accepts the text hands back only real dates
// on lines inside the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "tools/import_readers.h"
#include "tools/import_warnings.h"
#include "tools/iso_date.h"
#include "tools/period_merge.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// checkLines: the lines are counted by line feeds, as LineOfOffset counts
// them (the XML parser also counts a carriage return alone).
void CheckDays(const std::string& text, const ImportedDays& days, bool checkLines = true) {
  const int lastLine = LineOfOffset(text, text.size());
  for (const DatedLine& d : days.days) {
    Check(!checkLines || (d.line >= 1 && d.line <= lastLine));
    Check(ParseIsoDate(FormatIsoDate(d.day)) == d.day);
  }
  const std::vector<PeriodRun> runs = GroupIntoPeriods(days.days, days.eachIsStart);
  const MergeResult merged = MergePeriods({}, runs, ParseIsoDate("2030-12-31").value());
  Check(merged.starts.size() == runs.size());
  for (std::size_t k = 1; k < merged.history.size(); ++k) Check(merged.history[k - 1] < merged.history[k]);
  PlausibilityWarnings(merged);
}

// The XML reader streams from a file: the bytes go to one, written afresh
// for each input.
std::string XmlPath() {
  static const std::string path = "/tmp/import_fuzzer-" + std::to_string(getpid()) + ".xml";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  InputError error;
  ImportedDays days;
  if (std::FILE* xml = std::fopen(XmlPath().c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), xml);
    std::fclose(xml);
    if (ReadHealthXmlDays(XmlPath(), days, error)) CheckDays(text, days, false);
  }
  if (!CheckInputText(text, error)) return 0;
  ImportOptions given;
  given.dateOrder = DateOrder::Dmy;
  given.flowColumn = "2";
  given.dateColumn = "Datum";
  given.flowValues = {{"starkt", FlowKind::Bleeding}, {"0", FlowKind::Spotting}};
  for (const ImportOptions& options : {ImportOptions{}, given}) {
    if (ReadCsvDays(text, options, days, error)) CheckDays(text, days);
    if (ReadJsonDays(text, options, days, error)) CheckDays(text, days);
  }
  if (ReadIcsDays(text, days, error)) CheckDays(text, days);
  DetectImportFormat("input", text);
  return 0;
}
