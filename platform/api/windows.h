// Everything the system's code needs from the device: the Win32-shaped API.
#pragma once

#include "platform/api/wintypes.h"
#include "platform/api/kernel.h"
#include "platform/api/gdi.h"
#include "platform/api/user.h"
#include "platform/api/commctrl.h"
#include "platform/api/shellapi.h"
#include "platform/api/aygshell.h"
#include "platform/api/todaycmn.h"
#include "platform/api/resources.h"
#include "platform/api/module.h"
