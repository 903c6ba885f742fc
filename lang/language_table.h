// The one builder behind every language module: the same resources, laid out
// the same way, filled with one language's texts.
#pragma once

#include "lang/language_texts.h"
#include "platform/api/resources.h"

namespace lang {

// Strings, menus 128, 130 and 403, menu bars 128 and 403, dialogs 129, 130
// and 133, and icon 128.
res::Table BuildLanguageTable(const LanguageTexts& texts);

}  // namespace lang
