// An open file of the device: a host descriptor with the access and share
// mode it was opened with. The descriptor never leaves the kernel.
#pragma once

#include <sys/types.h>

#include "platform/kernel/handle_table.h"

namespace kernel {

class FileObject final : public KernelObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::File;
  FileObject(int fd, DWORD access, DWORD share, dev_t device, ino_t inode)
      : fd_(fd), access_(access), share_(share), device_(device), inode_(inode) {}
  ~FileObject() override;
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;
  ObjectKind Kind() const override { return kKind; }

  int fd() const { return fd_; }
  bool CanRead() const { return (access_ & GENERIC_READ) != 0; }
  bool CanWrite() const { return (access_ & GENERIC_WRITE) != 0; }
  DWORD access() const { return access_; }
  DWORD share() const { return share_; }
  bool IsSameFile(dev_t device, ino_t inode) const { return device_ == device && inode_ == inode; }

 private:
  int fd_;
  DWORD access_;
  DWORD share_;
  dev_t device_;
  ino_t inode_;
};

// True when some open file of the device is this host file.
bool IsFileOpen(dev_t device, ino_t inode);

}  // namespace kernel
