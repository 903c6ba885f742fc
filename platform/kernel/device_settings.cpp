// The one settings record of the device, filled by the front end at boot.
#include "platform/kernel/device_settings.h"

namespace device {

Settings& CurrentSettings() {
  static Settings settings;
  return settings;
}

}  // namespace device
