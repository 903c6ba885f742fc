// Each part of the kernel keeps its own table; kernel::ResetForTests empties
// them all through these.
#pragma once

namespace kernel {

void ResetHandleTable();
void ResetEvents();
void ResetRegistry();
void ResetClock();
void ResetModules();
void ResetLocalMemory();

}  // namespace kernel
