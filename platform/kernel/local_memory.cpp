// LocalAlloc / LocalFree. Blocks are fixed: the handle is the pointer. The
// kernel knows every live block, so freeing a foreign or already freed
// pointer fails instead of corrupting the host's heap.
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/api/kernel.h"
#include "platform/kernel/kernel_reset.h"

namespace kernel {
namespace {

std::unordered_map<void*, SIZE_T>& LiveBlocks() {
  static std::unordered_map<void*, SIZE_T> blocks;
  return blocks;
}

}  // namespace

void ResetLocalMemory() {
  for (auto& [block, size] : LiveBlocks()) std::free(block);
  LiveBlocks().clear();
}

}  // namespace kernel

// FIXME: LMEM_MOVEABLE is served as a fixed block; nothing on the device locks handles.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  // The device has a 32-bit address space: no block can be larger than 2 GB.
  constexpr SIZE_T kLargestBlock = 0x7FFFFFFF;
  if (bytes > kLargestBlock) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // A zero-size block is still a distinct, freeable block.
  void* block = (flags & LMEM_ZEROINIT) ? std::calloc(bytes == 0 ? 1 : bytes, 1) : std::malloc(bytes == 0 ? 1 : bytes);
  if (block == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  kernel::LiveBlocks()[block] = bytes;
  return block;
}

HLOCAL LocalFree(HLOCAL memory) {
  if (memory == nullptr) return nullptr;
  auto& blocks = kernel::LiveBlocks();
  auto it = blocks.find(memory);
  if (it == blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
  }
  blocks.erase(it);
  std::free(memory);
  return nullptr;
}

SIZE_T LocalSize(HLOCAL memory) {
  auto& blocks = kernel::LiveBlocks();
  auto it = blocks.find(memory);
  if (it == blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return it->second;
}
