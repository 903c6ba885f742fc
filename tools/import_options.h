// What the user tells the import about a file it cannot know from the file
// alone: the order of day, month and year in its dates, the columns that
// hold the date and the flow, and what the file's own flow words mean.
#pragma once

#include <map>
#include <string>

// The order of a date's parts. ISO dates (year first) read in every order.
enum class DateOrder { Auto, Ymd, Dmy, Mdy };

// What a day's flow value says.
enum class FlowKind { None, Spotting, Bleeding };

struct ImportOptions {
  DateOrder dateOrder = DateOrder::Auto;
  std::string dateColumn;   // a header name, or a 1-based column number for a file without header
  std::string flowColumn;   // likewise
  // The user's own flow words, keyed by FlowWord() of each.
  std::map<std::string, FlowKind> flowValues;
};
