// The channel between a second start and the device already running on the
// same device folder: instead of only refusing the locked folder, a second
// `pocketpc` asks the running one to come to the front and show the program
// it was started for ("--run", or the home screen without it).
//
// The channel is a Unix stream socket in the abstract namespace (nothing is
// written into the device folder, nothing is left behind by a crash), named
// after the user and the folder's canonical path. Both ends check the other
// belongs to the same user (SO_PEERCRED): another user may neither ask nor
// answer. A request is one line, "show" or "run PATH"; the answer one line,
// "ok" or "error TEXT".
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace device {

class DeviceChannel {
 public:
  // Listens for requests on deviceFolder's channel; null with a reason when
  // the name is taken or the socket cannot be made.
  static std::unique_ptr<DeviceChannel> Listen(const std::string& deviceFolder, std::string& error);
  ~DeviceChannel();
  DeviceChannel(const DeviceChannel&) = delete;
  DeviceChannel& operator=(const DeviceChannel&) = delete;

  // Starts waiting for requests on a thread of its own; wake is called on
  // that thread after each request arrived, and must only make the device's
  // thread call Serve.
  void Start(std::function<void()> wake);

  // On the device's thread: answers every waiting request with what handler
  // returns for its program path (empty: "show"): an empty text is success,
  // anything else the reason it failed.
  void Serve(const std::function<std::string(const std::string& runPath)>& handler);

 private:
  struct Pending {
    int fd = -1;
    std::string runPath;
  };
  explicit DeviceChannel(int listenFd, int stopFd);
  void Accept();
  bool ReadRequest(int fd, Pending& out);

  int m_listenFd = -1;
  int m_stopFd = -1;   // an eventfd: written to end the thread
  std::function<void()> m_wake;
  std::thread m_thread;
  std::mutex m_mutex;
  std::vector<Pending> m_pending;
};

// Asks the device running on deviceFolder to come to the front and show
// runPath (empty: its home screen), waiting a few seconds for the answer.
// False with a reason when no device answers or it could not do it.
bool AskRunningDevice(const std::string& deviceFolder, const std::string& runPath, std::string& error);

}  // namespace device
