#include "model/model_messages.h"

#if !defined(CYCLEMODEL_SILENT)
#include "model/show_message.h"
#endif

// The plug-in never shows a message: its build compiles every report away,
// and the conversions' fallback values are all its callers see.
#if defined(CYCLEMODEL_SILENT)

void ReportDateOutOfRange(DateCheck, unsigned, unsigned) {}
void ReportFileNotWritten(LPCWSTR) {}
void ReportFileShortRead(LPCWSTR, int) {}
void ReportFileInvalidDate(LPCWSTR) {}

#else

void ReportDateOutOfRange(DateCheck check, unsigned first, unsigned second) {
  ShowCausedMessage(MSG_DATE_OUT_OF_RANGE, check, 0, first, second);
}
void ReportFileNotWritten(LPCWSTR path) { ShowMessage(MSG_FILE_NOT_WRITTEN, 0, path); }
void ReportFileShortRead(LPCWSTR path, int bytesRead) { ShowMessage(MSG_FILE_SHORT_READ, 0, path, bytesRead); }
void ReportFileInvalidDate(LPCWSTR path) { ShowMessage(MSG_FILE_INVALID_DATE, 0, path); }

#endif
