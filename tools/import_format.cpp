/*
 * Picks an import's format from the path's ending or, failing that, from the first characters of
 * the text, and gives each format a readable name. A known ending decides before the text is
 * looked at.
 */
#include <cctype>

#include "tools/import_readers.h"

namespace {

// Only the text is lowered, so the ending must be given in lower case.
bool EndsWithNoCase(const std::string& text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - ending.size() + i])) != ending[i]) return false;
  }
  return true;
}

}  // namespace

ImportFormat DetectImportFormat(const std::string& path, std::string_view text) {
  if (EndsWithNoCase(path, ".csv") || EndsWithNoCase(path, ".tsv")) return ImportFormat::Csv;
  if (EndsWithNoCase(path, ".json")) return ImportFormat::Json;
  if (EndsWithNoCase(path, ".ics") || EndsWithNoCase(path, ".ical")) return ImportFormat::Ics;
  if (EndsWithNoCase(path, ".xml")) return ImportFormat::HealthXml;
  // The byte order mark must go first: it is not white space, so the loop below would stop at it
  // and a '{' behind it would pass for CSV.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  if (!text.empty() && (text.front() == '[' || text.front() == '{')) return ImportFormat::Json;
  if (text.substr(0, 6) == "BEGIN:") return ImportFormat::Ics;
  if (!text.empty() && text.front() == '<') return ImportFormat::HealthXml;
  if (!text.empty()) return ImportFormat::Csv;
  // Empty or blank text leaves the format undecided.
  return ImportFormat::Auto;
}

const char* ImportFormatName(ImportFormat format) {
  switch (format) {
    case ImportFormat::Csv:
      return "CSV";
    case ImportFormat::Json:
      return "JSON";
    case ImportFormat::Ics:
      return "iCalendar";
    case ImportFormat::HealthXml:
      return "Apple Health XML";
    case ImportFormat::Auto:
      break;
  }
  return "an unknown format";
}
