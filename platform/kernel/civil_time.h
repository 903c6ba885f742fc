// Calendar arithmetic for the device clock: local SYSTEMTIME values and
// milliseconds since 1970-01-01 00:00 (local, no time zone), proleptic
// Gregorian.
#pragma once

#include <cstdint>

#include "platform/api/wintypes.h"

namespace kernel {

// Days since 1970-01-01 of a civil date (any year, months 1..12).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day);
// True when every field is in its range (years 1601..30827, as the platform's).
bool IsValidSystemTime(const SYSTEMTIME& t);
std::int64_t SystemTimeToMilliseconds(const SYSTEMTIME& t);
// Fills every field, wDayOfWeek too (0 = Sunday).
SYSTEMTIME MillisecondsToSystemTime(std::int64_t milliseconds);

}  // namespace kernel
