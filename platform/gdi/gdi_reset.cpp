#include "platform/gdi/services.h"
#include "platform/gdi/surface.h"

namespace gdi {

void ResetForTests() { ResetDeviceContexts(); }

}  // namespace gdi
