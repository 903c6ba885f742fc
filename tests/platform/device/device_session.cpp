#include "device_session.h"

#include <stdlib.h>

#include <filesystem>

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
  char pattern[] = "/tmp/device-session-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  m_folder = pattern;
  Settings settings;
  settings.deviceFolder = m_folder;
  settings.virtualClock = true;
  SYSTEMTIME start;
  start.wYear = 2024, start.wMonth = 3, start.wDay = 1, start.wDayOfWeek = 5, start.wHour = 10;
  settings.clockStart = start;
  CurrentSettings() = settings;
  platform::ResetForTests();
  controls::RegisterControlClasses();
  m_startMs = kernel::DeviceMilliseconds();
}

void DeviceSession::TearDown() {
  core::SetFrontEnd(nullptr);
  platform::ResetForTests();
  std::error_code ec;
  std::filesystem::remove_all(m_folder, ec);
}

void DeviceSession::RegisterTestClass(LPCWSTR name, WNDPROC proc) {
  WNDCLASS wc;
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
