// What the program and the Today item share besides the data file and the
// settings word: the item's window class, which the program searches for,
// and the refresh notice it posts there after it changed the data file or
// the settings.
#pragma once

#include "platform/api/windows.h"

inline constexpr const WCHAR* PLUGIN_CLASS_NAME = u"NembrelPeldaTodayPlugIn";

constexpr UINT REFRESH_NOTICE_MESSAGE = WM_USER;
constexpr WPARAM REFRESH_NOTICE_WPARAM = 4737;
constexpr LPARAM REFRESH_NOTICE_LPARAM = 2096;
