// The weekday of a calendar date.
#pragma once

// Weekday 0 = Sunday .. 6 = Saturday of the date month/day/year. Accepts
// month 1..12, day 1..31 and year 1904..2031 (the day is not compared with
// its month's length). Other input reports message 131 with the month and
// the year given (the program's build; the plug-in's is silent) and gives 0.
int WeekdayOf(int month, int day, int year);
