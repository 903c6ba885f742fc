// Calendar dates: day numbers, packed dates, the clock reading and today.
//
// Every date is a whole day between 1904-01-01 and 2031-12-31.
// - DayNumber: days since 1904-01-01 (day 0, a Friday); 46751 is 2031-12-31.
// - PackedDate: (day << 11) | (month << 7) | (year - 1904), 16 bits.
// - DeviceSeconds: local-time seconds since 1904-01-01 00:00; it only carries
//   the clock reading into a date.
// The calendar is the proleptic Gregorian one of platform/base/civil_date.h:
// its one date type (CivilDate) and its one leap-year rule serve the model.
//
// A conversion given a value outside its range reports message 131 (in the
// program's build; the plug-in's build is silent) and hands back a fixed,
// valid fallback date, so its caller can always go on.
#pragma once

#include <cstdint>

#include "platform/base/civil_date.h"

using DayNumber = std::uint16_t;
using PackedDate = std::uint16_t;
using DeviceSeconds = std::uint32_t;

constexpr DayNumber LastDayNumber = 46751;          // 2031-12-31
constexpr PackedDate InvalidPackedDate = 0xA664;    // 2004-12-20, the fallback date
constexpr DayNumber InvalidDayNumber = 38511;       // 2009-06-09, the fallback day
// The years of the day-number range.
constexpr int FirstCalendarYear = 1904;
constexpr int LastCalendarYear = 2031;

// The fields of a packed date.
constexpr int PackedYearField(PackedDate p) { return p & 0x7F; }   // 0 (1904) .. 127 (2031)
constexpr int PackedYear(PackedDate p) { return FirstCalendarYear + PackedYearField(p); }
constexpr int PackedMonth(PackedDate p) { return (p >> 7) & 0x0F; }
constexpr int PackedDay(PackedDate p) { return (p >> 11) & 0x1F; }
// The year of the Republic of China era (1912 is its year 1) of a Gregorian
// year; 0 or less before the era.
constexpr int EraYearOf(int year) { return year - 1911; }
// A year field moved past its ends wraps as its 7 bits do: before 1904
// comes 2031, after 2031 comes 1904.
constexpr int WrappedYearField(int field) { return field & 0x7F; }
// Puts a packed date together; the caller keeps year 1904..2031, month 0..15, day 0..31.
constexpr PackedDate MakePackedDate(int year, int month, int day) {
  return static_cast<PackedDate>((day << 11) | (month << 7) | (year - FirstCalendarYear));
}

// Reads the device's local clock. A clock year before 2005 counts as the same
// day of the year from 2005-01-01; the result is always odd (an added second
// that never crosses midnight).
DeviceSeconds CurrentDeviceSeconds();

// The date part of s. Accepts s below 4,039,286,400 (2031-12-31 00:00), so
// its last day is 2031-12-30; otherwise reports 131 (s, 4039286400) and
// stores InvalidPackedDate.
void PackedDateFromSeconds(DeviceSeconds s, PackedDate& out);

// The packed date of day n. Accepts 0..46751; otherwise reports 131
// (n, 46751) and stores InvalidPackedDate.
void PackedDateFromDayNumber(int n, PackedDate& out);

// The day number of p. The day is not compared with its month's length
// (2009-02-31 gives 2009-03-03). A month outside 1..12 or a day of 0 reports
// 131 (month - 1, year - 1904) and returns InvalidDayNumber.
DayNumber DayNumberFromPackedDate(PackedDate p);

// Today's day number from the clock; its packed date also goes to *out when
// out is not null.
DayNumber TodayDayNumber(PackedDate* out = nullptr);

// The same conversion as PackedDateFromDayNumber without any report, for
// callers that must not show a message (painting): false and out untouched
// when n is outside 0..46751.
bool TryPackedDateFromDayNumber(int n, PackedDate& out);

// A date of the proleptic Gregorian calendar, for any int day number, also
// outside the DayNumber range: the month grids of January 1904 and December
// 2031 show days of December 1903 and January 2032 with their true numbers.
using CivilDate = civil::Date;
CivilDate CivilDateOfDay(int day);
// Its inverse: the day number of a date, with the month 1..12 and the day
// counted on past its month's end (also outside the DayNumber range).
int DayNumberOfCivil(const CivilDate& date);
int DayNumberOfCivil(int year, int month, int day);
