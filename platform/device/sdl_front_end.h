// The window front end: the device's screen in an SDL2 window.
//
// Supports: the screen zoomed by an integer scale (nearest pixel); the mouse
// as the stylus (down, moves while pressed, up; in screen pixels); keys as
// the device's hardware keys (F1 left soft key, F2 right soft key, Enter the
// action key, arrows, Tab, Escape, Backspace, Delete, Home, End); text input
// as characters (WM_CHAR, any script); the device clock in real time, waking for timers;
// closing the window shuts the device down.
// Does not support: resizing the window, a second mouse button, key repeat
// rates of its own (the host's repeats arrive as repeated key downs).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/frontend.h"

namespace device {

class SdlFrontEnd final : public core::FrontEnd {
 public:
  ~SdlFrontEnd() override;
  // Opens the window. Null with a reason when there is no display or SDL fails.
  static std::unique_ptr<SdlFrontEnd> Open(int screenWidth, int screenHeight, int scale, std::string& error);

  // Runs before each wait; true when it made work (the wait is skipped).
  void SetIdleHook(std::function<bool()> onIdle);

  void WaitForInput(std::int64_t msUntilNextTimer) override;
  void Present(const gdi::Framebuffer& screen) override;

 private:
  struct State;
  explicit SdlFrontEnd(std::unique_ptr<State> state);
  std::unique_ptr<State> m_state;
};

// The plain message shown when no display can be opened.
constexpr const char* kNoDisplayMessage =
    "No display found (DISPLAY/WAYLAND_DISPLAY unset). Run headless instead: pocketpc --headless --script FILE";

}  // namespace device
