// Events and process handles: names, signalling, waiting, closing.
#include "kernel_test_support.h"
#include "platform/kernel/services.h"

namespace {

using kernel_test::DeviceFolderTest;

// Takes named events and process handles through creating, opening, signalling, waiting and
// closing. Several handles can stand for one event, so a change made through one must show in a
// wait on another. A wait that finds no signal reports a timeout, even with INFINITE. GetLastError
// is read straight after the call it belongs to, before another call can replace it.
class EventsTest : public DeviceFolderTest {};

TEST_F(EventsTest, TheShellReadyEventAsThePlugInTestsIt) {
  // No event yet: opening fails, so the plug-in goes on.
  EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, u"SYSTEM/ShellAPIReady"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  HANDLE shell = CreateEvent(nullptr, TRUE, FALSE, u"SYSTEM/ShellAPIReady");
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE seen = OpenEvent(EVENT_ALL_ACCESS, FALSE, u"SYSTEM/ShellAPIReady");
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(WaitForSingleObject(seen, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(seen, INFINITE), WAIT_TIMEOUT);   // one thread: nobody could signal it
  ASSERT_TRUE(SetEvent(shell));
  EXPECT_EQ(WaitForSingleObject(seen, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(seen, 0), WAIT_OBJECT_0);   // manual reset stays signalled
  // Reset through one handle and checked through the other, since both stand for the same event.
  ASSERT_TRUE(ResetEvent(seen));
  EXPECT_EQ(WaitForSingleObject(shell, 0), WAIT_TIMEOUT);
  CloseHandle(seen);
  CloseHandle(shell);
  // The last handle closed: the name is free again.
  EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, u"SYSTEM/ShellAPIReady"), nullptr);
}

TEST_F(EventsTest, NamesAreCaseSensitiveAndSharedByCreate) {
  HANDLE first = CreateEvent(nullptr, FALSE, FALSE, u"Ready");
  // Asks for manual reset and an initial signal, but "Ready" exists as an unsignalled auto-reset
  // event and stays one, as the waits below show.
  HANDLE second = CreateEvent(nullptr, TRUE, TRUE, u"Ready");   // flags of an existing event are ignored
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_TIMEOUT);
  // Differs only in case, so it is a new event, and the signal set through "second" does not reach
  // it.
  HANDLE other = CreateEvent(nullptr, FALSE, FALSE, u"READY");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  ASSERT_TRUE(SetEvent(second));
  EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_TIMEOUT);
  // Auto reset: one wait takes the signal.
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
  // The wait on "first" used up the signal that both handles share.
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
  CloseHandle(first);
  CloseHandle(second);
  CloseHandle(other);
}

TEST_F(EventsTest, ProcessHandlesAreSignalledWhenTheProcessEnds) {
  HANDLE process = kernel::CreateProcessHandle(42);
  ASSERT_NE(process, nullptr);
  DWORD id = 0, code = 0;
  ASSERT_TRUE(kernel::ProcessIdOfHandle(process, id));
  EXPECT_EQ(id, 42u);
  EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_TIMEOUT);
  ASSERT_TRUE(GetExitCodeProcess(process, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  // Takes the process id, not the handle, yet the handle already open for 42 becomes signalled and
  // gives exit code 7 in place of STILL_ACTIVE.
  kernel::MarkProcessExited(42, 7);
  EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeProcess(process, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(CloseHandle(process));
  // After closing, the value no longer names an object, so the wait fails instead of timing out.
  EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(SetEvent(process));
}

TEST_F(EventsTest, FileHandlesAreNotWaitable) {
  HANDLE file = CreateFile(u"\\f", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // The handle is open and valid but of the wrong kind, so the calls must check what a handle
  // stands for, not only that it exists.
  EXPECT_EQ(WaitForSingleObject(file, 0), WAIT_FAILED);
  EXPECT_FALSE(SetEvent(file));
  CloseHandle(file);
}

}  // namespace
