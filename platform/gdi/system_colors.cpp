// The device's system colours: a plain Pocket PC palette, white windows with
// black text, grey 3-D faces and a deep blue selection.
#include <array>

#include "platform/api/gdi.h"
#include "platform/gdi/services.h"

namespace gdi {

COLORREF SystemColor(int index) {
  static constexpr std::array<COLORREF, COLOR_STATICTEXT + 1> kColors = {
      RGB(192, 192, 192),   // COLOR_SCROLLBAR
      RGB(255, 255, 255),   // COLOR_BACKGROUND
      RGB(0, 0, 156),       // COLOR_ACTIVECAPTION
      RGB(128, 128, 128),   // COLOR_INACTIVECAPTION
      RGB(255, 255, 255),   // COLOR_MENU
      RGB(255, 255, 255),   // COLOR_WINDOW
      RGB(0, 0, 0),         // COLOR_WINDOWFRAME
      RGB(0, 0, 0),         // COLOR_MENUTEXT
      RGB(0, 0, 0),         // COLOR_WINDOWTEXT
      RGB(255, 255, 255),   // COLOR_CAPTIONTEXT
      RGB(192, 192, 192),   // COLOR_ACTIVEBORDER
      RGB(192, 192, 192),   // COLOR_INACTIVEBORDER
      RGB(192, 192, 192),   // COLOR_APPWORKSPACE: light grey, as the month view's buttons expect
      RGB(0, 0, 156),       // COLOR_HIGHLIGHT: the Pocket PC selection blue
      RGB(255, 255, 255),   // COLOR_HIGHLIGHTTEXT
      RGB(192, 192, 192),   // COLOR_BTNFACE
      RGB(128, 128, 128),   // COLOR_BTNSHADOW
      RGB(128, 128, 128),   // COLOR_GRAYTEXT
      RGB(0, 0, 0),         // COLOR_BTNTEXT
      RGB(192, 192, 192),   // COLOR_INACTIVECAPTIONTEXT
      RGB(255, 255, 255),   // COLOR_BTNHIGHLIGHT
      RGB(0, 0, 0),         // COLOR_3DDKSHADOW
      RGB(224, 224, 224),   // COLOR_3DLIGHT
      RGB(0, 0, 0),         // COLOR_INFOTEXT
      RGB(255, 255, 225),   // COLOR_INFOBK
      RGB(255, 255, 255),   // COLOR_STATIC
      RGB(0, 0, 0),         // COLOR_STATICTEXT
  };
  if (index < 0 || index >= static_cast<int>(kColors.size())) return 0;
  return kColors[static_cast<size_t>(index)];
}

}  // namespace gdi
