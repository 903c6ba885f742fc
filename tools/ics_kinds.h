// The kinds of event this tool exports to a calendar, and the words that
// carry the kind where calendar programs keep it. Programs keep different
// parts of an event: some drop every X- property on a re-export but keep
// CATEGORIES, others keep only the summary. So each event carries its kind
// three times, and importing a calendar file takes back the recorded starts
// and never a prediction, whichever of the three survived, in any of the
// calendar's languages.
#pragma once

#include <optional>
#include <string_view>

inline constexpr const char* kIcsKindProperty = "X-PELDA-KIND";

enum class IcsKind { Recorded, Predicted, Fertile };

// The languages of the calendar's texts, chosen by the device's
// user-interface language identifier as the calendar chooses its resource
// library: 0x0804 Simplified Chinese, 0x0404 Traditional Chinese, anything
// else English.
enum class IcsLanguage { English, SimplifiedChinese, TraditionalChinese };
IcsLanguage IcsLanguageOf(unsigned languageId);

// The value of X-PELDA-KIND: "recorded", "predicted", "fertile".
const char* IcsKindName(IcsKind kind);
// The summary and category of the kind in a language ("Predicted period
// start", "预测经期首日").
const char* IcsKindTitle(IcsKind kind, IcsLanguage language);

// The kind named by an X-PELDA-KIND value, or by a summary or category in
// any language (surrounding spaces and letter case aside).
std::optional<IcsKind> IcsKindOfName(std::string_view name);
std::optional<IcsKind> IcsKindOfTitle(std::string_view title);
