// A tiny module for the loader tests: exports by name and by ordinal only,
// an RCDATA resource and a named custom one, and a dllMain that counts its
// calls. Its calls are also logged to the file named by KERNEL_TEST_LOG, so
// a test sees them after the module is gone, and it refuses to attach while
// KERNEL_TEST_REFUSE_ATTACH is set.
#include <cstdio>
#include <cstdlib>

#include "platform/api/module.h"

namespace {

int g_attachCount = 0;
int g_detachCount = 0;

void Log(const char* what) {
  if (const char* path = std::getenv("KERNEL_TEST_LOG")) {
    if (std::FILE* log = std::fopen(path, "a")) {
      std::fputs(what, log);
      std::fclose(log);
    }
  }
}

BOOL TestDllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    ++g_attachCount;
    Log("attach\n");
    return std::getenv("KERNEL_TEST_REFUSE_ATTACH") != nullptr ? FALSE : TRUE;
  }
  if (reason == DLL_PROCESS_DETACH) {
    ++g_detachCount;
    Log("detach\n");
  }
  return TRUE;
}

int AttachCount() { return g_attachCount; }
int DetachCount() { return g_detachCount; }
int OrdinalOnly() { return 240; }

const res::Table& Resources() {
  static const res::Table table = [] {
    res::Table t;
    t.data.push_back(res::Data{res::Name(10), res::Name(101), {1, 2, 3, 4, 5}});
    t.data.push_back(res::Data{res::Name(u"CEUX"), res::Name(u"HI_RES_AWARE"), {1, 0}});
    t.data.push_back(res::Data{res::Name(10), res::Name(102), {}});
    return t;
  }();
  return table;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const ModuleDescriptor* PocketPCModule() {
  static const ModuleDescriptor descriptor{
      &Resources(),
      &TestDllMain,
      nullptr,
      {
          {"AttachCount", 0, reinterpret_cast<FARPROC>(&AttachCount)},
          {"DetachCount", 0, reinterpret_cast<FARPROC>(&DetachCount)},
          {nullptr, 240, reinterpret_cast<FARPROC>(&OrdinalOnly)},
      }};
  return &descriptor;
}
