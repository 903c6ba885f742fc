#include "tools/date_cells.h"

#include "model/calendar_dates.h"
#include "platform/base/civil_date.h"
#include "tools/iso_date.h"

namespace {

// The parts of a date cell: three runs of digits joined by one separator
// ('-', '.' or '/'), a time of day after a space or 'T' dropped.
struct DateParts {
  int first = 0, second = 0, third = 0;
  int firstDigits = 0, thirdDigits = 0;
};

bool ReadNumber(std::string_view& text, int& value, int& digits) {
  value = 0;
  digits = 0;
  while (!text.empty() && text.front() >= '0' && text.front() <= '9' && digits < 5) {
    value = value * 10 + (text.front() - '0');
    ++digits;
    text.remove_prefix(1);
  }
  return digits > 0 && digits <= 4;
}

std::optional<DateParts> SplitDate(std::string_view cell) {
  const std::size_t end = cell.find_first_of(" T");
  if (end != std::string_view::npos) cell = cell.substr(0, end);
  DateParts parts;
  int secondDigits = 0;
  if (!ReadNumber(cell, parts.first, parts.firstDigits) || cell.empty()) return std::nullopt;
  const char separator = cell.front();
  if (separator != '-' && separator != '.' && separator != '/') return std::nullopt;
  cell.remove_prefix(1);
  if (!ReadNumber(cell, parts.second, secondDigits) || secondDigits > 2) return std::nullopt;
  if (cell.empty() || cell.front() != separator) return std::nullopt;
  cell.remove_prefix(1);
  if (!ReadNumber(cell, parts.third, parts.thirdDigits)) return std::nullopt;
  if (!cell.empty()) return std::nullopt;
  // Year first or year last, written with four digits; the other parts
  // with one or two.
  const bool yearFirst = parts.firstDigits == 4 && parts.thirdDigits <= 2;
  const bool yearLast = parts.thirdDigits == 4 && parts.firstDigits <= 2;
  if (!yearFirst && !yearLast) return std::nullopt;
  return parts;
}

std::optional<int> DayOf(int year, int month, int day) {
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > civil::DaysInMonth(year, month)) return std::nullopt;
  return DayNumberOfCivil(year, month, day);
}

bool YearLast(const DateParts& p) { return p.thirdDigits == 4; }

}  // namespace

std::optional<int> ParseDateCellIn(std::string_view cell, DateOrder order) {
  const std::optional<DateParts> p = SplitDate(cell);
  if (!p) return std::nullopt;
  if (!YearLast(*p)) return DayOf(p->first, p->second, p->third);
  switch (order) {
    case DateOrder::Dmy:
      return DayOf(p->third, p->second, p->first);
    case DateOrder::Mdy:
      return DayOf(p->third, p->first, p->second);
    case DateOrder::Auto:
    case DateOrder::Ymd:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<int> ParseDateCell(std::string_view cell) {
  // The strict ISO form first: the common case, and the one every ISO-only
  // format writes.
  if (cell.size() > 10 && (cell[10] == 'T' || cell[10] == ' ')) cell = cell.substr(0, 10);
  return ParseIsoDate(cell);
}

DateOrder DecideDateOrder(const std::vector<std::string_view>& cells, DateOrder given, bool& ambiguous) {
  ambiguous = false;
  if (given != DateOrder::Auto) return given;
  std::size_t yearLast = 0, asDmy = 0, asMdy = 0;
  for (std::string_view cell : cells) {
    const std::optional<DateParts> p = SplitDate(cell);
    if (!p || !YearLast(*p)) continue;
    ++yearLast;
    asDmy += DayOf(p->third, p->second, p->first).has_value();
    asMdy += DayOf(p->third, p->first, p->second).has_value();
  }
  if (yearLast == 0) return DateOrder::Auto;
  if (asDmy == yearLast && asMdy == yearLast) {
    ambiguous = true;
    return DateOrder::Auto;
  }
  // The order that reads more cells; a cell neither reads is reported by
  // the reader with its line.
  return asDmy >= asMdy ? DateOrder::Dmy : DateOrder::Mdy;
}
