// The words of one language module. The shared builder (language_table.h)
// lays them out into the resources every module holds, so the three modules
// differ only in their texts.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/api/resources.h"

namespace lang {

struct LanguageTexts {
  // Numbered strings, messages and formats (see resource_ids.h for the
  // arguments each format receives).
  std::vector<res::String> strings;

  // Menu 128's drop-down and menu 130.
  std::u16string menuOptions;
  std::u16string menuInfo;
  std::u16string menuExit;
  std::array<std::u16string, 12> monthNames;

  // Dialog 129, Edit dates.
  std::u16string editCaption;
  std::u16string editListLabel;
  std::u16string editAdd;
  std::u16string editDelete;
  std::u16string editDeleteAll;
  std::u16string editLongest;
  std::u16string editShortest;
  std::u16string editAverage;
  std::u16string editDaysUnit;

  // Dialog 130, information.
  std::u16string infoCaption;
  std::vector<std::u16string> infoLines;   // one static line each
  std::u16string infoOk;

  // Dialog 133, Options.
  std::u16string optionsCaption;
  std::u16string optionsRuleLabel;
  std::u16string optionsCalendarRule;
  std::u16string optionsShortestOffset;   // label of edit 1005, names its range 16-21
  std::u16string optionsLongestOffset;    // label of edit 1006, names its range 6-15
  std::u16string optionsFixedRule;
  std::u16string optionsNoCircles;
  std::u16string optionsShadingLabel;
  std::u16string optionsEraYears;         // empty: the template has no check box 1014
};

const LanguageTexts& EnglishTexts();
const LanguageTexts& SimplifiedChineseTexts();
const LanguageTexts& TraditionalChineseTexts();

}  // namespace lang
