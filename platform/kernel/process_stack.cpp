// The stack of running programs: the window system pushes a program's image
// while its entry runs; the top answers GetModuleHandle(nullptr) and
// GetModuleFileName(nullptr, ...).
#include <vector>

#include "platform/api/kernel.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/services.h"
#include "platform/kernel/wide_text.h"

namespace kernel {
namespace {

std::vector<HMODULE>& Stack() {
  static std::vector<HMODULE> stack;
  return stack;
}

}  // namespace

void PushProcess(HMODULE image) { Stack().push_back(image); }

void PopProcess() {
  if (Stack().empty()) return;
  HMODULE image = Stack().back();
  Stack().pop_back();
  ModuleEntry* entry = FindModule(image);
  // A test image exists only while its process runs.
  if (entry != nullptr && entry->library == nullptr) RemoveModule(image);
}

HMODULE CurrentProcessImage() {
  // A module freed while its process was still on the stack is not answered.
  for (auto it = Stack().rbegin(); it != Stack().rend(); ++it) {
    if (FindModule(*it) != nullptr) return *it;
  }
  return nullptr;
}

HMODULE PushProcessForTests(LPCWSTR devicePath) {
  ModuleEntry entry;
  entry.devicePath = std::u16string(devicePath, WideLength(devicePath));
  entry.references = 1;
  static const ModuleDescriptor kEmpty;
  entry.descriptor = &kEmpty;
  HMODULE image = AddModule(std::move(entry));
  if (image != nullptr) PushProcess(image);
  return image;
}

void ClearProcessStack() {
  while (!Stack().empty()) PopProcess();
}

}  // namespace kernel
