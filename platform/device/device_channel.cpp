/*
 * Carries one-line requests from a second start to the device already running on the same folder.
 * On the running side a listening thread accepts a connection, reads its request, queues it under
 * a mutex and calls the wake function; the device's own thread later empties the queue in Serve,
 * runs the handler and answers. The connection stays open in between, so the asking process waits
 * until the device has acted or a time-out passes. The order is Listen, Start, then Serve.
 */
#include "platform/device/device_channel.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace device {

namespace {

constexpr int kAnswerSeconds = 5;     // a second start waits this long for the answer
constexpr int kRequestSeconds = 2;    // the device waits this long for a connected request
constexpr std::size_t kMaxLine = 4096;

// The channel's abstract socket name: the user and a hash of the folder's
// canonical path (a path may be longer than a socket name).
std::string ChannelName(const std::string& deviceFolder) {
  // Both starts must arrive at the same name, so links and dot parts are resolved first;
  // weakly_canonical also takes a folder that does not exist yet. On an error the path is hashed
  // as given.
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::weakly_canonical(deviceFolder, ec);
  const std::string path = ec ? deviceFolder : folder.string();
  std::uint64_t hash = 14695981039346656037ull;   // FNV-1a, 64 bits
  for (unsigned char c : path) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  // At most 9 + 10 + 1 + 16 = 36 characters with a 32-bit user id, which fits both this buffer and
  // sun_path.
  char name[64];
  std::snprintf(name, sizeof name, "pocketpc-%u-%016llx", static_cast<unsigned>(getuid()),
                static_cast<unsigned long long>(hash));
  return name;
}

socklen_t AbstractAddress(const std::string& name, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  // A leading zero byte: the abstract namespace, no file.
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  // An abstract name has no terminating zero; the length given here decides where it ends. For a
  // 30-character name, with sun_path at offset 2, it is 2 + 1 + 30 = 33.
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

bool SameUser(int fd) {
  ucred peer = {};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

void SetTimeouts(int fd, int seconds) {
  timeval limit = {seconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // send may take only part of the text, so the loop goes on from done. MSG_NOSIGNAL turns a
    // closed peer into an error return instead of a SIGPIPE, which would end the process.
    const ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// One line without its newline; false at a time-out, an error or a line
// too long.
bool ReadLine(int fd, std::string& line) {
  line.clear();
  char c;
  // The newline must come while the line is shorter than kMaxLine, so 4095 characters is the
  // longest line accepted.
  while (line.size() < kMaxLine) {
    const ssize_t n = recv(fd, &c, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (c == '\n') return true;
    line += c;
  }
  return false;
}

}  // namespace

std::unique_ptr<DeviceChannel> DeviceChannel::Listen(const std::string& deviceFolder, std::string& error) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("cannot make the device's channel: ") + std::strerror(errno);
    return nullptr;
  }
  sockaddr_un address;
  const socklen_t length = AbstractAddress(ChannelName(deviceFolder), address);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0) {
    error = std::string("cannot open the device's channel: ") + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  const int stopFd = eventfd(0, EFD_CLOEXEC);
  if (stopFd < 0) {
    error = std::string("cannot open the device's channel: ") + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<DeviceChannel>(new DeviceChannel(fd, stopFd));
}

DeviceChannel::DeviceChannel(int listenFd, int stopFd) : m_listenFd(listenFd), m_stopFd(stopFd) {}

DeviceChannel::~DeviceChannel() {
  // The thread has to end before the descriptors close: it polls and accepts on them, and may
  // still be adding to m_pending.
  if (m_thread.joinable()) {
    const std::uint64_t one = 1;
    if (write(m_stopFd, &one, sizeof one) == static_cast<ssize_t>(sizeof one)) m_thread.join();
    else m_thread.detach();   // cannot happen with an eventfd; never join a thread that cannot be told to end
  }
  // Requests queued but not served are closed without an answer; the asking side then reports that
  // the device did not answer.
  for (const Pending& p : m_pending) close(p.fd);
  close(m_listenFd);
  close(m_stopFd);
}

void DeviceChannel::Start(std::function<void()> wake) {
  // Set before the thread exists, so the thread can read it without a lock. Start may run only
  // once: assigning over a joinable std::thread ends the program.
  m_wake = std::move(wake);
  m_thread = std::thread([this] {
    for (;;) {
      pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents != 0) return;
      if (fds[0].revents != 0) Accept();
    }
  });
}

void DeviceChannel::Accept() {
  const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  Pending request;
  request.fd = fd;
  if (!SameUser(fd) || !ReadRequest(fd, request)) {
    close(fd);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back(request);
  }
  // Called with the mutex released, since Serve takes it; the request is already in the queue by
  // then.
  m_wake();
}

bool DeviceChannel::ReadRequest(int fd, Pending& out) {
  // The send limit stays on the socket, so it also bounds the answer Serve writes later.
  SetTimeouts(fd, kRequestSeconds);
  std::string line;
  if (!ReadLine(fd, line)) return false;
  if (line == "show") {
    out.runPath.clear();
    return true;
  }
  if (line.rfind("run ", 0) == 0 && line.size() > 4) {
    out.runPath = line.substr(4);
    return true;
  }
  WriteAll(fd, "error not a request: " + line.substr(0, 80) + "\n");
  return false;
}

void DeviceChannel::Serve(const std::function<std::string(const std::string& runPath)>& handler) {
  std::vector<Pending> requests;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Swapping the queue out keeps the lock short: the handler runs unlocked while the listening
    // thread can queue more for the next Serve.
    requests.swap(m_pending);
  }
  for (const Pending& request : requests) {
    const std::string problem = handler(request.runPath);
    WriteAll(request.fd, problem.empty() ? std::string("ok\n") : "error " + problem + "\n");
    close(request.fd);
  }
}

bool AskRunningDevice(const std::string& deviceFolder, const std::string& runPath, std::string& error) {
  // A newline would end the request early and cut the path short.
  if (runPath.find('\n') != std::string::npos) {
    error = "the program's path holds a line break";
    return false;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("cannot reach the running device: ") + std::strerror(errno);
    return false;
  }
  SetTimeouts(fd, kAnswerSeconds);
  sockaddr_un address;
  const socklen_t length = AbstractAddress(ChannelName(deviceFolder), address);
  bool asked = false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    error = "the device holding the folder takes no requests (it runs headless or is another program)";
  } else if (!SameUser(fd)) {
    error = "the device's channel belongs to another user";
  } else if (!WriteAll(fd, runPath.empty() ? std::string("show\n") : "run " + runPath + "\n")) {
    error = std::string("cannot reach the running device: ") + std::strerror(errno);
  } else {
    std::string answer;
    if (!ReadLine(fd, answer)) {
      error = "the running device did not answer";
    } else if (answer == "ok") {
      asked = true;
    } else {
      error = answer.rfind("error ", 0) == 0 ? answer.substr(6) : "the running device answered '" + answer + "'";
    }
  }
  close(fd);
  return asked;
}

}  // namespace device
