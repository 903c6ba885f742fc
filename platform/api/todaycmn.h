// The shell's todaycmn declarations (filled in with the Today screen).
#pragma once

#include "platform/api/wintypes.h"
