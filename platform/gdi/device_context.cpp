// The table of device contexts and the calls that read or change DC state.
#include "platform/gdi/device_context.h"

#include <cstdint>
#include <memory>

#include "platform/api/kernel.h"
#include "platform/gdi/object_table.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/typed_handle_table.h"

namespace gdi {

namespace {

// DC handles come from their own typed handle table: a DC handle never names
// a drawing object, nor the other way round.
kernel::TypedHandleTable<DeviceContext, HDC>& Dcs() {
  static kernel::TypedHandleTable<DeviceContext, HDC> table;
  return table;
}

// Empty rectangles are dropped; a clip of only empty ones becomes an empty list.
std::vector<Rect> ToRects(const std::vector<RECT>& clip) {
  std::vector<Rect> out;
  out.reserve(clip.size());
  for (const RECT& r : clip) {
    Rect g(r);
    if (!g.Empty()) out.push_back(g);
  }
  return out;
}

// Keeps each object's count of the DC slots that hold it, so a change of a live DC's pen, brush or
// font must pass through here. Selecting the object already there takes one off and adds it back;
// a handle the table no longer knows changes no count.
void Select(HGDIOBJ* slot, HGDIOBJ object) {
  if (GdiObject* old = LookupObject(*slot)) --old->selections;
  *slot = object;
  if (GdiObject* now = LookupObject(object)) ++now->selections;
}

// The objects stay alive; they are only no longer selected here.
void ReleaseObjects(DeviceContext& d) {
  Select(&d.state.pen, nullptr);
  Select(&d.state.brush, nullptr);
  Select(&d.state.font, nullptr);
}

// The DC behind a handle; a bad handle sets the last error.
DeviceContext* Checked(HDC dc) {
  DeviceContext* d = LookupDC(dc);
  if (d == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return d;
}

}  // namespace

// Sets no error itself; the public calls below go through Checked for that.
DeviceContext* LookupDC(HDC dc) { return Dcs().Find(dc, kernel::HandleType::DeviceContext); }

HDC CreateSurfaceDC(Framebuffer* fb, POINT origin, std::vector<RECT> clip) {
  if (fb == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto d = std::make_unique<DeviceContext>();
  d->fb = fb;
  d->surfaceOrigin = Point(origin);
  d->clip = ToRects(clip);
  Select(&d->state.pen, StockHandle(BLACK_PEN));
  Select(&d->state.brush, StockHandle(WHITE_BRUSH));
  Select(&d->state.font, StockHandle(SYSTEM_FONT));
  // The table destroys a DC it cannot take, so what it had selected is
  // released from a copy (the DC itself is gone by then).
  DeviceContext selected;
  // This copy raises no counts; it only carries the three handles, so ReleaseObjects can undo the
  // Selects above.
  selected.state = d->state;
  HDC dc = Dcs().Add(std::move(d), kernel::HandleType::DeviceContext);
  if (dc == nullptr) ReleaseObjects(selected);   // table full: the DC was never handed out
  return dc;
}

void SetSurfaceClip(HDC dc, std::vector<RECT> clip) {
  if (DeviceContext* d = LookupDC(dc)) d->clip = ToRects(clip);
}

void DestroySurfaceDC(HDC dc) {
  DeviceContext* d = LookupDC(dc);
  if (d == nullptr) return;
  // Must come before Remove: the handles to release live in the DC. Saved states need no release,
  // since SaveDC counts nothing.
  ReleaseObjects(*d);
  Dcs().Remove(dc);
}

void ResetDeviceContexts() {
  // Drops each DC's selections first; after Reset the handles that tell which counts to lower are
  // gone.
  Dcs().ForEach([](HDC, DeviceContext& d) { ReleaseObjects(d); });
  Dcs().Reset();
}

}  // namespace gdi

using gdi::Checked;
using gdi::DeviceContext;
using gdi::GdiObject;
using gdi::LookupObject;
using gdi::ObjectKind;

int GetDeviceCaps(HDC dc, int index) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return 0;
  // The answers describe the configured device, not the DC's framebuffer; the DC is only checked.
  const device::Settings& s = device::CurrentSettings();
  switch (index) {
    case HORZRES: return s.screenWidth;
    case VERTRES: return s.screenHeight;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case LOGPIXELSX: return s.dpiX;
    case LOGPIXELSY: return s.dpiY;
    default: return 0;
  }
}

int SaveDC(HDC dc) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return 0;
  // Copies the whole DcState, but not the surface origin or clip. The copied handles do not raise
  // the selection counts, so nothing here keeps a saved object alive until the restore. The first
  // save returns level 1.
  d->saved.push_back(d->state);
  return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC dc, int savedDC) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return FALSE;
  int count = static_cast<int>(d->saved.size());
  // A negative value counts back from the newest save: with three saved, -1 is level 3 and -3 is
  // level 1. Zero and -4 both give level 0 and fail.
  int level = savedDC < 0 ? count + 1 + savedDC : savedDC;
  if (level < 1 || level > count) return FALSE;
  // Copied out first, because the resize destroys this entry along with every newer one: restoring
  // level 2 of 3 leaves one.
  gdi::DcState restored = d->saved[static_cast<size_t>(level - 1)];
  d->saved.resize(static_cast<size_t>(level - 1));
  // Objects deleted since the save cannot come back; the DC keeps its current one.
  auto reselect = [](HGDIOBJ* slot, HGDIOBJ wanted) {
    if (LookupObject(wanted) != nullptr) gdi::Select(slot, wanted);
  };
  reselect(&d->state.pen, restored.pen);
  reselect(&d->state.brush, restored.brush);
  reselect(&d->state.font, restored.font);
  // The slots now hold what is really selected and counted. Copying them back keeps the
  // whole-struct assignment from overwriting a handle without adjusting its count.
  restored.pen = d->state.pen;
  restored.brush = d->state.brush;
  restored.font = d->state.font;
  d->state = restored;
  return TRUE;
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return FALSE;
  if (previous != nullptr) *previous = d->state.viewportOrg.ToPOINT();
  // Origin() adds this to the surface origin for painters made afterwards; the current position is
  // left alone.
  d->state.viewportOrg = gdi::Point(x, y);
  return TRUE;
}

BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr || origin == nullptr) return FALSE;
  *origin = d->state.viewportOrg.ToPOINT();
  return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return nullptr;
  GdiObject* o = LookupObject(object);
  if (o == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HGDIOBJ* slot = nullptr;
  switch (o->kind) {
    case ObjectKind::Pen: slot = &d->state.pen; break;
    case ObjectKind::Brush: slot = &d->state.brush; break;
    case ObjectKind::Font: slot = &d->state.font; break;
    // Icons share the object table but have no slot in a DC.
    case ObjectKind::Icon: SetLastError(ERROR_INVALID_HANDLE); return nullptr;
  }
  // Read before Select overwrites the slot; the caller can pass it back to undo the selection.
  HGDIOBJ previous = *slot;
  gdi::Select(slot, object);
  return previous;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT objectType) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return nullptr;
  switch (objectType) {
    case OBJ_PEN: return d->state.pen;
    case OBJ_BRUSH: return d->state.brush;
    case OBJ_FONT: return d->state.font;
    default: return nullptr;
  }
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return CLR_INVALID;
  COLORREF old = d->state.textColor;
  // The top byte is cleared, so 0x02123456 is stored as 0x00123456 and a stored colour can never
  // equal CLR_INVALID.
  d->state.textColor = color & 0x00FFFFFF;
  return old;
}

COLORREF GetTextColor(HDC dc) {
  DeviceContext* d = Checked(dc);
  return d == nullptr ? CLR_INVALID : d->state.textColor;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return CLR_INVALID;
  COLORREF old = d->state.bkColor;
  d->state.bkColor = color & 0x00FFFFFF;
  return old;
}

COLORREF GetBkColor(HDC dc) {
  DeviceContext* d = Checked(dc);
  return d == nullptr ? CLR_INVALID : d->state.bkColor;
}

int SetBkMode(HDC dc, int mode) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return 0;
  // Checked before storing, so a bad mode leaves the old one in force.
  if (mode != TRANSPARENT && mode != OPAQUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int old = d->state.bkMode;
  d->state.bkMode = mode;
  return old;
}

int GetBkMode(HDC dc) {
  DeviceContext* d = Checked(dc);
  return d == nullptr ? 0 : d->state.bkMode;
}

UINT SetTextAlign(HDC dc, UINT align) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return 0xFFFFFFFF;   // GDI_ERROR
  UINT old = d->state.textAlign;
  d->state.textAlign = align;
  return old;
}

UINT GetTextAlign(HDC dc) {
  DeviceContext* d = Checked(dc);
  return d == nullptr ? 0xFFFFFFFF : d->state.textAlign;
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  DeviceContext* d = Checked(dc);
  if (d == nullptr) return FALSE;
  if (previous != nullptr) *previous = d->state.current.ToPOINT();
  // Stored as given, without the viewport origin added.
  d->state.current = gdi::Point(x, y);
  return TRUE;
}
