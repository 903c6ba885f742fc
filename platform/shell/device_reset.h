// Resetting the device's in-memory state between test cases, in one place.
//
// Each layer keeps its state in its own tables and offers its own reset
// (kernel::ResetForTests, gdi::ResetForTests, core::ResetForTests,
// controls::ResetForTests, shell::ResetForTests); platform::ResetForTests
// runs them all, top layer first, so no layer keeps a record of something a
// lower layer has dropped. Tests of the whole device call only it; tests of
// one layer, linked without the layers above, call that layer's reset.
// The device settings (device::CurrentSettings) are the caller's: set them
// before the reset, which sizes the screen from them.
#pragma once

namespace shell {

// Forgets the menu bars and the Today screen.
void ResetForTests();

}  // namespace shell

namespace platform {

// Drops the state of every layer: the shell's bars and Today screen, the
// controls' records, every window, timer, queued message, menu and process,
// every device context and every drawing object a program made, then the
// kernel's handles, registry, clock, modules and process stack. System window
// classes stay registered; the stock objects and the system's own brushes
// keep their handles.
void ResetForTests();

}  // namespace platform
