/*
 * Resets the device contexts first, then the objects, for tests.
 */
#include "platform/gdi/services.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/surface.h"

namespace gdi {

void ResetForTests() {
  ResetDeviceContexts();
  ResetObjects();
}

}  // namespace gdi
