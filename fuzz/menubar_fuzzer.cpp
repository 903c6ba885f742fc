// Menu-bar descriptors, as the shell reads them from a module's RCDATA.
// Whatever the bytes (in a heap block of exactly their size, so a read past
// the end is seen), the parser either refuses them or gives one button per
// counted record, and the records written back are the bytes it read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/shell/menubar.h"

namespace {

void PutWord(std::vector<BYTE>& out, WORD value) {
  out.push_back(static_cast<BYTE>(value & 0xFF));
  out.push_back(static_cast<BYTE>(value >> 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto bytes = std::make_unique<BYTE[]>(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = data[i];
  const std::optional<shell::MenuBarDescriptor> descriptor =
      shell::ParseMenuBarDescriptor(size == 0 ? nullptr : bytes.get(), size);
  const std::size_t count = size >= 4 ? static_cast<std::size_t>(data[2] | (data[3] << 8)) : 0;
  const bool fits = size >= 4 && size >= 4 + 12 * count;
  fuzz::Check(descriptor.has_value() == fits, "a descriptor is read exactly when its records fit");
  if (!descriptor) return 0;
  fuzz::Check(descriptor->buttons.size() == count, "one button per counted record");

  std::vector<BYTE> written;
  PutWord(written, descriptor->menuId);
  PutWord(written, static_cast<WORD>(descriptor->buttons.size()));
  for (const shell::MenuBarButton& b : descriptor->buttons) {
    PutWord(written, b.image);
    PutWord(written, b.command);
    written.push_back(b.state);
    written.push_back(b.style);
    PutWord(written, b.captionId);
    PutWord(written, 0);
    PutWord(written, b.submenu);
  }
  for (std::size_t i = 0; i < written.size(); ++i) {
    const bool reserved = i >= 4 && (i - 4) % 12 >= 8 && (i - 4) % 12 < 10;
    if (!reserved) fuzz::Check(written[i] == data[i], "the records written back are the bytes read");
  }
  return 0;
}
