// The window front end: the device's screen in an SDL2 window.
//
// Supports: the screen zoomed by an integer scale (nearest pixel); resizing
// the window to another zoom (the screen takes the largest whole zoom that
// fits, centred; Ctrl+plus, Ctrl+minus and Ctrl+0 size the window to the
// next, previous and starting zoom); the mouse as the stylus (down, moves
// while pressed, up; in screen pixels; the click that activates the window
// is a tap too); keys as the device's hardware keys
// (F1 left soft key, F2 right soft key, Enter the action key, arrows, Tab,
// Escape, Backspace, Delete, Home, End); text input as characters (WM_CHAR,
// any script); F12 saves a screenshot into the user's pictures folder; the
// title names the active program ("Pelda - Pocket PC"); the window's class
// names the program it was started for and its icon is the calendar's; a
// second start on the same device folder raises it; frames are presented
// through SDL's software renderer; the device clock in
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
  // Opens the window, of the class windowClass (see WindowClassFor). Null
  // with a reason when there is no display or SDL fails.
  static std::unique_ptr<SdlFrontEnd> Open(int screenWidth, int screenHeight, int scale,
                                           const std::string& windowClass, std::string& error);

  // Runs before each wait; true when it made work (the wait is skipped).
  void SetIdleHook(std::function<bool()> onIdle);
  // The title of the active program, asked before each wait; the window's
  // title follows it.
  void SetTitleSource(std::function<std::u16string()> activeTitle);

  // Requests of a second start (device_channel.h): WakeForRequest, safe on
  // any thread, makes the window's wait call onRequest on the device's
  // thread.
  void SetRequestHandler(std::function<void()> onRequest);
  void WakeForRequest();
  // Brings the window to the front (restored when minimized).
  void Raise();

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

// Shows a message box on the desktop, without a device window; false when
// there is no display to show it on.
bool ShowDesktopMessage(const std::string& title, const std::string& text);

// The plain message shown when no display can be opened.
constexpr const char* kNoDisplayMessage =
    "No display found (DISPLAY/WAYLAND_DISPLAY unset). Run headless instead: pocketpc --headless --script FILE";

}  // namespace device
