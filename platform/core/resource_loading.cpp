// The user side of resources: strings, icons, cursors and dialog templates,
// read from the module tables the kernel keeps. A null instance means the
// running program's image.
#include <algorithm>

#include "platform/api/kernel.h"
#include "platform/core/core.h"
#include "platform/core/window_system.h"
#include "platform/gdi/services.h"
#include "platform/kernel/services.h"

namespace core {
namespace {

// Gives null when there is neither an instance nor a current program image, so callers check the
// result before reading the table.
const res::Table* TableOf(HINSTANCE instance) {
  if (instance == nullptr) instance = kernel::CurrentProcessImage();
  if (instance == nullptr) return nullptr;
  return kernel::ModuleResources(instance);
}

const res::String* FindString(HINSTANCE instance, UINT id) {
  const res::Table* table = TableOf(instance);
  if (table == nullptr) return nullptr;
  for (const auto& s : table->strings) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

// The image that scales best to width x height: the exact size, else the
// smallest larger one, else the largest.
const res::IconImage* BestImage(const res::Icon& icon, int width, int height) {
  const res::IconImage* best = nullptr;
  for (const auto& image : icon.images) {
    if (image.width == width && image.height == height) return &image;
  }
  // With 16x16, 32x32 and 48x48 images, a request for 24x24 passes over the first and settles on
  // 32x32. A 0x0 request accepts every image here, so the smallest wins.
  for (const auto& image : icon.images) {
    if (image.width >= width && image.height >= height &&
        (best == nullptr || image.width * image.height < best->width * best->height)) {
      best = &image;
    }
  }
  if (best != nullptr) return best;
  // Reached when no image covers both dimensions: a 64x64 request takes 48x48 from the same set.
  // Null results only from an empty image list.
  for (const auto& image : icon.images) {
    if (best == nullptr || image.width * image.height > best->width * best->height) best = &image;
  }
  return best;
}

}  // namespace

// Templates are found by integer id only; a name that is a real string pointer gives null, and no
// last error is set here.
const res::Dialog* FindDialogTemplate(HINSTANCE instance, LPCWSTR name) {
  const res::Table* table = TableOf(instance);
  if (table == nullptr || name == nullptr || !IS_INTRESOURCE(name)) return nullptr;
  UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
  for (const auto& d : table->dialogs) {
    if (d.id == id) return &d;
  }
  return nullptr;
}

}  // namespace core

using namespace core;

int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount) {
  const res::String* s = FindString(instance, id);
  if (s == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    if (buffer != nullptr && maxCount > 0) buffer[0] = 0;
    return 0;
  }
  // A null buffer asks for the full length, and nothing is copied.
  if (buffer == nullptr) return static_cast<int>(s->text.size());
  if (maxCount <= 0) return 0;
  // maxCount includes the terminator: a 5-character string with maxCount 4 copies 3 characters,
  // ends them with 0 and returns 3.
  int n = std::min<int>(static_cast<int>(s->text.size()), maxCount - 1);
  std::copy(s->text.begin(), s->text.begin() + n, buffer);
  buffer[n] = 0;
  return n;
}

// Returns the table's own text without copying, so the caller must not free it and may use it only
// as long as the table exists.
LPCWSTR LoadStringPointer(HINSTANCE instance, UINT id, int* length) {
  const res::String* s = FindString(instance, id);
  if (s == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    if (length != nullptr) *length = 0;
    return nullptr;
  }
  if (length != nullptr) *length = static_cast<int>(s->text.size());
  return s->text.c_str();
}

HANDLE LoadImage(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  if (type != IMAGE_ICON || name == nullptr || !IS_INTRESOURCE(name)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  const res::Table* table = TableOf(instance);
  UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
  const res::Icon* icon = nullptr;
  if (table != nullptr) {
    // The scan runs to the end, so among icons with the same id the last one is taken.
    for (const auto& i : table->icons) {
      if (i.id == id) icon = &i;
    }
  }
  if (icon == nullptr || icon->images.empty()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // Only a zero dimension is replaced by the system icon size, and only with LR_DEFAULTSIZE; each
  // dimension is handled on its own.
  if (cx == 0 && (flags & LR_DEFAULTSIZE)) cx = GetSystemMetrics(SM_CXICON);
  if (cy == 0 && (flags & LR_DEFAULTSIZE)) cy = GetSystemMetrics(SM_CYICON);
  // Cannot be null, since an icon without images was turned away above.
  const res::IconImage* image = BestImage(*icon, cx, cy);
  // A dimension still zero takes the chosen image's own size, so this has to follow the choice.
  if (cx == 0) cx = image->width;
  if (cy == 0) cy = image->height;
  return gdi::CreateIconFromImage(*image, cx, cy);
}

HICON LoadIcon(HINSTANCE instance, LPCWSTR name) {
  if (name == nullptr || !IS_INTRESOURCE(name)) return nullptr;
  // Resolved before the key is built, so a null instance and the program's explicit handle share
  // one cache entry. The entry also carries the module by which Run finds and destroys the icon
  // when the program ends.
  if (instance == nullptr) instance = kernel::CurrentProcessImage();
  auto key = std::make_pair(instance, static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
  auto& shared = State().sharedIcons;
  auto it = shared.find(key);
  if (it != shared.end()) return it->second;
  auto icon = static_cast<HICON>(
      LoadImage(instance, name, IMAGE_ICON, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  // The cache keeps the handle and returns it on later calls, so callers must not destroy it. A
  // failed load is not stored and is tried again next time.
  if (icon != nullptr) shared.emplace(key, icon);
  return icon;
}

HCURSOR LoadCursor(HINSTANCE, LPCWSTR name) {
  // No cursor is ever shown on the device; the handle only has to be non-null.
  return name != nullptr ? reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(0x7F00)) : nullptr;
}

// Keeps no state: the caller gets back the handle it passed in.
HCURSOR SetCursor(HCURSOR cursor) { return cursor; }
