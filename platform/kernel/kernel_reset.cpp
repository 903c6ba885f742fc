#include "platform/kernel/kernel_reset.h"

#include "platform/api/kernel.h"
#include "platform/kernel/services.h"

namespace kernel {

void ResetForTests() {
  ResetModules();       // first: a module's static objects may still hold handles
  ResetHandleTable();   // files, finds, events and process handles
  ResetEvents();
  ResetRegistry();
  ResetClock();
  ResetLocalMemory();
  SetLastError(ERROR_SUCCESS);
}

}  // namespace kernel
