/* Preloaded into pocketpc or pelda-dates by the tests of hostile files: every
 * read of a file whose name ends in PELDA_READ_ERROR_NAME fails with EIO, as
 * a failing disk would, while the file opens and measures as usual. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int Failing(int fd) {
  const char* name = getenv("PELDA_READ_ERROR_NAME");
  if (name == NULL || name[0] == 0) return 0;
  char link[64];
  char target[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return 0;
  target[n] = 0;
  size_t length = strlen(name);
  return (size_t)n >= length && strcmp(target + n - length, name) == 0 &&
         (n == (ssize_t)length || target[n - length - 1] == '/');
}

ssize_t read(int fd, void* buffer, size_t size) {
  static ssize_t (*real)(int, void*, size_t) = NULL;
  if (real == NULL) real = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
  if (Failing(fd)) {
    errno = EIO;
    return -1;
  }
  return real(fd, buffer, size);
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
  static ssize_t (*real)(int, void*, size_t, off_t) = NULL;
  if (real == NULL) real = (ssize_t(*)(int, void*, size_t, off_t))dlsym(RTLD_NEXT, "pread");
  if (Failing(fd)) {
    errno = EIO;
    return -1;
  }
  return real(fd, buffer, size, offset);
}
