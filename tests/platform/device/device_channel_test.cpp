// The channel a second start uses to bring the running device to the front:
// the request reaches the device's handler and its answer comes back; no
// device, or a second listener on the same folder, is told apart.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/device/device_channel.h"
#include "tests/support/temp_folder.h"

namespace {

using device::AskRunningDevice;
using device::DeviceChannel;

// A device's side: serves each request as soon as it is woken, on a thread
// of the test's, answering with answerFor(runPath).
class ServingDevice {
 public:
  ServingDevice(const std::string& folder, std::function<std::string(const std::string&)> answerFor)
      : m_answerFor(std::move(answerFor)) {
    std::string error;
    m_channel = DeviceChannel::Listen(folder, error);
    EXPECT_NE(m_channel, nullptr) << error;
    if (!m_channel) return;
    m_channel->Start([this] { m_woken = true; });
    m_server = std::thread([this] {
      while (!m_stop) {
        if (m_woken.exchange(false)) {
          m_channel->Serve([this](const std::string& runPath) {
            m_asked.push_back(runPath);
            return m_answerFor(runPath);
          });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  ~ServingDevice() { Stop(); }
  // Ends the device's thread; then m_asked may be read.
  void Stop() {
    m_stop = true;
    if (m_server.joinable()) m_server.join();
  }
  std::vector<std::string> m_asked;   // the program paths asked for, in order

 private:
  std::function<std::string(const std::string&)> m_answerFor;
  std::unique_ptr<DeviceChannel> m_channel;
  std::atomic<bool> m_woken{false};
  std::atomic<bool> m_stop{false};
  std::thread m_server;
};

TEST(DeviceChannel, RequestsReachTheRunningDeviceAndItsAnswerComesBack) {
  test_support::TempFolder folder("channel");
  std::vector<std::string> asked;
  {
    ServingDevice running(folder.Path().string(), [](const std::string& runPath) {
      return runPath == "\\Missing.exe" ? std::string("no program at \\Missing.exe") : std::string();
    });
    struct Case {
      std::string runPath;
      bool done;
      std::string error;
    } cases[] = {
        {"", true, ""},
        {"\\Program Files\\Pelda\\Pelda.exe", true, ""},
        {"\\Missing.exe", false, "no program at \\Missing.exe"},
        {"two\nlines", false, "the program's path holds a line break"},
    };
    for (const Case& c : cases) {
      std::string error;
      EXPECT_EQ(AskRunningDevice(folder.Path().string(), c.runPath, error), c.done) << c.runPath;
      EXPECT_EQ(error, c.error) << c.runPath;
    }
    running.Stop();
    asked = running.m_asked;
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"", "\\Program Files\\Pelda\\Pelda.exe", "\\Missing.exe"}));
}

TEST(DeviceChannel, OneListenerPerFolderAndNoneAfterTheDeviceEnded) {
  test_support::TempFolder folder("channel-one"), other("channel-other");
  std::string error;
  {
    auto first = DeviceChannel::Listen(folder.Path().string(), error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(DeviceChannel::Listen(folder.Path().string(), error), nullptr);
    EXPECT_NE(DeviceChannel::Listen(other.Path().string(), error), nullptr) << error;
  }
  EXPECT_FALSE(AskRunningDevice(folder.Path().string(), "", error));
  EXPECT_NE(error.find("takes no requests"), std::string::npos) << error;
  EXPECT_NE(DeviceChannel::Listen(folder.Path().string(), error), nullptr) << error;
}

}  // namespace
