// LoadLibrary, FreeLibrary, GetProcAddress, GetModuleHandle,
// GetModuleFileName: modules are host shared objects behind device paths,
// each describing itself through its PocketPCModule function.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/api/kernel.h"
#include "platform/kernel/device_path.h"
#include "platform/kernel/host_error.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/kernel_reset.h"
#include "platform/kernel/module_image.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/services.h"
#include "platform/kernel/wide_text.h"

namespace kernel {
namespace {

// Copies the handles out, so that ResetModules can remove entries without changing the table
// during a walk over it.
std::vector<HMODULE> LoadedModules() {
  std::vector<HMODULE> modules;
  VisitModules(
      [](HMODULE module, const ModuleEntry&, void* context) {
        static_cast<std::vector<HMODULE>*>(context)->push_back(module);
        return true;
      },
      &modules);
  return modules;
}

// Zero when the file at hostPath may be mapped, else the error LoadLibrary
// reports: only a regular file that describes itself as a module of this
// machine lying wholly within the file is handed to the host's loader.
DWORD CheckModuleFile(const std::string& hostPath) {
  int fd = OpenRegularHostFile(hostPath, O_RDONLY);
  if (fd < 0) {
    if (errno == ENOENT) return ERROR_MOD_NOT_FOUND;
    if (errno == EPERM) return ERROR_BAD_EXE_FORMAT;   // a FIFO or device node
    return ErrorFromErrno(errno);
  }
  bool loadable = IsLoadableModuleImage(fd);
  close(fd);
  return loadable ? ERROR_SUCCESS : ERROR_BAD_EXE_FORMAT;
}

// Both slashes separate: "\Windows\a.dll" gives "a.dll", and a path without a slash is returned
// whole.
std::u16string_view FileNameOf(std::u16string_view path) {
  std::size_t cut = path.find_last_of(u"\\/");
  return cut == std::u16string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

const res::Table* ModuleResources(HMODULE module) {
  const ModuleDescriptor* descriptor = ModuleDescriptorOf(module);
  return descriptor == nullptr ? nullptr : descriptor->resources;
}

// A null module stands for the running program. The descriptor belongs to the module's library, so
// the pointer must not be used after the module is unloaded.
const ModuleDescriptor* ModuleDescriptorOf(HMODULE module) {
  if (module == nullptr) module = CurrentProcessImage();
  ModuleEntry* entry = FindModule(module);
  return entry == nullptr ? nullptr : entry->descriptor;
}

void ResetModules() {
  // Goes first because PopProcess looks its images up in the table and removes the test images
  // from it.
  ClearProcessStack();
  for (HMODULE module : LoadedModules()) {
    ModuleEntry* entry = FindModule(module);
    // Copied before RemoveModule, which ends the entry's life. Modules are closed whatever their
    // reference count, and dllMain gets no detach call here.
    void* library = entry->library;
    RemoveModule(module);
    if (library != nullptr) dlclose(library);
  }
  ResetModuleTable();
}

}  // namespace kernel

// Resolves the device path, reuses a module already loaded from the same file, and otherwise
// checks, maps and registers it before running its dllMain. Each failure after dlopen closes the
// library again, so a null result leaves no entry and no open library behind.
HMODULE LoadLibrary(LPCWSTR fileName) {
  kernel::ResolvedPath path;
  if (!kernel::ResolveDevicePath(fileName, path)) return nullptr;
  if (!path.exists || path.isDirectory) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (path.isLink) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  char real[PATH_MAX];
  // The path with its links resolved is the module's identity: two device paths that reach one
  // file share one entry and one count.
  if (realpath(path.host.c_str(), real) == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (HMODULE loaded = kernel::FindModuleByHostPath(real)) {
    // A repeated load only raises the count; dllMain is not called again, and each such load needs
    // its own FreeLibrary.
    ++kernel::FindModule(loaded)->references;
    SetLastError(ERROR_SUCCESS);
    return loaded;
  }
  if (DWORD error = kernel::CheckModuleFile(real); error != ERROR_SUCCESS) {
    SetLastError(error);
    return nullptr;
  }
  // RTLD_NOW makes a missing function fail here and not at its first call; RTLD_LOCAL keeps the
  // module's symbols from resolving those of libraries loaded later.
  void* library = dlopen(real, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // The file is there but is not a module this device can run.
    std::fprintf(stderr, "pocketpc: LoadLibrary: %s\n", dlerror());
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  auto describe = reinterpret_cast<PocketPCModuleProc>(dlsym(library, kModuleDescriptorSymbol));
  const ModuleDescriptor* descriptor = describe != nullptr ? describe() : nullptr;
  if (descriptor == nullptr) {
    dlclose(library);
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  kernel::ModuleEntry entry;
  entry.library = library;
  entry.descriptor = descriptor;
  entry.devicePath = path.device;
  entry.hostPath = real;
  entry.references = 1;
  HMODULE module = kernel::AddModule(std::move(entry));
  // AddModule has already set the last error, so only the library is left to undo.
  if (module == nullptr) {
    dlclose(library);
    return nullptr;
  }
  // The module is in the table before its entry runs: dllMain may ask for
  // its own file name or resources, or load other modules.
  if (descriptor->dllMain != nullptr && !descriptor->dllMain(module, DLL_PROCESS_ATTACH, nullptr)) {
    descriptor->dllMain(module, DLL_PROCESS_DETACH, nullptr);
    kernel::RemoveModule(module);
    dlclose(library);
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
  }
  // Set again at the end because dllMain may have left an error of its own.
  SetLastError(ERROR_SUCCESS);
  return module;
}

// Gives back one reference. After two loads the first call takes the count from 2 to 1 and
// returns; the second reaches 0 and unloads the module.
BOOL FreeLibrary(HMODULE module) {
  kernel::ModuleEntry* entry = kernel::FindModule(module);
  if (entry == nullptr) return FALSE;
  if (entry->library == nullptr) {   // a test process image is removed by PopProcess
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (--entry->references > 0) return TRUE;
  const ModuleDescriptor* descriptor = entry->descriptor;
  void* library = entry->library;
  // The detach call comes before both removals: dllMain is code inside the library, and it can
  // still look its own module up in the table.
  if (descriptor->dllMain != nullptr) descriptor->dllMain(module, DLL_PROCESS_DETACH, nullptr);
  kernel::RemoveModule(module);
  dlclose(library);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  // Unlike the resource calls, a null module names no module here.
  const ModuleDescriptor* descriptor = module == nullptr ? nullptr : kernel::ModuleDescriptorOf(module);
  if (descriptor == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (procName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A value below 0x10000 is an ordinal carried in the pointer and must not be read as text: 7
  // matches the export whose ordinal is 7. An export with ordinal 0 can be found by name only, and
  // names are compared with case.
  auto value = reinterpret_cast<std::uintptr_t>(procName);
  for (const ModuleExport& item : descriptor->exports) {
    bool matches = value < 0x10000 ? (item.ordinal != 0 && item.ordinal == value)
                                   : (item.name != nullptr && std::strcmp(item.name, procName) == 0);
    if (matches && item.proc != nullptr) return item.proc;
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

// Does not raise the reference count, so the handle lasts only as long as someone else's load. No
// extension is added: "Pelda" does not find "Pelda.exe".
HMODULE GetModuleHandle(LPCWSTR moduleName) {
  if (moduleName == nullptr) {
    HMODULE image = kernel::CurrentProcessImage();
    if (image == nullptr) SetLastError(ERROR_MOD_NOT_FOUND);
    return image;
  }
  std::u16string_view wanted(moduleName, kernel::WideLength(moduleName));
  // Without a slash the text is compared with file names alone, otherwise with whole device paths;
  // case is ignored in both.
  bool byName = wanted.find_first_of(u"\\/") == std::u16string_view::npos;
  struct Search {
    std::u16string_view wanted;
    bool byName;
    HMODULE found = nullptr;
  } search{wanted, byName};
  kernel::VisitModules(
      [](HMODULE module, const kernel::ModuleEntry& entry, void* context) {
        auto& s = *static_cast<Search*>(context);
        std::u16string_view candidate = s.byName ? kernel::FileNameOf(entry.devicePath) : std::u16string_view(entry.devicePath);
        std::u16string_view wanted = s.wanted;
        // Stored paths begin with a slash, so it is dropped when the wanted path has none:
        // "Windows\a.dll" then matches "\Windows\a.dll".
        if (!s.byName && !wanted.empty() && wanted[0] != u'\\' && wanted[0] != u'/') candidate.remove_prefix(1);
        if (kernel::EqualsNoCase(candidate, wanted)) {
          s.found = module;
          return false;
        }
        return true;
      },
      &search);
  if (search.found == nullptr) SetLastError(ERROR_MOD_NOT_FOUND);
  return search.found;
}

DWORD GetModuleFileName(HMODULE module, LPWSTR fileName, DWORD size) {
  if (module == nullptr) {
    module = kernel::CurrentProcessImage();
    if (module == nullptr) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
  }
  kernel::ModuleEntry* entry = kernel::FindModule(module);
  if (entry == nullptr) return 0;
  if (fileName == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const std::u16string& path = entry->devicePath;
  // size counts the terminator, so equality is already too small: a path of 10 characters with
  // size 10 stores 9 and the null and returns 10, while size 11 holds it all and also returns 10.
  // The last error tells the two apart.
  if (path.size() >= size) {
    // Cut and still terminated, so no caller reads past its buffer.
    path.copy(fileName, size - 1);
    fileName[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  path.copy(fileName, path.size());
  fileName[path.size()] = 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}
