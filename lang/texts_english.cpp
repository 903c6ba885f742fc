// English texts: the module "ENU.dll", used on every device whose
// user-interface language is neither Chinese (PRC) nor Chinese (Taiwan).
#include "lang/language_texts.h"
#include "lang/resource_ids.h"

namespace lang {

// Supplies the English words that BuildLanguageTable lays out as resources. The whole value is
// built on the first call and kept, so PocketPCModule, which calls this inside its own one-time
// initializer, gets it without a second build. Some texts repeat numbers that the model computes
// with: "days 8 to 19" follows from FixedFirstOffset 7 and FixedLastOffset 18, since start + 7 is
// cycle day 8. A change to those constants must be carried into the words of each language.
const LanguageTexts& EnglishTexts() {
  // The initializers must follow the member order of LanguageTexts, and a member left out still
  // compiles, as an empty text. A format must keep the order and kind of its arguments: 8, "th",
  // 19, "th" give "Fertile: 8th to 19th day of cycle". In the calendar characters the months take
  // two letters up to October and three for November and December, as the Chinese names do, and
  // the two closing spaces hold the place of the weekday prefix.
  static const LanguageTexts texts{
      .strings =
          {
              {IDR_MAINFRAME, u"Pelda"},
              {IDS_SOFTKEY_OK, u"OK"},
              {IDS_SOFTKEY_CANCEL, u"Cancel"},
              {IDS_DATE_OUT_OF_RANGE, u"A date is outside the range the calendar can handle (%u, %u)."},
              {IDS_FILE_NOT_WRITTEN, u"The dates could not be saved to %s."},
              {IDS_DATE_AFTER_TODAY, u"This date is in the future. Only today or earlier days can be recorded."},
              {IDS_DATE_ALREADY_LISTED, u"This date is already in the list."},
              {IDS_CONFIRM_DELETE, u"Delete the selected date?"},
              {IDS_CONFIRM_DELETE_ALL, u"Delete all recorded dates?"},
              {IDS_FILE_SHORT, u"The date file %s could not be read completely (%d bytes read)."},
              {IDS_FILE_INVALID_DATE, u"The date file %s contains an invalid date, so no dates were loaded."},
              {IDS_TODAY_LINE, u"Today: %s, %s"},
              {IDS_LONGEST_CYCLE, u"Longest cycle: %d days"},
              {IDS_SHORTEST_CYCLE, u"Shortest cycle: %d days"},
              {IDS_AVERAGE_CYCLE, u"Average cycle: %d days"},
              {IDS_FERTILE_DAYS, u"Fertile: %d%s to %d%s day of cycle"},
              {IDS_SHADING_CHOICES, u"Fertile days@Infertile days@None"},
              {IDS_OFFSET_RANGE, u"The shortest-cycle offset must be 16 to 21 and the longest-cycle offset 6 to 15."},
              {IDS_FIXED_DAYS_WARNING,
               u"The fixed rule (days 8 to 19) is meant for regular cycles of 26 to 32 days, and your recorded "
               u"cycles are not all in that range. Use it anyway?"},
              {IDS_LIST_COUNTED_GAP, u"%s   %d days"},
              {IDS_LIST_OTHER_GAP, u"%s   %d days (not counted)"},
              // Only read on Chinese code pages; kept in the common layout so
              // every module answers the same requests.
              {IDS_CALENDAR_CHARS, u"0123456789yADJaFeMrApMyJnJlAuSeOcNovDecSMTWTFS  "},
              {IDS_SOFTKEY_DATES, u"Dates"},
              {IDS_SOFTKEY_MENU, u"Menu"},
          },
      .menuOptions = u"Options...",
      .menuInfo = u"About Pelda",
      .menuExit = u"Exit",
      .monthNames = {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August",
                     u"September", u"October", u"November", u"December"},
      .editCaption = u"Edit dates",
      .editListLabel = u"First days of periods:",
      .editAdd = u"Add...",
      .editDelete = u"Delete",
      .editDeleteAll = u"Delete all",
      .editLongest = u"Longest cycle:",
      .editShortest = u"Shortest cycle:",
      .editAverage = u"Average cycle:",
      .editDaysUnit = u"days",
      .infoCaption = u"About Pelda",
      .infoLines = {u"Pelda 1.0", u"Menstrual cycle calendar", u"Marks period starts, fertile days",
                    u"and predictions from your history.", u"Not a method of contraception."},
      .infoOk = u"OK",
      .optionsCaption = u"Options",
      .optionsRuleLabel = u"Fertile days:",
      .optionsCalendarRule = u"Calendar rule",
      .optionsShortestOffset = u"Shortest cycle minus (16-21):",
      .optionsLongestOffset = u"Longest cycle minus (6-15):",
      .optionsFixedRule = u"Fixed: cycle days 8 to 19",
      .optionsNoCircles = u"No circles on period starts",
      .optionsShadingLabel = u"Shade:",
      .optionsEraYears = u"",
  };
  // The reference stays valid after the return only because texts is static; callers share this
  // one object and do not own it.
  return texts;
}

}  // namespace lang
