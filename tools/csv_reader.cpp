// A spreadsheet or tracker CSV as days: which column holds the date, which
// the flow, and whether the rows are bleeding days, period starts (with
// their ends) or a diary of every day. Nothing is guessed: a diary whose
// flow column cannot be told is refused with the option that names it.
#include <algorithm>
#include <unordered_map>

#include "tools/csv_rows.h"
#include "tools/date_cells.h"
#include "tools/date_edits.h"
#include "tools/flow_values.h"
#include "tools/import_readers.h"
#include "tools/iso_date.h"

namespace {

// A run of listed days this long without a flow column is a diary of every
// day, not a list of bleeding days.
constexpr int kLongestListedRun = 14;

// The columns of a file as read from its header (or, without one, found by
// their cells).
struct Columns {
  bool header = false;
  std::vector<std::string> names;  // empty without header
  int date = -1;                   // the date or start column
  int end = -1;
  int flow = -1;
  int exclude = -1;
  bool starts = false;  // rows are periods (start, perhaps end), not days

  std::string Name(int column) const {
    if (column >= 0 && static_cast<std::size_t>(column) < names.size()) return "'" + Printable(names[column]) + "'";
    return std::to_string(column + 1);
  }
  std::string Where(int column) const {
    return header ? "column " + Name(column) : "column " + std::to_string(column + 1);
  }
  std::string List() const {
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < 12; ++i) list += (i ? ", " : "") + Name(static_cast<int>(i));
    if (names.size() > 12) list += ", ...";
    return list;
  }
};

bool LooksLikeDate(std::string_view cell) {
  return ParseDateCellIn(cell, DateOrder::Dmy) || ParseDateCellIn(cell, DateOrder::Mdy);
}

std::string_view Cell(const CsvRecord& record, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= record.fields.size()) return {};
  return record.fields[static_cast<std::size_t>(column)];
}

// The column a --date-column or --flow-column names: a header name, or
// without a header its 1-based number. -1 when it names none.
int FindNamedColumn(const Columns& columns, const std::string& wanted, std::size_t width) {
  if (columns.header) {
    for (std::size_t i = 0; i < columns.names.size(); ++i) {
      if (FlowWord(columns.names[i]) == FlowWord(wanted)) return static_cast<int>(i);
    }
  }
  if (!wanted.empty() && wanted.size() < 4 &&
      std::all_of(wanted.begin(), wanted.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const int number = std::stoi(wanted);
    if (number >= 1 && static_cast<std::size_t>(number) <= width) return number - 1;
  }
  return -1;
}

// Decided on the first record: the header, or without one the first row.
bool ChooseColumns(const CsvRecord& first, const ImportOptions& options, Columns& columns, InputError& error) {
  columns.header = std::none_of(first.fields.begin(), first.fields.end(), LooksLikeDate);
  const std::size_t width = first.fields.size();
  if (columns.header) columns.names.assign(first.fields.begin(), first.fields.end());

  auto named = [&](const std::string& wanted, const char* option, int& column) {
    if (wanted.empty()) return true;
    column = FindNamedColumn(columns, wanted, width);
    if (column >= 0) return true;
    error = {first.line, std::string(option) + " " + Printable(wanted) + " names no column of the file" +
                             (columns.header ? " (its columns: " + columns.List() + ")"
                                             : " (it has no header: give a column number)")};
    return false;
  };
  if (!named(options.dateColumn, "--date-column", columns.date)) return false;
  if (!named(options.flowColumn, "--flow-column", columns.flow)) return false;

  if (columns.header) {
    int date = -1, start = -1, flow = -1;
    for (std::size_t i = 0; i < columns.names.size(); ++i) {
      const int c = static_cast<int>(i);
      auto takeFirst = [c](int& column) {
        if (column < 0) column = c;
      };
      switch (RoleOfColumnName(columns.names[i])) {
        case ColumnRole::Date:
          takeFirst(date);
          break;
        case ColumnRole::Start:
          takeFirst(start);
          break;
        case ColumnRole::End:
          takeFirst(columns.end);
          break;
        case ColumnRole::Flow:
          takeFirst(flow);
          break;
        case ColumnRole::Exclude:
          takeFirst(columns.exclude);
          break;
        case ColumnRole::Note:
        case ColumnRole::Other:
          break;
      }
    }
    if (columns.flow < 0) columns.flow = flow;
    if (columns.date >= 0) {
      columns.starts = RoleOfColumnName(columns.names[static_cast<std::size_t>(columns.date)]) == ColumnRole::Start;
    } else if (start >= 0 && (date < 0 || columns.flow < 0)) {
      // A sheet of periods; a diary with a flow column may also note starts.
      columns.date = start;
      columns.starts = true;
    } else {
      columns.date = date;
    }
    if (columns.date < 0) {
      error = {first.line,
               "names no date column (expected a header such as 'date' or 'start', or dates; its columns: " +
                   columns.List() + "); name it with --date-column NAME"};
      return false;
    }
  } else if (columns.date < 0) {
    for (std::size_t i = 0; i < first.fields.size() && columns.date < 0; ++i) {
      if (LooksLikeDate(first.fields[i])) columns.date = static_cast<int>(i);
    }
  }
  if (!columns.starts) columns.end = -1;
  if (columns.starts) columns.flow = -1;
  return true;
}

// A column other than the date, exclude and note columns with something
// in it: dates with more than notes beside them are a diary. -1 for none.
int OtherFilledColumn(const CsvRecord& record, const Columns& columns) {
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    const int c = static_cast<int>(i);
    if (c == columns.date || c == columns.exclude) continue;
    if (columns.header && i < columns.names.size() && RoleOfColumnName(columns.names[i]) == ColumnRole::Note) continue;
    if (record.fields[i].find_first_not_of(" \t\r\n") != std::string_view::npos) return c;
  }
  return -1;
}

// The cells of a row the import looks at, kept until the order of the
// file's dates is decided.
struct Row {
  int line = 0;
  std::string date, end, flow;
  bool excluded = false;
};

std::string NoFlowColumnText(const Columns& columns) {
  return "no column says which days bled; name the flow column with --flow-column NAME" +
         std::string(columns.header ? " (its columns: " + columns.List() + ")"
                                    : " (a column number: the file has no header)");
}

}  // namespace

bool ReadCsvDays(std::string_view text, const ImportOptions& options, ImportedDays& out, InputError& error) {
  out = {};
  Columns columns;
  bool first = true;
  std::vector<Row> rows;
  int otherColumn = -1, otherLine = 0;
  const bool read = ReadCsvRecords(
      text,
      [&](const CsvRecord& record) {
        if (first) {
          first = false;
          if (!ChooseColumns(record, options, columns, error)) return false;
          if (columns.header) return true;
        }
        Row row;
        row.line = record.line;
        row.date = Cell(record, columns.date);
        row.end = Cell(record, columns.end);
        row.flow = Cell(record, columns.flow);
        row.excluded = columns.exclude >= 0 && IsSetFlag(Cell(record, columns.exclude));
        if (otherColumn < 0 && columns.flow < 0 && !columns.starts) {
          otherColumn = OtherFilledColumn(record, columns);
          otherLine = record.line;
        }
        rows.push_back(std::move(row));
        return true;
      },
      error);
  if (!read) return false;
  if (first) {
    error = {0, "holds no rows"};
    return false;
  }
  if (otherColumn >= 0) {
    error = {otherLine, "is a diary: its rows hold more than dates (" + columns.Where(otherColumn) + "), but " +
                            NoFlowColumnText(columns)};
    return false;
  }

  // The order of the dates, decided over the whole file.
  std::vector<std::string_view> cells;
  cells.reserve(rows.size() * (columns.end >= 0 ? 2 : 1));
  for (const Row& row : rows) {
    cells.push_back(row.date);
    if (columns.end >= 0) cells.push_back(row.end);
  }
  bool ambiguous = false;
  const DateOrder order = DecideDateOrder(cells, options.dateOrder, ambiguous);
  if (ambiguous) {
    // A year-last date, as every one of them reads both ways.
    const auto example = std::find_if(cells.begin(), cells.end(), [](std::string_view cell) {
      return !ParseDateCellIn(cell, DateOrder::Auto) && ParseDateCellIn(cell, DateOrder::Dmy);
    });
    error = {0, "has dates such as '" + Printable(example != cells.end() ? *example : cells.front()) +
                    "' that read both as day-month-year and as month-day-year; give --date-order dmy or "
                    "--date-order mdy"};
    return false;
  }
  const std::string dateForms = order == DateOrder::Dmy   ? "YYYY-MM-DD or DD.MM.YYYY"
                                : order == DateOrder::Mdy ? "YYYY-MM-DD or MM/DD/YYYY"
                                                          : "YYYY-MM-DD";
  auto readDate = [&](const Row& row, std::string_view cell, int column, std::optional<int>& day) {
    if (cell.empty()) {
      error = {row.line, "has no date in " + columns.Where(column)};
      return false;
    }
    day = ParseDateCellIn(cell, order);
    if (!day) {
      // A date of the ISO form that is no day of the calendar is named as
      // such ("February 2024 has 29 days"); anything else by the forms read.
      const std::string isoProblem = IsoDateProblem(cell);
      const bool isoForm = isoProblem.rfind("is not a real date", 0) == 0;
      error = {row.line, "'" + Printable(cell) + "' in " + columns.Where(column) + " " +
                             (isoForm ? isoProblem
                                      : "is not a date of the form " + dateForms +
                                            (order == DateOrder::Auto ? " (give --date-order for other orders)" : ""))};
      return false;
    }
    return true;
  };

  // Flow words the file uses and no one has said the meaning of, with the
  // first line of each.
  std::vector<std::pair<std::string, int>> unknown;
  std::unordered_map<std::string, std::optional<FlowKind>> kinds;
  const std::string flowName = columns.flow >= 0 && static_cast<std::size_t>(columns.flow) < columns.names.size()
                                   ? columns.names[static_cast<std::size_t>(columns.flow)]
                                   : std::string();
  for (const Row& row : rows) {
    std::optional<int> day;
    if (!readDate(row, row.date, columns.date, day)) return false;
    if (columns.starts) {
      int length = 1;
      if (!row.end.empty()) {
        std::optional<int> end;
        if (!readDate(row, row.end, columns.end, end)) return false;
        if (*end < *day) {
          error = {row.line, "ends (" + FormatIsoDate(*end) + ") before it starts (" + FormatIsoDate(*day) + ")"};
          return false;
        }
        length = *end - *day + 1;
      }
      out.days.push_back({*day, row.line, length});
      continue;
    }
    FlowKind flow = FlowKind::Bleeding;
    if (columns.flow >= 0) {
      // A diary repeats a handful of words: each is looked up once.
      auto known = kinds.find(row.flow);
      if (known == kinds.end()) known = kinds.emplace(row.flow, FlowKindOf(row.flow, flowName, options)).first;
      const std::optional<FlowKind> kind = known->second;
      if (!kind) {
        if (std::none_of(unknown.begin(), unknown.end(),
                         [&](const auto& u) { return FlowWord(u.first) == FlowWord(row.flow); })) {
          unknown.emplace_back(row.flow, row.line);
        }
        continue;
      }
      flow = *kind;
    }
    if (flow == FlowKind::None) continue;
    if (row.excluded) {
      out.skipped.push_back({row.line, "a day marked excluded in " + columns.Where(columns.exclude)});
      continue;
    }
    if (flow == FlowKind::Spotting) {
      out.skipped.push_back({row.line, "spotting, not a period day"});
      continue;
    }
    out.days.push_back({*day, row.line});
  }
  if (!unknown.empty()) {
    std::string list, example;
    for (std::size_t i = 0; i < unknown.size() && i < 10; ++i) {
      list += (i ? ", '" : "'") + Printable(unknown[i].first) + "' (line " + std::to_string(unknown[i].second) + ")";
      example += (i ? "," : "") + Printable(unknown[i].first) + "=...";
    }
    if (unknown.size() > 10) list += ", ...";
    error = {unknown.front().second,
             "has flow values in " + columns.Where(columns.flow) + " that this tool does not know: " + list +
                 "; say what each means with --flow-values '" + example + "' (each bleeding, spotting or none)"};
    return false;
  }
  out.eachIsStart = columns.starts;
  if (columns.flow < 0 && !columns.starts) {
    // Dates alone: bleeding days, unless they run on for weeks as a diary's do.
    for (const PeriodRun& run : GroupIntoPeriods(out.days, false)) {
      if (run.last - run.first + 1 > kLongestListedRun) {
        error = {run.line, "lists every day from " + FormatIsoDate(run.first) + " to " + FormatIsoDate(run.last) +
                               " as a diary does, but " + NoFlowColumnText(columns)};
        return false;
      }
    }
  }
  return true;
}
