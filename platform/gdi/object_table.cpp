#include "platform/gdi/object_table.h"

#include <array>

#include "platform/gdi/services.h"
#include "platform/kernel/device_settings.h"

namespace gdi {

namespace {

constexpr std::uintptr_t kIndexBias = 0x40;
constexpr std::uintptr_t kGenerationShift = 16;
constexpr std::uintptr_t kIndexMask = 0xFFFF;

struct Slot {
  bool used = false;
  std::uint16_t generation = 1;
  GdiObject object;
};

struct ObjectTable {
  std::vector<Slot> slots;
  std::vector<size_t> freeSlots;
  ObjectTable();
};

HGDIOBJ MakeHandle(size_t index, std::uint16_t generation) {
  return reinterpret_cast<HGDIOBJ>((static_cast<std::uintptr_t>(generation) << kGenerationShift) |
                                   (index + kIndexBias));
}

bool SplitHandle(HGDIOBJ handle, size_t* index, std::uint16_t* generation) {
  auto value = reinterpret_cast<std::uintptr_t>(handle);
  std::uintptr_t low = value & kIndexMask;
  std::uintptr_t high = value >> kGenerationShift;
  if (low < kIndexBias || high == 0 || high > 0xFFFF) return false;
  *index = low - kIndexBias;
  *generation = static_cast<std::uint16_t>(high);
  return true;
}

GdiObject StockPen(int index, int style, COLORREF color) {
  GdiObject o;
  o.kind = ObjectKind::Pen;
  o.stock = true;
  o.stockIndex = index;
  o.pen = PenData{style, 1, color};
  return o;
}

GdiObject StockBrush(int index, bool hollow, COLORREF color) {
  GdiObject o;
  o.kind = ObjectKind::Brush;
  o.stock = true;
  o.stockIndex = index;
  o.brush = BrushData{hollow, color};
  return o;
}

GdiObject StockFont(int index) {
  GdiObject o;
  o.kind = ObjectKind::Font;
  o.stock = true;
  o.stockIndex = index;
  return o;
}

// Stock objects occupy the first slots, slot i holding stock index i, so
// GetStockObject is a lookup. Indexes without an object stay unused.
ObjectTable::ObjectTable() {
  slots.resize(DEFAULT_GUI_FONT + 1);
  auto put = [this](GdiObject o) {
    Slot& s = slots[static_cast<size_t>(o.stockIndex)];
    s.used = true;
    s.object = std::move(o);
  };
  put(StockBrush(WHITE_BRUSH, false, RGB(255, 255, 255)));
  put(StockBrush(LTGRAY_BRUSH, false, RGB(192, 192, 192)));
  put(StockBrush(GRAY_BRUSH, false, RGB(128, 128, 128)));
  put(StockBrush(DKGRAY_BRUSH, false, RGB(64, 64, 64)));
  put(StockBrush(BLACK_BRUSH, false, RGB(0, 0, 0)));
  put(StockBrush(NULL_BRUSH, true, 0));
  put(StockPen(WHITE_PEN, PS_SOLID, RGB(255, 255, 255)));
  put(StockPen(BLACK_PEN, PS_SOLID, RGB(0, 0, 0)));
  put(StockPen(NULL_PEN, PS_NULL, 0));
  put(StockFont(SYSTEM_FONT));
  put(StockFont(DEFAULT_GUI_FONT));
}

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

GdiObject* LookupObject(HGDIOBJ handle) {
  size_t index = 0;
  std::uint16_t generation = 0;
  if (!SplitHandle(handle, &index, &generation)) return nullptr;
  ObjectTable& t = Table();
  if (index >= t.slots.size()) return nullptr;
  Slot& s = t.slots[index];
  if (!s.used || s.generation != generation) return nullptr;
  return &s.object;
}

GdiObject* LookupObject(HGDIOBJ handle, ObjectKind kind) {
  GdiObject* o = LookupObject(handle);
  return (o != nullptr && o->kind == kind) ? o : nullptr;
}

HGDIOBJ AddObject(GdiObject object) {
  ObjectTable& t = Table();
  size_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    if (t.slots.size() >= kIndexMask - kIndexBias) return nullptr;   // table full
    index = t.slots.size();
    t.slots.emplace_back();
  }
  Slot& s = t.slots[index];
  s.used = true;
  s.object = std::move(object);
  s.object.stock = false;
  s.object.selections = 0;
  return MakeHandle(index, s.generation);
}

void RemoveObject(HGDIOBJ handle) {
  GdiObject* o = LookupObject(handle);
  if (o == nullptr || o->stock) return;
  size_t index = 0;
  std::uint16_t generation = 0;
  SplitHandle(handle, &index, &generation);
  ObjectTable& t = Table();
  Slot& s = t.slots[index];
  s.used = false;
  s.object = GdiObject{};
  // Generation 0 is never valid, so wrap from 0xFFFF back to 1.
  s.generation = static_cast<std::uint16_t>(s.generation == 0xFFFF ? 1 : s.generation + 1);
  t.freeSlots.push_back(index);
}

HGDIOBJ StockHandle(int index) {
  ObjectTable& t = Table();
  if (index < 0 || static_cast<size_t>(index) >= t.slots.size() || !t.slots[static_cast<size_t>(index)].used) {
    return nullptr;
  }
  return MakeHandle(static_cast<size_t>(index), t.slots[static_cast<size_t>(index)].generation);
}

LOGFONT StockFontLogFont(int stockIndex) {
  // A 9-point face at the device's vertical dpi; regular weight, as the
  // device's system font is the plain dialog face.
  LOGFONT lf;
  int dpi = device::CurrentSettings().dpiY > 0 ? device::CurrentSettings().dpiY : 96;
  lf.lfHeight = -((12 * dpi + 48) / 96);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  const char16_t* face = u"MS Shell Dlg";
  for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  (void)stockIndex;
  return lf;
}

}  // namespace gdi

namespace gdi {

bool ResolveBrush(HBRUSH brush, BrushData* out) {
  auto value = reinterpret_cast<std::uintptr_t>(brush);
  if (value >= 1 && value <= static_cast<std::uintptr_t>(COLOR_STATICTEXT) + 1) {
    *out = BrushData{false, SystemColor(static_cast<int>(value) - 1)};
    return true;
  }
  GdiObject* o = LookupObject(brush, ObjectKind::Brush);
  if (o == nullptr) return false;
  *out = o->brush;
  return true;
}

}  // namespace gdi
