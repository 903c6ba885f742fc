/*
 * Interprets the column names and cell values of imported tables, in English, German and a few
 * other languages. Names and values first go through the same normalization, so spelling variants
 * meet in one word that is looked up in fixed lists. Words the user has assigned are kept in the
 * import options by the parser at the end, and they take precedence over the built-in value lists.
 */
#include "tools/flow_values.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

template <std::size_t N>
bool IsOneOf(const std::string& word, const std::array<std::string_view, N>& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Entries in these lists are compared with normalized words, so a new one has to be lower case and
// without spaces, dots, hyphens or underscores to match.
constexpr std::array<std::string_view, 11> kDateNames{
    "date", "day", "datum", "tag", "perioddate", "periodday", "bleedingday", "fecha", "jour", "dag", "calendardate"};
constexpr std::array<std::string_view, 11> kStartNames{"start",      "periodstart", "startdate",    "periodstartdate",
                                                       "cyclestart", "begin",       "beginn",       "firstday",
                                                       "startdatum", "periodbegin", "periodebeginn"};
constexpr std::array<std::string_view, 8> kEndNames{"end",  "periodend", "enddate",  "periodenddate",
                                                    "ende", "lastday",   "enddatum", "periodeende"};
constexpr std::array<std::string_view, 16> kFlowNames{
    "flow",      "bleeding",  "bleedingvalue", "period",        "menstruation", "menstrualflow",
    "intensity", "flowlevel", "periodflow",    "flowintensity", "blutung",      "periode",
    "regel",     "menses",    "mens",          "blutungsstärke"};
constexpr std::array<std::string_view, 4> kExcludeNames{"bleedingexclude", "exclude", "excluded", "flowexclude"};
constexpr std::array<std::string_view, 7> kNoteNames{"note",  "notes",   "comment",     "comments",
                                                     "notiz", "notizen", "bleedingnote"};

constexpr std::array<std::string_view, 14> kNoneWords{"",     "none", "no",    "0",       "false", "n",    "-",
                                                      "nein", "kein", "keine", "nothing", "off",   "nope", "nichts"};
constexpr std::array<std::string_view, 6> kSpottingWords{"spotting",       "spot",    "spots",
                                                         "schmierblutung", "spotted", "brownspotting"};
// Numbers and strengths all count as bleeding; the strength itself is not kept.
constexpr std::array<std::string_view, 24> kBleedingWords{
    "yes",    "y",      "true",  "x",         "1",         "2",      "3",        "4",
    "light",  "medium", "heavy", "veryheavy", "moderate",  "low",    "high",     "ja",
    "leicht", "mittel", "stark", "schwach",   "sehrstark", "period", "bleeding", "unspecified"};

}  // namespace

// "Very Heavy", "very_heavy" and "very-heavy" all become "veryheavy", and a cell holding just "-"
// becomes the empty word.
std::string FlowWord(std::string_view text) {
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '_' || c == '-' || c == '.' || c == '\t' || c == '\r' || c == '\n') continue;
    // The cast matters for bytes above 0x7F: tolower is undefined for negative values other than
    // EOF, and char may be signed.
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return word;
}

// The whole word must match: "bleeding.value" becomes "bleedingvalue" and is a flow column, while
// an unlisted "bleeding.value2" is Other.
ColumnRole RoleOfColumnName(std::string_view name) {
  const std::string word = FlowWord(name);
  if (IsOneOf(word, kDateNames)) return ColumnRole::Date;
  if (IsOneOf(word, kStartNames)) return ColumnRole::Start;
  if (IsOneOf(word, kEndNames)) return ColumnRole::End;
  if (IsOneOf(word, kFlowNames)) return ColumnRole::Flow;
  if (IsOneOf(word, kExcludeNames)) return ColumnRole::Exclude;
  if (IsOneOf(word, kNoteNames)) return ColumnRole::Note;
  return ColumnRole::Other;
}

std::optional<FlowKind> FlowKindOf(std::string_view value, std::string_view columnName, const ImportOptions& options) {
  const std::string word = FlowWord(value);
  // Comes before every built-in rule, so heavy=none makes "Heavy" count as no flow, and an entry
  // for 0 also overrides the special case below.
  if (const auto own = options.flowValues.find(word); own != options.flowValues.end()) return own->second;
  // drip writes bleeding.value 0 for spotting and 1-3 for light to heavy.
  if (FlowWord(columnName) == "bleedingvalue" && word == "0") return FlowKind::Spotting;
  if (IsOneOf(word, kNoneWords)) return FlowKind::None;
  if (IsOneOf(word, kSpottingWords)) return FlowKind::Spotting;
  if (IsOneOf(word, kBleedingWords)) return FlowKind::Bleeding;
  // An unknown word is kept apart from None, so the caller can tell "not understood" from "no
  // flow".
  return std::nullopt;
}

// Anything outside these five words, an empty cell included, is not set. Numbers above 1 do not
// count here, although "2" is a bleeding value.
bool IsSetFlag(std::string_view value) {
  const std::string word = FlowWord(value);
  return word == "true" || word == "yes" || word == "1" || word == "x" || word == "ja";
}

// Reads a comma-separated list such as "Very Heavy=bleeding, spot=none", which stores "veryheavy"
// and "spot". Entries before a malformed one stay in options when this returns false, and a
// repeated word takes its last meaning.
bool ParseFlowValues(std::string_view text, ImportOptions& options, std::string& problem) {
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const std::size_t equals = item.find('=');
    // A missing '=' leaves kind empty, which matches no known kind and is refused below; so is an
    // empty item between two commas.
    const std::string kind = equals == std::string_view::npos ? std::string() : FlowWord(item.substr(equals + 1));
    FlowKind flow = FlowKind::None;
    if (kind == "bleeding") {
      flow = FlowKind::Bleeding;
    } else if (kind == "spotting") {
      flow = FlowKind::Spotting;
    } else if (kind != "none") {
      problem = "'" + std::string(item) + "' is not of the form WORD=bleeding, WORD=spotting or WORD=none";
      return false;
    }
    // The key is normalized just as FlowKindOf normalizes a cell, otherwise the lookup there would
    // miss it.
    options.flowValues[FlowWord(item.substr(0, equals))] = flow;
  }
  return true;
}
