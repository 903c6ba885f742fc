// System metrics, system colours and the work area.
//
// Lengths are the platform's 96-dpi sizes scaled to the device's logical
// resolution; the border is the device setting. Colours come from the
// painter's palette (gdi::SystemColor).
#include "platform/api/kernel.h"
#include "platform/core/core.h"
#include "platform/core/window_system.h"
#include "platform/gdi/services.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/dpi_scaling.h"

namespace core {
namespace {

using device::ScaleX;
using device::ScaleY;

}  // namespace

// SM_CYCAPTION and SM_CYMENU scale the same 26, so a change here must be made there too if the
// heights are to agree.
int TaskBarHeight() { return ScaleY(26); }

gdi::Rect WorkArea() { return State().workArea; }

// Stores the rectangle as given. Clipping to the screen, the empty check and the notice to windows
// are all done by SystemParametersInfo.
void SetWorkArea(const gdi::Rect& area) { State().workArea = area; }

}  // namespace core

using namespace core;

// An index without a case gives 0 and leaves the last error alone, so a caller cannot tell it from
// SM_DEBUG, whose real value is 0.
int GetSystemMetrics(int index) {
  const device::Settings& s = device::CurrentSettings();
  switch (index) {
    case SM_CXSCREEN: return s.screenWidth;
    case SM_CYSCREEN: return s.screenHeight;
    case SM_CXVSCROLL: return ScaleX(13);
    case SM_CYHSCROLL: return ScaleY(13);
    case SM_CYVSCROLL: return ScaleY(13);
    case SM_CXHSCROLL: return ScaleX(13);
    case SM_CYVTHUMB: return ScaleY(13);
    case SM_CXHTHUMB: return ScaleX(13);
    case SM_CYCAPTION: return ScaleY(26);
    case SM_CXBORDER: return s.borderWidth;
    case SM_CYBORDER: return s.borderWidth;
    case SM_CXDLGFRAME: return ScaleX(3);
    case SM_CYDLGFRAME: return ScaleY(3);
    case SM_CXICON: return ScaleX(32);
    case SM_CYICON: return ScaleY(32);
    case SM_CXCURSOR: return ScaleX(32);
    case SM_CYCURSOR: return ScaleY(32);
    case SM_CYMENU: return ScaleY(26);
    // Read from the work area and not from the screen size, so the value changes after
    // SPI_SETWORKAREA.
    case SM_CXFULLSCREEN: return WorkArea().Width();
    case SM_CYFULLSCREEN: return WorkArea().Height();
    case SM_DEBUG: return 0;
    case SM_CXDOUBLECLK: return ScaleX(4);
    case SM_CYDOUBLECLK: return ScaleY(4);
    case SM_CXICONSPACING: return ScaleX(75);
    case SM_CYICONSPACING: return ScaleY(75);
    case SM_CXEDGE: return ScaleX(2);
    case SM_CYEDGE: return ScaleY(2);
    case SM_CXSMICON: return ScaleX(16);
    case SM_CYSMICON: return ScaleY(16);
    default: return 0;
  }
}

COLORREF GetSysColor(int index) { return gdi::SystemColor(index); }

// Brushes are made on first request and kept in the window system's state, so asking twice for one
// index gives the same handle.
HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index > COLOR_STATICTEXT) return nullptr;
  auto& brushes = State().sysColorBrushes;
  // One brush per colour, the system's own: DeleteObject leaves it alone.
  for (const auto& entry : brushes)
    if (entry.first == index) return entry.second;
  HBRUSH brush = CreateSolidBrush(GetSysColor(index));
  // The cached handle goes out to later callers as well. Without this mark, one caller deleting it
  // would leave the others with a dead brush.
  gdi::MarkSystemOwned(brush);
  brushes.emplace_back(index, brush);
  return brush;
}

BOOL SystemParametersInfo(UINT action, UINT uiParam, LPVOID param, UINT winIni) {
  switch (action) {
    case SPI_GETWORKAREA: {
      if (param == nullptr) return FALSE;
      *static_cast<RECT*>(param) = WorkArea().ToRECT();
      return TRUE;
    }
    case SPI_SETWORKAREA: {
      const device::Settings& s = device::CurrentSettings();
      gdi::Rect area(0, 0, s.screenWidth, s.screenHeight);
      // A null param asks for the whole screen. On a 240 by 320 screen, a request of (0, 26)-(240,
      // 400) is cut to (0, 26)-(240, 320).
      if (param != nullptr) area = gdi::Rect(*static_cast<const RECT*>(param)).Intersected(area);
      // A rectangle wholly off the screen intersects to nothing. It is refused and the previous
      // work area stays in force.
      if (area.Empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      SetWorkArea(area);
      if (winIni & SPIF_SENDCHANGE) {
        // Every top-level window hears of the change.
        std::vector<HWND> tops = Find(State().desktop)->children;
        // The loop runs over a copy, because a handler may create or destroy windows and so change
        // the desktop's own list. A handle that died meanwhile just makes SendMessage return 0.
        for (HWND h : tops) SendMessage(h, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
      }
      return TRUE;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}
