// The advisory lock on a device folder: a running device holds it for its
// whole run, so a second device on the same folder (both would rewrite the
// registry hive) and the host's data tool (which would replace the data file
// under the running calendar) see the folder is in use and refuse.
//
// The lock is flock(2) on the device folder itself: no file is opened for
// it, so nothing planted in the folder (a link, a hard link to a file
// elsewhere, a FIFO) can be written through or block it. flock belongs to
// the open folder, not to the process, so two locks taken in one process
// conflict as they do between processes, and the kernel drops the lock when
// its holder ends, however it ends. The holder then writes its process id
// and name ("1234 pocketpc") into a fresh "pocketpc.lock" (whatever held
// the name removed first), only to name it in the refusal.
#pragma once

#include <string>

namespace kernel {

inline constexpr const char* kDeviceLockFile = "pocketpc.lock";

enum class FolderLockStatus {
  Held,     // this lock holds the folder
  InUse,    // another holder has it; holderPid names it when known
  Failed,   // the folder could not be opened or locked; error says why
};

class DeviceFolderLock {
 public:
  DeviceFolderLock() = default;
  ~DeviceFolderLock();
  DeviceFolderLock(const DeviceFolderLock&) = delete;
  DeviceFolderLock& operator=(const DeviceFolderLock&) = delete;

  // Takes the lock on hostFolder (which must exist) without waiting;
  // holderName ("pocketpc", "pelda-dates") is what a refused one is told.
  FolderLockStatus Acquire(const std::string& hostFolder, const std::string& holderName);
  // Lets the lock go; nothing happens when it is not held.
  void Release();

  // The process that held the folder when Acquire answered InUse (0 and
  // empty: unknown).
  long HolderPid() const { return m_holderPid; }
  const std::string& HolderName() const { return m_holderName; }
  // Why Acquire answered Failed.
  const std::string& Error() const { return m_error; }

 private:
  int m_fd = -1;
  long m_holderPid = 0;
  std::string m_holderName;
  std::string m_error;
};

// "the device folder F is in use by pocketpc (process N)": the one wording
// of the refusal, for the device and the data tool alike.
std::string FolderInUseText(const std::string& hostFolder, const DeviceFolderLock& refused);

}  // namespace kernel
