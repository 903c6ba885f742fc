// ShellExecuteEx: the "Open" verb queues a program start; what fails, fails
// with the reason the platform gives.
#include <fstream>

#include "platform/api/shellapi.h"
#include "shell_device.h"

namespace {

class ShellExecute : public ShellDevice {
 protected:
  // The base SetUp has to run first, since it makes the folder that HostPath points into. Prog.exe
  // is plain text, which is enough because a start is only queued here and never carried out.
  void SetUp() override {
    ShellDevice::SetUp();
    std::ofstream(HostPath("Prog.exe")) << "a program";
    std::filesystem::create_directories(HostPath("Folder"));
  }
  static SHELLEXECUTEINFO Info(LPCWSTR file, LPCWSTR verb = u"Open", ULONG mask = 0) {
    SHELLEXECUTEINFO info;
    info.cbSize = sizeof info;
    info.fMask = mask;
    info.lpVerb = verb;
    info.lpFile = file;
    info.nShow = SW_SHOW;
    return info;
  }
};

TEST_F(ShellExecute, OpenQueuesTheProgramAndHandsBackAClosableProcessHandle) {
  SHELLEXECUTEINFO info = Info(u"\\Prog.exe", u"Open", SEE_MASK_NOCLOSEPROCESS);
  ASSERT_TRUE(ShellExecuteEx(&info));
  EXPECT_TRUE(core::HasPendingProgramStart());
  // By the Win32 convention, an hInstApp above 32 means success.
  EXPECT_GT(reinterpret_cast<UINT_PTR>(info.hInstApp), 32u);
  ASSERT_NE(info.hProcess, nullptr);
  // A timeout of 0 only polls: the handle is not signalled until the process ends.
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_TIMEOUT) << "the program has not run yet";
  EXPECT_TRUE(CloseHandle(info.hProcess));
}

TEST_F(ShellExecute, WithoutTheMaskNoHandleIsLeftOpen) {
  // The verb's case does not matter, and a null verb opens too. The cast gives null the type of
  // the literals, which the braced list needs.
  for (LPCWSTR verb : {u"Open", u"open", static_cast<LPCWSTR>(nullptr)}) {
    SHELLEXECUTEINFO info = Info(u"\\Prog.exe", verb);
    // A leftover value shows that the call clears the field instead of leaving it untouched.
    info.hProcess = reinterpret_cast<HANDLE>(0x1234);
    EXPECT_TRUE(ShellExecuteEx(&info));
    EXPECT_EQ(info.hProcess, nullptr);
  }
}

TEST_F(ShellExecute, FailuresSayWhy) {
  struct Case {
    const char* what;
    LPCWSTR file;
    LPCWSTR verb;
    DWORD cbSize;
    DWORD error;
  } cases[] = {
      {"missing file", u"\\Program Files\\Pelda\\Pelda.exe", u"Open", sizeof(SHELLEXECUTEINFO), ERROR_FILE_NOT_FOUND},
      {"a folder", u"\\Folder", u"Open", sizeof(SHELLEXECUTEINFO), ERROR_FILE_NOT_FOUND},
      {"no file", nullptr, u"Open", sizeof(SHELLEXECUTEINFO), ERROR_FILE_NOT_FOUND},
      {"another verb", u"\\Prog.exe", u"Print", sizeof(SHELLEXECUTEINFO), ERROR_NO_ASSOCIATION},
      {"a wrong record size", u"\\Prog.exe", u"Open", 60 - 1, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // The mask asks for a process handle, so a null hProcess shows that a failure hands none out.
    SHELLEXECUTEINFO info = Info(c.file, c.verb, SEE_MASK_NOCLOSEPROCESS);
    info.cbSize = c.cbSize;
    // Cleared so that the code read below comes from this call.
    SetLastError(0);
    EXPECT_FALSE(ShellExecuteEx(&info)) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
    EXPECT_EQ(info.hProcess, nullptr) << c.what;
    EXPECT_FALSE(core::HasPendingProgramStart()) << c.what;
  }
  EXPECT_FALSE(ShellExecuteEx(nullptr));
}

}  // namespace
