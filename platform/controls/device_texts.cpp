/*
 * Supplies the short texts the device's own windows show, in the user's interface language, and
 * formats dates by the user's locale settings. Each language has a table built on first use and
 * kept for the life of the program. A lookup picks the table by language id, then falls back to
 * English for an id the table lacks. Texts with placeholders are looked up the same way and then
 * filled in a single pass.
 */
#include "platform/controls/device_texts.h"

#include <vector>

#include "platform/api/kernel.h"
#include "platform/api/resources.h"

namespace controls {
namespace {

// Also the fallback for the other languages, so a new text id needs an entry here at the least; an
// id missing here can come out as an empty string.
const std::vector<res::String>& EnglishTexts() {
  static const std::vector<res::String> texts = {
      {kTextOk, u"OK"},
      {kTextCancel, u"Cancel"},
      {kTextYes, u"Yes"},
      {kTextNo, u"No"},
      {kTextAbort, u"Abort"},
      {kTextRetry, u"Retry"},
      {kTextIgnore, u"Ignore"},
      {kTextTodayLabel, u"Today:"},
      {kTextMonthTitle, u"%1 %2"},
      {kTextDesktop, u"Desktop"},
      {kTextOwnerLabel, u"Owner: %1"},
      {kTextDefaultOwner, u"Pocket PC user"},
      {kTextMonthFirst + 0, u"January"},
      {kTextMonthFirst + 1, u"February"},
      {kTextMonthFirst + 2, u"March"},
      {kTextMonthFirst + 3, u"April"},
      {kTextMonthFirst + 4, u"May"},
      {kTextMonthFirst + 5, u"June"},
      {kTextMonthFirst + 6, u"July"},
      {kTextMonthFirst + 7, u"August"},
      {kTextMonthFirst + 8, u"September"},
      {kTextMonthFirst + 9, u"October"},
      {kTextMonthFirst + 10, u"November"},
      {kTextMonthFirst + 11, u"December"},
      {kTextWeekdayFirst + 0, u"S"},
      {kTextWeekdayFirst + 1, u"M"},
      {kTextWeekdayFirst + 2, u"T"},
      {kTextWeekdayFirst + 3, u"W"},
      {kTextWeekdayFirst + 4, u"T"},
      {kTextWeekdayFirst + 5, u"F"},
      {kTextWeekdayFirst + 6, u"S"},
  };
  return texts;
}

// Month names and weekday letters are the same in both Chinese scripts.
void AddChineseCalendar(std::vector<res::String>& texts) {
  static const char16_t* const kMonths[12] = {u"一月", u"二月", u"三月", u"四月",   u"五月",   u"六月",
                                              u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"};
  static const char16_t* const kWeekdays[7] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
  // Ids run consecutively from the first month and the first weekday, with Sunday first, so the
  // array order must match the id order.
  for (UINT i = 0; i < 12; ++i) texts.push_back({kTextMonthFirst + i, kMonths[i]});
  for (UINT i = 0; i < 7; ++i) texts.push_back({kTextWeekdayFirst + i, kWeekdays[i]});
  // Swaps the placeholders compared with the English pattern: first 三月 and second 2005 give
  // 2005年三月, with no change for the caller.
  texts.push_back({kTextMonthTitle, u"%2年%1"});
}

const std::vector<res::String>& SimplifiedChineseTexts() {
  // The lambda runs once, when the static is initialised, so the shared calendar entries are
  // appended a single time.
  static const std::vector<res::String> texts = [] {
    std::vector<res::String> t = {
        {kTextOk, u"确定"},
        {kTextCancel, u"取消"},
        {kTextYes, u"是"},
        {kTextNo, u"否"},
        {kTextAbort, u"中止"},
        {kTextRetry, u"重试"},
        {kTextIgnore, u"忽略"},
        {kTextTodayLabel, u"今天："},
        {kTextDesktop, u"桌面"},
        {kTextOwnerLabel, u"所有者: %1"},
        {kTextDefaultOwner, u"Pocket PC 用户"},
    };
    AddChineseCalendar(t);
    return t;
  }();
  return texts;
}

const std::vector<res::String>& TraditionalChineseTexts() {
  static const std::vector<res::String> texts = [] {
    std::vector<res::String> t = {
        {kTextOk, u"確定"},
        {kTextCancel, u"取消"},
        {kTextYes, u"是"},
        {kTextNo, u"否"},
        {kTextAbort, u"中止"},
        {kTextRetry, u"重試"},
        {kTextIgnore, u"略過"},
        {kTextTodayLabel, u"今天："},
        {kTextDesktop, u"桌面"},
        {kTextOwnerLabel, u"擁有者: %1"},
        {kTextDefaultOwner, u"Pocket PC 使用者"},
    };
    AddChineseCalendar(t);
    return t;
  }();
  return texts;
}

// Returns a pointer into the table, not a copy. It stays valid because the tables are static and
// do not change once built. The first entry with the id wins, and null means there is none.
const std::u16string* Find(const std::vector<res::String>& texts, UINT id) {
  for (const res::String& s : texts)
    if (s.id == id) return &s.text;
  return nullptr;
}

std::u16string Number(int value, bool twoDigits) {
  std::u16string digits;
  // Digits come out lowest first and are put in front. The body runs at least once, so 0 gives
  // "0"; 7 with twoDigits gives "07". The value must not be negative.
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value > 0);
  if (twoDigits && digits.size() < 2) digits.insert(digits.begin(), u'0');
  return digits;
}

std::u16string LocaleText(LCTYPE type) {
  WCHAR text[32] = {};
  // A failed query gives an empty string, which the comparisons in ShortDateText treat as "not
  // set".
  return GetLocaleInfo(LOCALE_USER_DEFAULT, type, text, 32) > 0 ? std::u16string(text) : std::u16string();
}

}  // namespace

std::u16string DeviceText(UINT id) { return DeviceText(id, GetUserDefaultUILanguage()); }

std::u16string DeviceText(UINT id, LANGID language) {
  // Full language ids are compared, so any language other than these two uses the English table.
  const std::vector<res::String>& texts = language == LANG_CHINESE_SIMPLIFIED_PRC   ? SimplifiedChineseTexts()
                                          : language == LANG_CHINESE_TRADITIONAL_TW ? TraditionalChineseTexts()
                                                                                    : EnglishTexts();
  if (const std::u16string* text = Find(texts, id)) return *text;
  const std::u16string* english = Find(EnglishTexts(), id);
  return english != nullptr ? *english : std::u16string();
}

std::u16string DeviceTextWith(UINT id, const std::u16string& first, const std::u16string& second) {
  return DeviceTextWith(GetUserDefaultUILanguage(), id, first, second);
}

std::u16string DeviceTextWith(LANGID language, UINT id, const std::u16string& first, const std::u16string& second) {
  const std::u16string pattern = DeviceText(id, language);
  std::u16string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // Only %1 and %2 are placeholders; any other percent sign, including one at the end, is copied
    // as it is. Inserted text is not scanned again, so a "%1" inside an owner's name stays
    // literal.
    if (pattern[i] == u'%' && i + 1 < pattern.size() && (pattern[i + 1] == u'1' || pattern[i + 1] == u'2')) {
      out += pattern[i + 1] == u'1' ? first : second;
      ++i;
    } else {
      out.push_back(pattern[i]);
    }
  }
  return out;
}

std::u16string ShortDateText(int year, int month, int day) {
  const std::u16string order = LocaleText(LOCALE_IDATE);
  const std::u16string separator = LocaleText(LOCALE_SDATE);
  const std::u16string d = Number(day, LocaleText(LOCALE_IDAYLZERO) == u"1");
  const std::u16string m = Number(month, LocaleText(LOCALE_IMONLZERO) == u"1");
  const std::u16string y = Number(year, false);
  // Order "1" is day first and "2" is year first; anything else, a failed query included, is month
  // first. For 7 March 2005 with order "1", separator "/" and a leading zero for days only, the
  // result is 07/3/2005.
  if (order == u"1") return d + separator + m + separator + y;
  if (order == u"2") return y + separator + m + separator + d;
  return m + separator + d + separator + y;
}

}  // namespace controls
