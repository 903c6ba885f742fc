// The names trackers and spreadsheets give their columns, and the words
// they write for a day's flow. Names and words are compared as FlowWord()s,
// so case, spaces and punctuation do not matter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/import_options.h"

// A flow value or column name in one spelling: lower case, spaces, '_', '-'
// and '.' removed ("Bleeding.Value" and "bleeding_value" are one name).
std::string FlowWord(std::string_view text);

// Reads "starkt=bleeding,lite=spotting,inget=none" into options.flowValues;
// false with the offending item named in problem.
bool ParseFlowValues(std::string_view text, ImportOptions& options, std::string& problem);

enum class ColumnRole { Other, Date, Start, End, Flow, Exclude, Note };

// The role a header name gives its column.
ColumnRole RoleOfColumnName(std::string_view name);

// What a flow value of a column means: the user's words first, then the
// usual words in English and German, numbers 0 (none) to 4. A column named
// like drip's "bleeding.value" counts 0 as spotting, as drip does. Nothing
// for a word it does not know.
std::optional<FlowKind> FlowKindOf(std::string_view value, std::string_view columnName, const ImportOptions& options);

// Whether an exclude cell says to leave its row out ("true", "yes", "1", "x").
bool IsSetFlag(std::string_view value);
