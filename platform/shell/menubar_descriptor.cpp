// The menu-bar descriptor, as the shell reads it from RCDATA.
#include "platform/shell/menubar.h"

namespace shell {

namespace {

WORD ReadWord(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

constexpr size_t kHeaderSize = 4;
constexpr size_t kButtonSize = 12;

}  // namespace

std::optional<MenuBarDescriptor> ParseMenuBarDescriptor(const BYTE* bytes, size_t size) {
  if (bytes == nullptr || size < kHeaderSize) return std::nullopt;
  MenuBarDescriptor descriptor;
  descriptor.menuId = ReadWord(bytes);
  const size_t count = ReadWord(bytes + 2);
  if (size < kHeaderSize + count * kButtonSize) return std::nullopt;
  descriptor.buttons.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const BYTE* p = bytes + kHeaderSize + i * kButtonSize;
    MenuBarButton b;
    b.image = ReadWord(p);
    b.command = ReadWord(p + 2);
    b.state = p[4];
    b.style = p[5];
    b.captionId = ReadWord(p + 6);
    // p + 8: a reserved word, 0 in every descriptor.
    b.submenu = ReadWord(p + 10);
    descriptor.buttons.push_back(b);
  }
  return descriptor;
}

}  // namespace shell
