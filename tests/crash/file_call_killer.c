/* Test-only: preloaded into the device (LD_PRELOAD) by the crash-safety
 * test, never linked into anything. It stands between the device and the C
 * library's file calls and counts every call that touches a file or folder
 * inside the device folder: opens, writes, syncs, truncations, closes,
 * renames, removals, folder creation and in-kernel copies. Reads and
 * look-ups change nothing on disk and are not counted.
 *
 *   PELDA_KILL_FOLDER       host path of the device folder (no links)
 *   PELDA_KILL_AT_CALL=N    the process kills itself with SIGKILL just
 *                           before the Nth counted call
 *   PELDA_FILE_CALL_COUNT   a file that receives the number of counted
 *                           calls when the process ends normally
 *
 * A kill before call N+1 leaves the disk as it is right after call N, so
 * killing before each call in turn covers every moment between two calls.
 * Written in C: the C library declares some of these calls as not throwing,
 * which a C++ definition would have to repeat call by call. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#define KILLER_MAX_FD 65536

static struct {
  bool ready;
  char folder[4096];
  size_t folderLength;
  long killAt; /* 0: never */
  long count;
  const char* countFile;
  bool deviceFd[KILLER_MAX_FD]; /* descriptors opened inside the device folder */
} g_killer;

static void Prepare(void) {
  if (g_killer.ready) return;
  g_killer.ready = true;
  const char* folder = getenv("PELDA_KILL_FOLDER");
  if (folder != NULL) {
    strncpy(g_killer.folder, folder, sizeof g_killer.folder - 1);
    g_killer.folderLength = strlen(g_killer.folder);
  }
  const char* at = getenv("PELDA_KILL_AT_CALL");
  if (at != NULL) g_killer.killAt = atol(at);
  g_killer.countFile = getenv("PELDA_FILE_CALL_COUNT");
}

static void* Next(const char* name) { return dlsym(RTLD_NEXT, name); }

static bool InDevice(const char* path) {
  Prepare();
  if (path == NULL || g_killer.folderLength == 0) return false;
  return strncmp(path, g_killer.folder, g_killer.folderLength) == 0 &&
         (path[g_killer.folderLength] == '/' || path[g_killer.folderLength] == 0);
}

static bool DeviceFd(int fd) { return fd >= 0 && fd < KILLER_MAX_FD && g_killer.deviceFd[fd]; }

/* A path relative to a folder descriptor is inside the device when that
 * folder is; an absolute one when it lies inside. */
static bool InDeviceAt(int dirfd, const char* path) {
  if (path != NULL && path[0] == '/') return InDevice(path);
  if (dirfd != AT_FDCWD) return DeviceFd(dirfd);
  char cwd[4096];
  return getcwd(cwd, sizeof cwd) != NULL && InDevice(cwd);
}

static void NoteFd(int fd, bool inDevice) {
  if (fd >= 0 && fd < KILLER_MAX_FD) g_killer.deviceFd[fd] = inDevice;
}

/* One counted call is about to happen. */
static void Count(void) {
  Prepare();
  ++g_killer.count;
  if (g_killer.killAt > 0 && g_killer.count >= g_killer.killAt) kill(getpid(), SIGKILL);
}

__attribute__((destructor)) static void WriteCount(void) {
  Prepare();
  if (g_killer.countFile == NULL) return;
  int (*realOpen)(const char*, int, ...) = Next("open");
  ssize_t (*realWrite)(int, const void*, size_t) = Next("write");
  int (*realClose)(int) = Next("close");
  int fd = realOpen(g_killer.countFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char text[32];
  int n = snprintf(text, sizeof text, "%ld\n", g_killer.count);
  if (realWrite(fd, text, (size_t)n) < 0) n = 0;
  realClose(fd);
}

static mode_t ModeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0;
}

static int OpenVia(const char* name, const char* path, int flags, mode_t mode) {
  int (*real)(const char*, int, ...) = Next(name);
  bool inDevice = InDevice(path);
  if (inDevice) Count();
  int fd = real(path, flags, mode);
  NoteFd(fd, inDevice);
  return fd;
}

static int OpenAtVia(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
  int (*real)(int, const char*, int, ...) = Next(name);
  bool inDevice = InDeviceAt(dirfd, path);
  if (inDevice) Count();
  int fd = real(dirfd, path, flags, mode);
  NoteFd(fd, inDevice);
  return fd;
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenVia("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenVia("open64", path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAtVia("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAtVia("openat64", dirfd, path, flags, mode);
}

static FILE* FopenVia(const char* name, const char* path, const char* mode) {
  FILE* (*real)(const char*, const char*) = Next(name);
  bool inDevice = InDevice(path);
  if (inDevice) Count();
  FILE* file = real(path, mode);
  if (file != NULL) NoteFd(fileno(file), inDevice);
  return file;
}

FILE* fopen(const char* path, const char* mode) { return FopenVia("fopen", path, mode); }
FILE* fopen64(const char* path, const char* mode) { return FopenVia("fopen64", path, mode); }

int fclose(FILE* file) {
  int (*real)(FILE*) = Next("fclose");
  int fd = file != NULL ? fileno(file) : -1;
  if (DeviceFd(fd)) {
    Count();
    NoteFd(fd, false);
  }
  return real(file);
}

int fflush(FILE* file) {
  int (*real)(FILE*) = Next("fflush");
  if (file != NULL && DeviceFd(fileno(file))) Count();
  return real(file);
}

int close(int fd) {
  int (*real)(int) = Next("close");
  if (DeviceFd(fd)) {
    Count();
    NoteFd(fd, false);
  }
  return real(fd);
}

ssize_t write(int fd, const void* buffer, size_t size) {
  ssize_t (*real)(int, const void*, size_t) = Next("write");
  if (DeviceFd(fd)) Count();
  return real(fd, buffer, size);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
  ssize_t (*real)(int, const void*, size_t, off_t) = Next("pwrite");
  if (DeviceFd(fd)) Count();
  return real(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off64_t offset) {
  ssize_t (*real)(int, const void*, size_t, off64_t) = Next("pwrite64");
  if (DeviceFd(fd)) Count();
  return real(fd, buffer, size, offset);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  ssize_t (*real)(int, const struct iovec*, int) = Next("writev");
  if (DeviceFd(fd)) Count();
  return real(fd, parts, count);
}

int ftruncate(int fd, off_t length) {
  int (*real)(int, off_t) = Next("ftruncate");
  if (DeviceFd(fd)) Count();
  return real(fd, length);
}

int ftruncate64(int fd, off64_t length) {
  int (*real)(int, off64_t) = Next("ftruncate64");
  if (DeviceFd(fd)) Count();
  return real(fd, length);
}

int fsync(int fd) {
  int (*real)(int) = Next("fsync");
  if (DeviceFd(fd)) Count();
  return real(fd);
}

int fdatasync(int fd) {
  int (*real)(int) = Next("fdatasync");
  if (DeviceFd(fd)) Count();
  return real(fd);
}

ssize_t sendfile(int out, int in, off_t* offset, size_t count) {
  ssize_t (*real)(int, int, off_t*, size_t) = Next("sendfile");
  if (DeviceFd(out)) Count();
  return real(out, in, offset, count);
}

ssize_t sendfile64(int out, int in, off64_t* offset, size_t count) {
  ssize_t (*real)(int, int, off64_t*, size_t) = Next("sendfile64");
  if (DeviceFd(out)) Count();
  return real(out, in, offset, count);
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t count, unsigned flags) {
  ssize_t (*real)(int, off64_t*, int, off64_t*, size_t, unsigned) = Next("copy_file_range");
  if (DeviceFd(out)) Count();
  return real(in, inOffset, out, outOffset, count, flags);
}

int rename(const char* from, const char* to) {
  int (*real)(const char*, const char*) = Next("rename");
  if (InDevice(from) || InDevice(to)) Count();
  return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  int (*real)(int, const char*, int, const char*) = Next("renameat");
  if (InDeviceAt(fromDir, from) || InDeviceAt(toDir, to)) Count();
  return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  int (*real)(int, const char*, int, const char*, unsigned) = Next("renameat2");
  if (InDeviceAt(fromDir, from) || InDeviceAt(toDir, to)) Count();
  return real(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
  int (*real)(const char*) = Next("unlink");
  if (InDevice(path)) Count();
  return real(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
  int (*real)(int, const char*, int) = Next("unlinkat");
  if (InDeviceAt(dirfd, path)) Count();
  return real(dirfd, path, flags);
}

int remove(const char* path) {
  int (*real)(const char*) = Next("remove");
  if (InDevice(path)) Count();
  return real(path);
}

int mkdir(const char* path, mode_t mode) {
  int (*real)(const char*, mode_t) = Next("mkdir");
  if (InDevice(path)) Count();
  return real(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
  int (*real)(int, const char*, mode_t) = Next("mkdirat");
  if (InDeviceAt(dirfd, path)) Count();
  return real(dirfd, path, mode);
}

int link(const char* from, const char* to) {
  int (*real)(const char*, const char*) = Next("link");
  if (InDevice(to)) Count();
  return real(from, to);
}

int symlink(const char* target, const char* path) {
  int (*real)(const char*, const char*) = Next("symlink");
  if (InDevice(path)) Count();
  return real(target, path);
}
