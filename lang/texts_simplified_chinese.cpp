// Simplified Chinese texts: the module "CHS.dll", chosen on devices whose
// user-interface language is Chinese (PRC), code page 936.
#include "lang/language_texts.h"
#include "lang/resource_ids.h"

namespace lang {

// Supplies the Simplified Chinese words in the same structure, built on the first call and shared
// read-only afterwards. The offset labels describe a plain subtraction, and FirstFertileDay
// agrees: a shortest cycle of 28 with offset 18 gives start + 28 - 18 - 1 = start + 9, which is
// cycle day 10. The ranges 16-21 and 6-15 stand in both the labels and string 154, so they must
// change together.
const LanguageTexts& SimplifiedChineseTexts() {
  // The calendar characters fill 48 fixed places: digits from 0, year sign at 10, era at 11,
  // months from 13, weekdays from 39, weekday prefix at 46. January to October take two places
  // each, so March starts at 13 + 2 x 2 = 17; November starts at 33 and December at 36, with three
  // each. One character more or less shifts everything after it.
  static const LanguageTexts texts{
      .strings =
          {
              {IDR_MAINFRAME, u"Pelda 经期日历"},
              {IDS_SOFTKEY_OK, u"确定"},
              {IDS_SOFTKEY_CANCEL, u"取消"},
              {IDS_DATE_OUT_OF_RANGE, u"日期超出了日历能处理的范围（%u，%u）。"},
              {IDS_FILE_NOT_WRITTEN, u"无法将日期保存到 %s。"},
              {IDS_DATE_AFTER_TODAY, u"这是将来的日期。只能记录今天或以前的日期。"},
              {IDS_DATE_ALREADY_LISTED, u"列表中已有这个日期。"},
              {IDS_CONFIRM_DELETE, u"要删除所选的日期吗？"},
              {IDS_CONFIRM_DELETE_ALL, u"要删除全部已记录的日期吗？"},
              {IDS_FILE_SHORT, u"日期文件 %s 没有完整读出（只读到 %d 字节）。"},
              {IDS_FILE_INVALID_DATE, u"日期文件 %s 中有无效的日期，未载入任何日期。"},
              {IDS_TODAY_LINE, u"今天：%s %s"},
              {IDS_LONGEST_CYCLE, u"最长周期：%d 天"},
              {IDS_SHORTEST_CYCLE, u"最短周期：%d 天"},
              {IDS_AVERAGE_CYCLE, u"平均周期：%d 天"},
              {IDS_FERTILE_DAYS, u"易孕期：周期第 %d%s 至 %d%s 天"},
              {IDS_SHADING_CHOICES, u"标出易孕期@标出安全期@不标出"},
              {IDS_OFFSET_RANGE, u"最短周期减去的天数须为 16 至 21，最长周期减去的天数须为 6 至 15。"},
              {IDS_FIXED_DAYS_WARNING,
               u"固定规则（周期第 8 至 19 天）只适合 26 至 32 天的规律周期，而您记录的周期不全在此范围内。"
               u"仍要使用吗？"},
              {IDS_LIST_COUNTED_GAP, u"%s   %d 天"},
              {IDS_LIST_OTHER_GAP, u"%s   %d 天（不计入）"},
              // Digits, year sign, era prefix (unused on this code page),
              // month names, weekday signs from Sunday, weekday prefix.
              {IDS_CALENDAR_CHARS, u"〇一二三四五六七八九年公元一月二月三月四月五月六月七月八月九月十月十一月十二月日一二三四五六星期"},
              {IDS_SOFTKEY_DATES, u"日期"},
              {IDS_SOFTKEY_MENU, u"菜单"},
          },
      .menuOptions = u"选项...",
      .menuInfo = u"关于 Pelda",
      .menuExit = u"退出",
      .monthNames = {u"一月", u"二月", u"三月", u"四月", u"五月", u"六月", u"七月", u"八月", u"九月", u"十月",
                     u"十一月", u"十二月"},
      .editCaption = u"编辑日期",
      .editListLabel = u"经期首日：",
      .editAdd = u"添加...",
      .editDelete = u"删除",
      .editDeleteAll = u"全部删除",
      .editLongest = u"最长周期：",
      .editShortest = u"最短周期：",
      .editAverage = u"平均周期：",
      .editDaysUnit = u"天",
      .infoCaption = u"关于 Pelda",
      .infoLines = {u"Pelda 1.0", u"经期日历", u"根据您的记录标出经期首日、", u"易孕期和预测日期。",
                    u"本程序不能用作避孕方法。"},
      .infoOk = u"确定",
      .optionsCaption = u"选项",
      .optionsRuleLabel = u"易孕期的算法：",
      .optionsCalendarRule = u"日历法",
      .optionsShortestOffset = u"最短周期减去（16-21）：",
      .optionsLongestOffset = u"最长周期减去（6-15）：",
      .optionsFixedRule = u"固定：周期第 8 至 19 天",
      .optionsNoCircles = u"经期首日不画圆圈",
      .optionsShadingLabel = u"底色：",
      .optionsEraYears = u"",
  };
  // Later calls reach this line without building the texts again.
  return texts;
}

}  // namespace lang
