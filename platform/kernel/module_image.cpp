/*
 * Decides from a module file's ELF headers alone whether it may be mapped, using plain reads so
 * that a short file gives false. IsLoadableModuleImage goes from the file's size to its header,
 * then to the program header table, then to each segment, and each step relies on the bounds
 * checked before it.
 */
#include "platform/kernel/module_image.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace kernel {
namespace {

using Header = ElfW(Ehdr);
using SegmentHeader = ElfW(Phdr);

// pread may return fewer bytes than asked, so the loop goes on from done; end of file or any error
// fails the whole read.
bool ReadAt(int fd, void* out, std::size_t size, std::uint64_t offset) {
  auto* bytes = static_cast<unsigned char*>(out);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The ELF header of the running device: the machine its modules must match.
bool ReadOwnHeader(Header& own) {
  int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ReadAt(fd, &own, sizeof own, 0);
  close(fd);
  return ok;
}

bool IsSameMachine(const Header& header) {
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return false;
  Header own{};
  if (!ReadOwnHeader(own)) return false;
  return header.e_ident[EI_CLASS] == own.e_ident[EI_CLASS] && header.e_ident[EI_DATA] == own.e_ident[EI_DATA] &&
         header.e_ident[EI_VERSION] == EV_CURRENT && header.e_machine == own.e_machine;
}

// offset + length <= size, without overflow.
bool FitsIn(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  // The subtraction cannot wrap once offset <= size holds: with size 100, offset 90 and length 20
  // fail because 20 > 10.
  return offset <= size && length <= size - offset;
}

}  // namespace

bool IsLoadableModuleImage(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  Header header{};
  if (size < sizeof header || !ReadAt(fd, &header, sizeof header, 0)) return false;
  if (!IsSameMachine(header) || header.e_type != ET_DYN) return false;
  // PN_XNUM marks a count too large for e_phnum, so it cannot be used as one.
  if (header.e_phentsize != sizeof(SegmentHeader) || header.e_phnum == 0 || header.e_phnum == PN_XNUM) return false;
  const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(SegmentHeader);
  if (!FitsIn(header.e_phoff, tableSize, size)) return false;
  std::vector<SegmentHeader> segments(header.e_phnum);
  if (!ReadAt(fd, segments.data(), tableSize, header.e_phoff)) return false;
  for (const SegmentHeader& segment : segments) {
    if (!FitsIn(segment.p_offset, segment.p_filesz, size)) return false;
    // Memory beyond the file's bytes is zero-filled; a segment cannot hold more in the file than
    // in memory.
    if (segment.p_type == PT_LOAD && segment.p_filesz > segment.p_memsz) return false;
  }
  return true;
}

}  // namespace kernel
