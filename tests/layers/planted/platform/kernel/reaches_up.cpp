// A kernel file that uses the window system above it: refused.
#include "platform/api/kernel.h"
#include "platform/core/core.h"
#include "platform/kernel/services.h"
