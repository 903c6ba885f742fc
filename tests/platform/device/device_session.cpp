/*
 * Starts a device on a virtual clock for each test and stops it afterwards. Scripts are parsed
 * into lines and handed to a headless front end, which is installed only while the device loop
 * runs. Elapsed time is measured from a reading taken at the end of set-up.
 */
#include "device_session.h"

#include "platform/api/commctrl.h"
#include "platform/api/kernel.h"
#include "platform/api/user.h"
#include "platform/controls/control_classes.h"
#include "platform/core/core.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/services.h"
#include "platform/shell/device_reset.h"

namespace device::test {

void DeviceSession::SetUp() {
  device::Settings settings = test_support::VirtualClockSettings();
  settings.clockStart = test_support::Time(2024, 3, 1, 10, 0, 0, 5);
  ASSERT_TRUE(m_device.Start("device-session", settings));
  // These tests run without a front end (a wait moves the virtual clock to
  // the next timer) but for the headless one a script brings.
  core::SetFrontEnd(nullptr);
  m_folder = m_device.Folder();
  controls::RegisterControlClasses();
  m_startMs = kernel::DeviceMilliseconds();
}

void DeviceSession::TearDown() { m_device.Stop(); }

void DeviceSession::RegisterTestClass(LPCWSTR name, WNDPROC proc) {
  WNDCLASS wc;
  // A class that is already registered is accepted only with the same window procedure; otherwise
  // this test's messages would go to another test's code.
  if (GetClassInfo(nullptr, name, &wc)) {
    ASSERT_EQ(wc.lpfnWndProc, proc);
    return;
  }
  wc = WNDCLASS{};
  wc.lpfnWndProc = proc;
  wc.hbrBackground = GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = name;
  ASSERT_TRUE(RegisterClass(&wc));
}

std::string DeviceSession::RunScript(const std::string& script, ScriptServices services) {
  std::vector<ScriptLine> lines;
  ScriptError error;
  if (!ParseScript(script, lines, error)) {
    ADD_FAILURE() << "line " << error.line << ": " << error.message;
    return error.message;
  }
  HeadlessFrontEnd frontEnd("test.txt", std::move(lines), std::move(services), nullptr);
  // The front end is a local object, so its pointer is cleared again before this function returns.
  core::SetFrontEnd(&frontEnd);
  core::RunDeviceLoop();
  core::SetFrontEnd(nullptr);
  EXPECT_TRUE(frontEnd.Finished());
  return frontEnd.Failure();
}

std::int64_t DeviceSession::DeviceMsSinceStart() const {
  return static_cast<std::int64_t>(kernel::DeviceMilliseconds() - m_startMs);
}

}  // namespace device::test
