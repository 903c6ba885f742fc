// The contract between the window system and the device's front ends (the
// SDL window and the headless script runner, platform/device).
//
// The window system owns the screen framebuffer and the one message queue.
// When a message loop finds nothing to do (no posted message, no input, no
// window to paint, no timer due) it calls FrontEnd::WaitForInput, which
// either delivers input through the Inject functions, advances the clock, or
// asks the device to shut down. The front end shows the framebuffer in
// Present.
#pragma once

#include <cstdint>

#include "platform/api/wintypes.h"
#include "platform/gdi/surface.h"

namespace core {

enum class StylusAction { Down, Move, Up };

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Called when the device is idle. msUntilNextTimer is the device time until
  // the next timer falls due (-1: none). Returns after it injected input,
  // advanced the clock or requested shutdown.
  virtual void WaitForInput(std::int64_t msUntilNextTimer) = 0;
  // The screen changed; the front end shows it (the SDL window) or ignores it.
  virtual void Present(const gdi::Framebuffer& screen) = 0;
};

void SetFrontEnd(FrontEnd* frontEnd);

// The screen, sized by the device settings at boot.
gdi::Framebuffer& ScreenFramebuffer();

// Input from the front end, in screen pixels and virtual-key codes.
void InjectStylus(StylusAction action, int x, int y);
void InjectKey(UINT virtualKey, bool down);

// True when no posted message, no input, no paint and no due timer is waiting.
bool IsIdle();
// Dispatches messages until the device is idle (paints included). Used by the
// script runner between lines and by tests. Returns false if the device asked
// to shut down while running.
bool RunUntilIdle();

// Ends every message loop: GetMessage returns FALSE in every loop from now on.
void RequestShutdown();
bool ShutdownRequested();

}  // namespace core
