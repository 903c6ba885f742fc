/*
 * Passes a reset on to each layer and keeps no state of its own. The order of the calls in
 * platform::ResetForTests matters: the kernel must come last, after the layers that use its
 * services.
 */
#include "platform/shell/device_reset.h"

#include "platform/controls/control_classes.h"
#include "platform/core/core.h"
#include "platform/gdi/services.h"
#include "platform/kernel/services.h"
#include "platform/shell/menubar.h"
#include "platform/shell/today_screen_state.h"

namespace shell {

void ResetForTests() {
  ForgetMenuBars();
  ForgetTodayScreen();
}

}  // namespace shell

namespace platform {

void ResetForTests() {
  shell::ResetForTests();
  controls::ResetForTests();
  core::ResetForTests();
  gdi::ResetForTests();
  kernel::ResetForTests();
}

}  // namespace platform
