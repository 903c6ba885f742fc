// A command run through the shell, as a user types it, with what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test_support {

struct ShellOutcome {
  int status = -1;      // the exit status; -1 when it did not exit
  std::string output;   // stdout and stderr together
};

// s in single quotes, for a shell command line.
inline std::string ShellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline ShellOutcome RunShell(const std::string& command) {
  ShellOutcome outcome;
  // Grouped, so that a redirection of the command's own stderr still wins.
  FILE* pipe = popen(("{ " + command + "\n} 2>&1").c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.output.append(buffer, n);
  const int raw = pclose(pipe);
  if (WIFEXITED(raw)) outcome.status = WEXITSTATUS(raw);
  return outcome;
}

}  // namespace test_support
