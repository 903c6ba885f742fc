// Numbers of the class library that programs and resources share.
#pragma once

#include "platform/api/wintypes.h"

constexpr UINT ID_APP_EXIT = 0xE141;          // 57665: the exit command
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;   // the frame's pane (its view)
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;      // the frame's bar
// A frame style of the class library: the title is extended with the document's (none here).
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
