// Numbers of the resources, commands and controls that the program, its
// dialogs and the language modules share. The language modules hold every
// text; the program holds only these numbers.
#pragma once

#include "platform/api/wintypes.h"

// Resources named by the same number in several tables.
constexpr UINT IDR_MAINFRAME = 128;        // frame title string, menu 128, menu bar 128, icon 128
constexpr UINT IDR_DIALOG_MENUBAR = 403;   // menu bar of the dialogs: OK / Cancel soft keys
constexpr UINT IDR_MONTH_MENU = 130;       // popup of the twelve months
constexpr UINT IDI_PROGRAM = 134;          // the program file's own icon

// Dialog templates.
constexpr UINT IDD_EDIT_DATES = 129;
constexpr UINT IDD_INFO = 130;
constexpr UINT IDD_OPTIONS = 133;

// Strings. The comment after each format lists the arguments its callers pass.
constexpr UINT IDS_SOFTKEY_OK = 129;
constexpr UINT IDS_SOFTKEY_CANCEL = 130;
constexpr UINT IDS_DATE_OUT_OF_RANGE = 131;    // int, int
constexpr UINT IDS_FILE_NOT_WRITTEN = 135;     // path
constexpr UINT IDS_DATE_AFTER_TODAY = 136;
constexpr UINT IDS_DATE_ALREADY_LISTED = 137;
constexpr UINT IDS_CONFIRM_DELETE = 138;
constexpr UINT IDS_CONFIRM_DELETE_ALL = 139;
constexpr UINT IDS_FILE_SHORT = 140;           // path, bytes read
constexpr UINT IDS_FILE_INVALID_DATE = 141;    // path
constexpr UINT IDS_TODAY_LINE = 145;           // date text, weekday name
constexpr UINT IDS_LONGEST_CYCLE = 146;        // int
constexpr UINT IDS_SHORTEST_CYCLE = 147;       // int
constexpr UINT IDS_AVERAGE_CYCLE = 148;        // int
constexpr UINT IDS_FERTILE_DAYS = 149;         // int, suffix, int, suffix
constexpr UINT IDS_SHADING_CHOICES = 153;      // three names separated by '@'
constexpr UINT IDS_OFFSET_RANGE = 154;
constexpr UINT IDS_FIXED_DAYS_WARNING = 155;
constexpr UINT IDS_LIST_COUNTED_GAP = 156;     // date text, days
constexpr UINT IDS_LIST_OTHER_GAP = 157;       // date text, days
constexpr UINT IDS_CALENDAR_CHARS = 161;       // digits, era, month and weekday characters
constexpr UINT IDS_SOFTKEY_DATES = 301;
constexpr UINT IDS_SOFTKEY_MENU = 302;

// Commands.
constexpr UINT ID_EDIT_DATES = 401;
constexpr UINT ID_MENU_DROPDOWN = 402;     // only opens the drop-down; has no handler
constexpr UINT ID_OPTIONS = 32771;
constexpr UINT ID_INFO = 32773;
constexpr UINT ID_EXIT = 32778;
constexpr UINT ID_MONTH_FIRST = 32779;     // January; December is ID_MONTH_FIRST + 11
constexpr UINT ID_MONTH_LAST = 32790;

// Controls of the Edit dates dialog.
constexpr UINT IDC_DATE_LIST = 1000;
constexpr UINT IDC_ADD_DATE = 1001;
constexpr UINT IDC_DELETE_DATE = 1002;
constexpr UINT IDC_DELETE_ALL = 1003;
constexpr UINT IDC_STAT_LONGEST = 1014;
constexpr UINT IDC_STAT_SHORTEST = 1015;
constexpr UINT IDC_STAT_AVERAGE = 1016;
constexpr UINT IDC_DATE_PICKER = 9999;

// Controls of the Options dialog.
constexpr UINT IDC_SHORTEST_OFFSET = 1005;
constexpr UINT IDC_LONGEST_OFFSET = 1006;
constexpr UINT IDC_NO_START_CIRCLES = 1010;
constexpr UINT IDC_SHADING = 1011;
constexpr UINT IDC_CALENDAR_RULE = 1012;
constexpr UINT IDC_FIXED_DAYS_RULE = 1013;
constexpr UINT IDC_ERA_YEARS = 1014;       // only in the Traditional Chinese template

// Controls of the month view.
constexpr UINT IDC_YEAR_EDIT = 100;
constexpr UINT IDC_YEAR_SPIN = 101;
