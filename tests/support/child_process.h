// Runs part of a test in a child process, so a call that would hang or crash
// the device ends only the child: a hang is cut off by an alarm and shows as
// a failed status instead of a test run that never ends.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace test_support {

// The body's result as the child's exit status, or 128 + the signal that
// ended the child (SIGALRM after `seconds` when the body did not return).
inline int RunInChild(const std::function<int()>& body, unsigned seconds = 20) {
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    alarm(seconds);
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support
