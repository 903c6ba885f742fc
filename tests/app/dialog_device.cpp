#include "tests/app/dialog_device.h"

#include <cstdlib>

namespace dialog_test {

std::string TapAt(int x, int y) { return "tap " + std::to_string(x) + " " + std::to_string(y); }

std::string TapCentre(const Json& window) {
  const RECT r = RectOf(window);
  return TapAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

std::string TapSoftKey(const Config& config, int key) {
  const int width = std::atoi(config.screen.c_str());
  const int height = std::atoi(config.screen.c_str() + config.screen.find('x') + 1);
  const int dpi = std::atoi(config.dpi.c_str());
  // The bar is 26 pixels high at 96 dpi and its two buttons share its width.
  return TapAt(key == 1 ? width / 4 : width * 3 / 4, height - 13 * dpi / 96);
}

}  // namespace dialog_test
