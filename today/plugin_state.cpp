/*
 * Holds the plug-in's one state record and turns 96-dpi sizes into device pixels with a screen
 * resolution kept after its first read.
 */
#include "today/plugin_state.h"

#include "today/item_layout.h"

PluginState g_plugin;

namespace {

int ReadResolution(int index) {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return -1;
  const int value = GetDeviceCaps(screen, index);
  ReleaseDC(nullptr, screen);
  return value;
}

}  // namespace

int HorizontalResolution() {
  // Zero means not read yet, so a failed read's -1 is kept and not tried again.
  if (g_plugin.resolutionX == 0) g_plugin.resolutionX = ReadResolution(LOGPIXELSX);
  return g_plugin.resolutionX;
}

int VerticalResolution() {
  if (g_plugin.resolutionY == 0) g_plugin.resolutionY = ReadResolution(LOGPIXELSY);
  return g_plugin.resolutionY;
}

int ScaleX(int n) { return ScalePixels(n, HorizontalResolution()); }
int ScaleY(int n) { return ScalePixels(n, VerticalResolution()); }
