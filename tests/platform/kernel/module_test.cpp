// The loader: a module file copied into the device folder, loaded by its
// device path, its exports, reference counts, resources and the process stack.
#include "kernel_test_support.h"
#include "platform/kernel/services.h"

namespace {

using kernel_test::DeviceFolderTest;

using CountProc = int (*)();

// The tests load a real module from the device folder and follow it through export lookup,
// reference counts, attach and detach, resources and the process stack. SetUp copies the module in
// after the base class has made the folder, so the loader finds it by its device path. The
// module's own counters and log show when its entry point ran. A module handle is good only until
// the last matching FreeLibrary, and pushed processes must be popped in reverse order.
class ModuleTest : public DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    std::filesystem::create_directories(Host("Program Files/Pelda"));
    std::filesystem::copy_file(KERNEL_TEST_MODULE, Host("Program Files/Pelda/KernelTest.dll"));
  }
  int Call(HMODULE module, const char* name) {
    // A missing export gives -1, which cannot be mistaken for a count of zero.
    auto proc = reinterpret_cast<CountProc>(GetProcAddress(module, name));
    return proc == nullptr ? -1 : proc();
  }
};

TEST_F(ModuleTest, LoadsByDevicePathAndFindsExportsByNameAndOrdinal) {
  HMODULE module = LoadLibrary(u"\\Program Files\\Pelda\\KernelTest.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(Call(module, "AttachCount"), 1);
  // The export is asked for by number instead of by name; the function returns that same number,
  // which proves that the right one was found.
  auto byOrdinal = reinterpret_cast<CountProc>(GetProcAddress(module, MAKEINTRESOURCEA(240)));
  ASSERT_NE(byOrdinal, nullptr);
  EXPECT_EQ(byOrdinal(), 240);
  EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(241)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(GetProcAddress(module, "Missing"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(GetProcAddress(nullptr, "AttachCount"), nullptr);
  WCHAR path[MAX_PATH];
  // The count leaves out the terminator: 14 for \Program Files, 6 for \Pelda and 15 for
  // \KernelTest.dll make 35.
  EXPECT_EQ(GetModuleFileName(module, path, MAX_PATH), 35u);
  EXPECT_EQ(std::u16string(path), u"\\Program Files\\Pelda\\KernelTest.dll");
  // A loaded module is found by its bare file name or by its full device path, in either case
  // without regard to letter case.
  EXPECT_EQ(GetModuleHandle(u"kerneltest.DLL"), module);
  EXPECT_EQ(GetModuleHandle(u"\\program files\\pelda\\KernelTest.dll"), module);
  EXPECT_EQ(GetModuleHandle(u"Other.dll"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, CountsReferencesAndDetachesAtTheLast) {
  HMODULE first = LoadLibrary(u"\\Program Files\\Pelda\\KernelTest.dll");
  // Another spelling of the same path must lead to the loaded module and raise its count, not load
  // a second copy.
  HMODULE second = LoadLibrary(u"\\PROGRAM FILES\\PELDA\\kerneltest.dll");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(Call(first, "AttachCount"), 1);
  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_EQ(Call(first, "DetachCount"), 0);   // still loaded
  auto detachCount = reinterpret_cast<CountProc>(GetProcAddress(first, "DetachCount"));
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetProcAddress(first, "AttachCount"), nullptr);
  (void)detachCount;   // unloaded now: not callable
  // Loaded again: a fresh attach.
  HMODULE again = LoadLibrary(u"\\Program Files\\Pelda\\KernelTest.dll");
  ASSERT_NE(again, nullptr);
  // The count is 1 again and not 2, so the module's static data did not survive the unloading.
  EXPECT_EQ(Call(again, "AttachCount"), 1);
  FreeLibrary(again);
}

TEST_F(ModuleTest, AttachAndDetachRunOnceAndARefusedAttachUnloads) {
  std::string log = Host("dllmain.log");
  // The module writes its attach and detach lines to the file named in this variable. The log lies
  // outside the module, so it can be read after unloading.
  setenv("KERNEL_TEST_LOG", log.c_str(), 1);
  HMODULE first = LoadLibrary(u"\\Program Files\\Pelda\\KernelTest.dll");
  HMODULE second = LoadLibrary(u"\\Program Files\\Pelda\\KernelTest.dll");
  ASSERT_NE(first, nullptr);
  // Two loads need two frees. The log below must still hold only one attach and one detach.
  FreeLibrary(second);
  FreeLibrary(first);
  EXPECT_EQ(ReadHostFile("dllmain.log"), "attach\ndetach\n");
  // The refused load must start with an empty log, or its lines would follow the earlier ones.
  std::filesystem::remove(log);
  setenv("KERNEL_TEST_REFUSE_ATTACH", "1", 1);
  EXPECT_EQ(LoadLibrary(u"\\Program Files\\Pelda\\KernelTest.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
  // Environment variables belong to the whole test process, so they are cleared before other tests
  // load the module.
  unsetenv("KERNEL_TEST_REFUSE_ATTACH");
  unsetenv("KERNEL_TEST_LOG");
  // Told to detach, and no longer in the table.
  EXPECT_EQ(ReadHostFile("dllmain.log"), "attach\ndetach\n");
  EXPECT_EQ(GetModuleHandle(u"KernelTest.dll"), nullptr);
}

TEST_F(ModuleTest, MissingAndInvalidModulesFail) {
  EXPECT_EQ(LoadLibrary(u"\\Program Files\\Pelda\\None.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  WriteHostFile("Program Files/Pelda/Text.dll", "not a module");
  // Keeps what the failed load prints to stderr out of the test output; the captured text itself
  // is not checked.
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadLibrary(u"\\Program Files\\Pelda\\Text.dll"), nullptr);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
  // A path that climbs above the device root is refused.
  EXPECT_EQ(LoadLibrary(u"\\..\\KernelTest.dll"), nullptr);
}

TEST_F(ModuleTest, FindsRcdataAndNamedCustomResources) {
  HMODULE module = LoadLibrary(u"\\Program Files\\Pelda\\KernelTest.dll");
  ASSERT_NE(module, nullptr);
  HRSRC found = FindResource(module, MAKEINTRESOURCE(101), RT_RCDATA);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(SizeofResource(module, found), 5u);
  auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes[4], 5);
  // Both the name and the type are strings here, where the lookups around it use numbers.
  HRSRC custom = FindResource(module, u"hi_res_aware", u"ceux");
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(SizeofResource(module, custom), 2u);
  // A resource of zero length still exists: finding and loading it give non-null results, and only
  // its size is 0.
  HRSRC empty = FindResource(module, MAKEINTRESOURCE(102), RT_RCDATA);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SizeofResource(module, empty), 0u);
  EXPECT_NE(LoadResource(module, empty), nullptr);
  // The error tells two cases apart: here the type exists without this name, while RT_MENU below
  // does not occur in the module at all.
  EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(103), RT_RCDATA), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(1), RT_MENU), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
  EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(101), u"HI_RES_AWARE"), nullptr);
  // The three entries are the ones found above: 101, 102 and hi_res_aware.
  EXPECT_EQ(kernel::ModuleResources(module)->data.size(), 3u);
  ASSERT_NE(kernel::ModuleDescriptorOf(module), nullptr);
  // A resource handle belongs to its module.
  HMODULE image = kernel::PushProcessForTests(u"\\Program Files\\Pelda\\Pelda.exe");
  // The handle was found in the library, so asking for it through another module fails even though
  // both are alive.
  EXPECT_EQ(SizeofResource(image, found), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  kernel::PopProcess();
  FreeLibrary(module);
  EXPECT_EQ(SizeofResource(module, found), 0u);   // the module is gone
}

TEST_F(ModuleTest, TheProcessStackAnswersForTheRunningProgram) {
  WCHAR path[MAX_PATH];
  // With no process on the stack, a null module means nothing, so there is no path and no handle.
  EXPECT_EQ(GetModuleFileName(nullptr, path, MAX_PATH), 0u);
  EXPECT_EQ(GetModuleHandle(nullptr), nullptr);
  // No Pelda.exe is placed in the folder; the pushed image supplies only the identity of a running
  // program.
  HMODULE program = kernel::PushProcessForTests(u"\\Program Files\\Pelda\\Pelda.exe");
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(GetModuleHandle(nullptr), program);
  EXPECT_EQ(GetModuleFileName(nullptr, path, MAX_PATH), 30u);
  EXPECT_EQ(std::u16string(path), u"\\Program Files\\Pelda\\Pelda.exe");
  // Too small a buffer: cut, terminated, and reported.
  WCHAR small[8];
  // Eight elements hold seven characters and the terminator. The return value equals the buffer
  // size, which a path that fits can never reach, as its count leaves out the terminator.
  EXPECT_EQ(GetModuleFileName(nullptr, small, 8), 8u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(small), u"\\Progra");
  HMODULE library = LoadLibrary(u"\\Program Files\\Pelda\\KernelTest.dll");
  // A nested process hides the outer one: null now means the library, until the pop makes the
  // program current again.
  kernel::PushProcess(library);
  EXPECT_EQ(GetModuleFileName(nullptr, path, MAX_PATH), 35u);
  EXPECT_EQ(std::u16string(path), u"\\Program Files\\Pelda\\KernelTest.dll");
  kernel::PopProcess();
  EXPECT_EQ(kernel::CurrentProcessImage(), program);
  kernel::PopProcess();
  EXPECT_EQ(kernel::CurrentProcessImage(), nullptr);
  EXPECT_EQ(GetModuleFileName(program, path, MAX_PATH), 0u);   // a test image ends with its process
  // Popping the process did not release the reference taken by LoadLibrary, so it is freed here.
  FreeLibrary(library);
}

}  // namespace
