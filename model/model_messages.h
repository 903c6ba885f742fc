// The cycle model's reports to the user, in one place so that the plug-in's
// build (compiled with CYCLEMODEL_SILENT) can make all of them silent while
// every caller stays the same.
#pragma once

#include "platform/api/wintypes.h"

// Message numbers of the language library used by the model.
constexpr int MSG_DATE_OUT_OF_RANGE = 131;   // two integers
constexpr int MSG_FILE_NOT_WRITTEN = 135;    // path
constexpr int MSG_FILE_SHORT_READ = 140;     // path, bytes read
constexpr int MSG_FILE_INVALID_DATE = 141;   // path

// The checks that refuse a date, each one a cause of message 131.
enum DateCheck {
  DATE_CHECK_CLOCK = 1,        // the clock's seconds lie past the range
  DATE_CHECK_DAY_NUMBER = 2,   // a day number outside 0..46751
  DATE_CHECK_PACKED_DATE = 3,  // a packed date without a valid month or day
  DATE_CHECK_WEEKDAY = 4,      // a weekday asked for a date outside the range
};

// The two values are shown unsigned: clock seconds and day numbers.
void ReportDateOutOfRange(DateCheck check, unsigned first, unsigned second);
void ReportFileNotWritten(LPCWSTR path);
void ReportFileShortRead(LPCWSTR path, int bytesRead);
void ReportFileInvalidDate(LPCWSTR path);
