/*
 * Maps event kinds to the words an exported calendar carries, and such words back to kinds, from
 * one table. The exporter writes a kind's name and its title in one language; the reader passes in
 * whatever text a calendar program kept and gets the kind or nothing. Both directions use the same
 * rows, so after a word is changed, older exports no longer match by it.
 */
#include "tools/ics_kinds.h"

#include <cctype>

namespace {

struct KindWords {
  IcsKind kind;
  const char* name;
  // IcsKindTitle() casts the language straight to the index, so the titles must keep the
  // enumerators' order: TraditionalChinese is 2, the third.
  const char* titles[3];   // indexed by IcsLanguage
};

// The words of the calendar's own texts: "经期首日" is what its Edit dates
// list calls a period start, "易孕期" / "易受孕期" its fertile days.
constexpr KindWords kKinds[] = {
    {IcsKind::Recorded, "recorded", {"Period start", "经期首日", "經期首日"}},
    {IcsKind::Predicted, "predicted", {"Predicted period start", "预测经期首日", "預測經期首日"}},
    {IcsKind::Fertile, "fertile", {"Fertile days", "易孕期", "易受孕期"}},
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// ASCII letters compare without case; other bytes exactly.
bool SameWords(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

IcsLanguage IcsLanguageOf(unsigned languageId) {
  if (languageId == 0x0804) return IcsLanguage::SimplifiedChinese;
  if (languageId == 0x0404) return IcsLanguage::TraditionalChinese;
  return IcsLanguage::English;
}

const char* IcsKindName(IcsKind kind) {
  for (const KindWords& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  return "";
}

const char* IcsKindTitle(IcsKind kind, IcsLanguage language) {
  for (const KindWords& k : kKinds) {
    if (k.kind == kind) return k.titles[static_cast<int>(language)];
  }
  return "";
}

std::optional<IcsKind> IcsKindOfName(std::string_view name) {
  name = Trimmed(name);
  for (const KindWords& k : kKinds) {
    if (SameWords(name, k.name)) return k.kind;
  }
  return std::nullopt;
}

std::optional<IcsKind> IcsKindOfTitle(std::string_view title) {
  title = Trimmed(title);
  for (const KindWords& k : kKinds) {
    // The text's language is not known here, so each is tried, and as a whole: "Predicted period
    // start" does not match "Period start".
    for (const char* t : k.titles) {
      if (SameWords(title, t)) return k.kind;
    }
  }
  return std::nullopt;
}
