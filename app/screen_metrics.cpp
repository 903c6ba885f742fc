/*
 * Reads the screen's metrics into the state and makes fonts, which take their resolution from dc,
 * so neither function needs the other called first.
 */
#include "app/screen_metrics.h"

#include "platform/api/kernel.h"

void ReadScreenMetrics(CDC* dc, CalendarState& state) {
  state.g_logPixelsX = dc->GetDeviceCaps(LOGPIXELSX);
  state.g_logPixelsY = dc->GetDeviceCaps(LOGPIXELSY);
  state.g_borderWidth = GetSystemMetrics(SM_CXBORDER);
}

CFont* MakeScreenFont(int points, int charset, bool bold, CDC* dc, LPCWSTR face) {
  LOGFONT lf{};
  // 9 points at 96 dpi: 12 + 0.5 truncates to 12, giving -12.
  lf.lfHeight = FontHeightForPoints(points, dc->GetDeviceCaps(LOGPIXELSY));
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = static_cast<BYTE>(charset);
  // A longer face name is cut to LF_FACESIZE - 1 characters and still terminated.
  lstrcpyn(lf.lfFaceName, face, LF_FACESIZE);
  CFont* font = new CFont;
  if (!font->CreateFontIndirect(&lf)) {
    delete font;
    return nullptr;
  }
  return font;
}
