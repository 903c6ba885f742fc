// The window's class names the program the device was started for, so a dock
// tells the two desktop entries apart (their StartupWMClass).
#include <gtest/gtest.h>

#include "platform/device/window_class_name.h"

namespace {

TEST(WindowClassName, NamesTheStartedProgram) {
  struct Case {
    const char* runPath;
    const char* windowClass;
  } cases[] = {
      {"", "pocketpc"},
      {"\\Program Files\\Pelda\\Pelda.exe", "pocketpc-pelda"},
      {"Probe.exe", "pocketpc-probe"},
      {"/Windows/My Tool 2.exe", "pocketpc-my-tool-2"},
      {"\\Windows\\.hidden", "pocketpc--hidden"},
      {"\\Windows\\", "pocketpc"},
      {"\\Windows\\caf\xc3\xa9.exe", "pocketpc-caf--"},
  };
  for (const Case& c : cases) EXPECT_EQ(device::WindowClassFor(c.runPath), c.windowClass) << c.runPath;
}

}  // namespace
