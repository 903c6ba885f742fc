/*
 * Reduces a date's day number modulo 7, shifted by 5 so that day number 2 gives 0, Sunday.
 */
#include "model/weekday.h"

#include "model/calendar_dates.h"
#include "model/model_messages.h"

int WeekdayOf(int month, int day, int year) {
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < FirstCalendarYear || year > LastCalendarYear) {
    ReportDateOutOfRange(DATE_CHECK_WEEKDAY, static_cast<unsigned>(month), static_cast<unsigned>(year));
    // Sunday is 0 too, so the result alone does not reveal a refusal.
    return 0;
  }
  // 1904-01-01, day number 0, was a Friday.
  return (DayNumberFromPackedDate(MakePackedDate(year, month, day)) + 5) % 7;
}
