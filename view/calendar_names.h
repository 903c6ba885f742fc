// Month and weekday names in the user-interface language.
//
// Index space: 0..11 the months January..December; 24..29 Monday..Saturday
// and 30 Sunday (full weekday names); 31..37 the one-character weekday signs
// Sunday..Saturday (Chinese code pages only). On code page 1252 the names
// are a constant English table; on the others they are built from string 161
// of the language library (layout in lang/texts_*.cpp: digits 0..9, year
// sign, era prefix, month names from 13, weekday signs from 39, weekday
// prefix at 46 and 47).
#pragma once

#include <string>
#include <string_view>

#include "model/ui_language.h"
#include "platform/api/wintypes.h"

// The name of an index from the characters of string 161 (other code pages)
// or the English table (1252). Only characters that exist in `chars` are
// taken: a missing or short string gives a shorter name, possibly empty.
// Unused indexes give an empty name.
std::u16string CalendarNameFrom(int index, int codePage, std::u16string_view chars);

// The constant English name of an index, "" for indexes it lacks.
const WCHAR* EnglishCalendarName(int index);

// String 161 of the language's library (63 characters at most); empty on
// code page 1252 or without a library.
std::u16string CalendarChars(const UiLanguage& language);

// The name of `index` in the language: at most 39 characters, read from the
// library at every request (the text is small and the library fixed).
std::u16string CalendarName(const UiLanguage& language, int index);
