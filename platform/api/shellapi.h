// The shell's shellapi declarations (filled in with the Today screen).
#pragma once

#include "platform/api/wintypes.h"
