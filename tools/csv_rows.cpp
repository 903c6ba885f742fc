#include "tools/csv_rows.h"

#include <csv.h>

namespace {

// What libcsv's callbacks fill: the record being read and where it began.
// What libcsv's callbacks fill: the fields of the record being read, one
// after the other in one buffer, and where the record began.
struct RecordSink {
  const std::function<bool(const CsvRecord&)>* onRecord = nullptr;
  std::string buffer;
  std::vector<std::pair<std::size_t, std::size_t>> spans;   // of each field in buffer
  CsvRecord current;
  bool blank = true;
  int line = 0;   // the line being fed
  bool betweenRecords = true;
  bool stopped = false;
};

void OnField(void* data, std::size_t size, void* user) {
  auto& sink = *static_cast<RecordSink*>(user);
  const std::string_view field(static_cast<const char*>(data), size);
  sink.spans.emplace_back(sink.buffer.size(), size);
  sink.buffer.append(field);
  if (sink.blank && field.find_first_not_of(" \t\r\n") != std::string_view::npos) sink.blank = false;
}

void OnRecordEnd(int, void* user) {
  auto& sink = *static_cast<RecordSink*>(user);
  if (!sink.stopped && !sink.blank) {
    sink.current.fields.clear();
    for (const auto& [at, size] : sink.spans) sink.current.fields.emplace_back(sink.buffer.data() + at, size);
    sink.stopped = !(*sink.onRecord)(sink.current);
  }
  sink.buffer.clear();
  sink.spans.clear();
  sink.blank = true;
  sink.betweenRecords = true;
}

// Spaces around unquoted fields are not part of them; a tab is, when tabs
// separate the fields.
int IsSpace(unsigned char c) { return c == ' '; }
int IsSpaceOrTab(unsigned char c) { return c == ' ' || c == '\t'; }

}  // namespace

char DetectCsvSeparator(std::string_view text) {
  int commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '\n' || c == '\r')) break;
    if (quoted) continue;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

bool ReadCsvRecords(std::string_view text, const std::function<bool(const CsvRecord&)>& onRecord, InputError& error) {
  csv_parser parser{};
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
    error = {0, "cannot be read: out of memory"};
    return false;
  }
  const char separator = DetectCsvSeparator(text);
  csv_set_delim(&parser, static_cast<unsigned char>(separator));
  csv_set_space_func(&parser, separator == '\t' ? IsSpace : IsSpaceOrTab);
  RecordSink sink;
  sink.onRecord = &onRecord;
  // Fed a line at a time, so each record knows the line it began on.
  bool ok = true;
  for (std::size_t at = 0; at < text.size() && ok && !sink.stopped;) {
    std::size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view piece = text.substr(at, end - at);
    ++sink.line;
    if (sink.betweenRecords && piece.find_first_not_of(" \t\r\n") != std::string_view::npos) {
      sink.current.line = sink.line;
      sink.betweenRecords = false;
    }
    ok = csv_parse(&parser, piece.data(), piece.size(), OnField, OnRecordEnd, &sink) == piece.size();
    at = end;
  }
  const bool parsed = ok;
  if (ok && !sink.stopped) ok = csv_fini(&parser, OnField, OnRecordEnd, &sink) == 0;
  if (sink.stopped) {
    csv_free(&parser);
    return false;
  }
  if (!ok) {
    const int line = sink.betweenRecords ? sink.line : sink.current.line;
    if (csv_error(&parser) == CSV_ENOMEM || csv_error(&parser) == CSV_ETOOBIG) {
      error = {line, "cannot be read: out of memory"};
    } else if (parsed) {
      error = {line, "has a quote that is not closed"};
    } else {
      error = {line, "has a quote inside a field that is not quoted, or text after a closing quote"};
    }
  }
  csv_free(&parser);
  return ok;
}
