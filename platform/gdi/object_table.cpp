/*
 * Keeps pens, brushes, fonts and icons in one table shared by the whole program, and resolves
 * handles, stock indexes and brush values to what they stand for. The table is built on first use,
 * with the stock objects added before any other. AddObject moves a caller's object in,
 * LookupObject hands out a pointer the table still owns, and RemoveObject or ResetObjects takes
 * objects out, both passing over stock and system-owned ones.
 */
#include "platform/gdi/object_table.h"

#include <array>

#include "platform/gdi/services.h"
#include "platform/kernel/dpi_scaling.h"
#include "platform/kernel/typed_handle_table.h"

namespace gdi {

namespace {

kernel::HandleType TypeOf(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Pen: return kernel::HandleType::Pen;
    case ObjectKind::Brush: return kernel::HandleType::Brush;
    case ObjectKind::Font: return kernel::HandleType::Font;
    case ObjectKind::Icon: return kernel::HandleType::Icon;
  }
  return kernel::HandleType::Pen;
}

struct ObjectTable {
  kernel::TypedHandleTable<GdiObject, HGDIOBJ> objects;
  // AddStockObjects writes here without a range check, so a stock index above DEFAULT_GUI_FONT
  // would need a longer array.
  std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> stock{};   // by stock index; null where there is none
  ObjectTable() { AddStockObjects(); }
  void AddStockObjects();
};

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

// The font field stays at its defaults: GetObject asks StockFontLogFont for a stock font's
// description instead.
GdiObject StockFont(int index) {
  GdiObject o;
  o.kind = ObjectKind::Font;
  o.stock = true;
  o.stockIndex = index;
  return o;
}

// The stock objects are made with the table and live as long as it does.
void ObjectTable::AddStockObjects() {
  // Adds to the table directly, since AddObject would clear the stock flag and call Table() while
  // its static is still being constructed. Index and type are read before o is moved from.
  auto put = [this](GdiObject o) {
    int index = o.stockIndex;
    kernel::HandleType type = TypeOf(o.kind);
    stock[static_cast<size_t>(index)] = objects.Add(std::make_unique<GdiObject>(std::move(o)), type);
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

GdiObject* LookupObject(HGDIOBJ handle) { return Table().objects.Find(handle); }

GdiObject* LookupObject(HGDIOBJ handle, ObjectKind kind) { return Table().objects.Find(handle, TypeOf(kind)); }

// Stock and selections are reset whatever the caller passed.
HGDIOBJ AddObject(GdiObject object) {
  object.stock = false;
  object.selections = 0;
  kernel::HandleType type = TypeOf(object.kind);
  return Table().objects.Add(std::make_unique<GdiObject>(std::move(object)), type);
}

// Selections are not checked here; DeleteObject does that before calling.
void RemoveObject(HGDIOBJ handle) {
  GdiObject* o = LookupObject(handle);
  if (o == nullptr || o->stock || o->systemOwned) return;
  Table().objects.Remove(handle);
}

HGDIOBJ StockHandle(int index) {
  ObjectTable& t = Table();
  if (index < 0 || static_cast<size_t>(index) >= t.stock.size()) return nullptr;
  return t.stock[static_cast<size_t>(index)];
}

void MarkSystemOwned(HGDIOBJ handle) {
  if (GdiObject* o = LookupObject(handle)) o->systemOwned = true;
}

void ResetObjects() {
  ObjectTable& t = Table();
  // Handles are gathered first so that the table is not changed while ForEach walks it.
  std::vector<HGDIOBJ> made;
  t.objects.ForEach([&made](HGDIOBJ handle, GdiObject& o) {
    if (!o.stock && !o.systemOwned) made.push_back(handle);
  });
  // Removing bumps each slot's generation: a handle kept from before the
  // reset never names a later object.
  for (HGDIOBJ handle : made) t.objects.Remove(handle);
}

LOGFONT StockFontLogFont(int stockIndex) {
  // A 9-point face at the device's vertical dpi; regular weight, as the
  // device's system font is the plain dialog face.
  LOGFONT lf;
  // Nine points at 96 dpi are 9 * 96 / 72 = 12 pixels. A negative lfHeight asks for character
  // height rather than cell height.
  lf.lfHeight = -device::ScaleY(12);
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
  // The value 6 means system colour 5. Zero falls through to the lookup, and on failure out is
  // left as it was.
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
