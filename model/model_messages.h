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

void ReportDateOutOfRange(int first, int second);
void ReportFileNotWritten(LPCWSTR path);
void ReportFileShortRead(LPCWSTR path, int bytesRead);
void ReportFileInvalidDate(LPCWSTR path);
