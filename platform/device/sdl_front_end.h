// The window front end: the device's screen in an SDL2 window.
//
// Supports: the screen zoomed by an integer scale (nearest pixel); resizing
// the window to another zoom (the screen takes the largest whole zoom that
// fits, centred; Ctrl+plus, Ctrl+minus and Ctrl+0 size the window to the
// next, previous and starting zoom); the mouse as the stylus (down, moves
// while pressed, up; in screen pixels); keys as the device's hardware keys
// (F1 left soft key, F2 right soft key, Enter the action key, arrows, Tab,
// Escape, Backspace, Delete, Home, End); text input as characters (WM_CHAR,
// any script); F12 saves a screenshot into the user's pictures folder; the
// title names the active program ("Pelda - Pocket PC"); the device clock in
// real time, waking for timers; closing the window shuts the device down
// (every message loop ends, the programs exit as on the device).
// Does not support: a second mouse button, key repeat rates of its own (the
// host's repeats arrive as repeated key downs), a menu of its own.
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
  // The title of the active program, asked before each wait; the window's
  // title follows it.
  void SetTitleSource(std::function<std::u16string()> activeTitle);

  void WaitForInput(std::int64_t msUntilNextTimer) override;
  void Present(const gdi::Framebuffer& screen) override;

  // All the window's state, in one place (sdl_front_end.cpp).
  struct State;

 private:
  explicit SdlFrontEnd(std::unique_ptr<State> state);
  std::unique_ptr<State> m_state;
};

// The window's title while a program titled programTitle is active.
std::string WindowTitle(const std::u16string& programTitle);

// The plain message shown when no display can be opened.
constexpr const char* kNoDisplayMessage =
    "No display found (DISPLAY/WAYLAND_DISPLAY unset). Run headless instead: pocketpc --headless --script FILE";

}  // namespace device
