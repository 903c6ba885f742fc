#include "tools/iso_date.h"

#include <cstdio>

#include "model/calendar_dates.h"
#include "platform/base/civil_date.h"

namespace {

bool ReadDigits(std::string_view text, int& value) {
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

std::optional<int> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int year = 0, month = 0, day = 0;
  if (!ReadDigits(text.substr(0, 4), year) || !ReadDigits(text.substr(5, 2), month) ||
      !ReadDigits(text.substr(8, 2), day)) {
    return std::nullopt;
  }
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > civil::DaysInMonth(year, month)) return std::nullopt;
  return DayNumberOfCivil(year, month, day);
}

std::string FormatIsoDate(int day) {
  const CivilDate date = CivilDateOfDay(day);
  char text[16] = {};
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}
