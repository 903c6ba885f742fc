// Traditional Chinese texts: the module "CHT.dll", chosen on devices whose
// user-interface language is Chinese (Taiwan), code page 950. Only this
// module offers years of the Republic of China era (check box 1014).
#include "lang/language_texts.h"
#include "lang/resource_ids.h"

namespace lang {

// Supplies the Traditional Chinese words, built on the first call and shared read-only afterwards.
// It fills the same members as the other two languages, and its era prefix takes the same two
// places in the calendar characters, so the months still start at place 13. The label for the
// longest cycle matches LastFertileDay: 30 days with offset 11 give start + 18, which is cycle day
// 19.
const LanguageTexts& TraditionalChineseTexts() {
  // The shading choices are one string cut at '@', so a name must not contain that sign, and the
  // three names keep the same order in each language. The fertile-days format keeps both %s
  // although Chinese numbers need no ordinal ending: without the first one, the second %d would
  // meet a suffix instead of a number. The third and fourth information lines are one sentence
  // split over two entries, so they must be reworded together.
  static const LanguageTexts texts{
      .strings =
          {
              {IDR_MAINFRAME, u"Pelda 經期日曆"},
              {IDS_SOFTKEY_OK, u"確定"},
              {IDS_SOFTKEY_CANCEL, u"取消"},
              {IDS_DATE_OUT_OF_RANGE, u"日期超出了日曆能處理的範圍（%u，%u）。"},
              {IDS_FILE_NOT_WRITTEN, u"無法將日期儲存到 %s。"},
              {IDS_DATE_AFTER_TODAY, u"這是未來的日期。只能記錄今天或以前的日期。"},
              {IDS_DATE_ALREADY_LISTED, u"清單中已有這個日期。"},
              {IDS_CONFIRM_DELETE, u"要刪除所選的日期嗎？"},
              {IDS_CONFIRM_DELETE_ALL, u"要刪除全部已記錄的日期嗎？"},
              {IDS_FILE_SHORT, u"日期檔案 %s 沒有完整讀出（只讀到 %d 位元組）。"},
              {IDS_FILE_INVALID_DATE, u"日期檔案 %s 中有無效的日期，未載入任何日期。"},
              {IDS_TODAY_LINE, u"今天：%s %s"},
              {IDS_LONGEST_CYCLE, u"最長週期：%d 天"},
              {IDS_SHORTEST_CYCLE, u"最短週期：%d 天"},
              {IDS_AVERAGE_CYCLE, u"平均週期：%d 天"},
              {IDS_FERTILE_DAYS, u"易受孕期：週期第 %d%s 至 %d%s 天"},
              {IDS_SHADING_CHOICES, u"標出易受孕期@標出安全期@不標出"},
              {IDS_OFFSET_RANGE, u"最短週期減去的天數須為 16 至 21，最長週期減去的天數須為 6 至 15。"},
              {IDS_FIXED_DAYS_WARNING,
               u"固定規則（週期第 8 至 19 天）只適合 26 至 32 天的規律週期，而您記錄的週期不全在此範圍內。"
               u"仍要使用嗎？"},
              {IDS_LIST_COUNTED_GAP, u"%s   %d 天"},
              {IDS_LIST_OTHER_GAP, u"%s   %d 天（不計入）"},
              // Digits, year sign, era prefix, month names, weekday signs
              // from Sunday, weekday prefix.
              {IDS_CALENDAR_CHARS, u"〇一二三四五六七八九年民國一月二月三月四月五月六月七月八月九月十月十一月十二月日一二三四五六星期"},
              {IDS_SOFTKEY_DATES, u"日期"},
              {IDS_SOFTKEY_MENU, u"選單"},
          },
      .menuOptions = u"選項...",
      .menuInfo = u"關於 Pelda",
      .menuExit = u"結束",
      .monthNames = {u"一月", u"二月", u"三月", u"四月", u"五月", u"六月", u"七月", u"八月", u"九月", u"十月",
                     u"十一月", u"十二月"},
      .editCaption = u"編輯日期",
      .editListLabel = u"經期首日：",
      .editAdd = u"新增...",
      .editDelete = u"刪除",
      .editDeleteAll = u"全部刪除",
      .editLongest = u"最長週期：",
      .editShortest = u"最短週期：",
      .editAverage = u"平均週期：",
      .editDaysUnit = u"天",
      .infoCaption = u"關於 Pelda",
      .infoLines = {u"Pelda 1.0", u"經期日曆", u"根據您的記錄標出經期首日、", u"易受孕期和預測日期。",
                    u"本程式不能用作避孕方法。"},
      .infoOk = u"確定",
      .optionsCaption = u"選項",
      .optionsRuleLabel = u"易受孕期的算法：",
      .optionsCalendarRule = u"日曆法",
      .optionsShortestOffset = u"最短週期減去（16-21）：",
      .optionsLongestOffset = u"最長週期減去（6-15）：",
      .optionsFixedRule = u"固定：週期第 8 至 19 天",
      .optionsNoCircles = u"經期首日不畫圓圈",
      .optionsShadingLabel = u"底色：",
      .optionsEraYears = u"以民國紀年顯示年份",
  };
  // Returned by reference, so the strings are not copied here; the object lives until the static
  // objects are destroyed.
  return texts;
}

}  // namespace lang
