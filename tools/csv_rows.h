// CSV records as RFC 4180 has them (quoted fields may hold separators,
// quotes written twice and line breaks), read with libcsv. The separator is
// the one of ',', ';' and tab used most, outside quotes, on the first line;
// CRLF and LF line ends both read, empty lines are no records.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/input_text.h"

// A record as handed to its reader: the fields are valid only during the
// call.
struct CsvRecord {
  int line = 0;   // the line it begins on
  std::vector<std::string_view> fields;
};

// Hands each record with a field that is not blank to onRecord, in file
// order, without keeping them: a file at the size limit holds millions of
// fields. false with the line of the first malformed record (a quote not
// closed, or text after a closing quote), or when onRecord returns false
// (having set error).
bool ReadCsvRecords(std::string_view text, const std::function<bool(const CsvRecord&)>& onRecord,
                    InputError& error);

// The separator ReadCsvRecords uses for text.
char DetectCsvSeparator(std::string_view text);
