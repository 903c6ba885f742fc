// The program's message service: shows string `id` of the language library,
// formatted with the printf-style arguments that follow, in the framework's
// message box with the platform's flags (0 means an exclamation icon and one
// OK button), and returns the button pressed.
//
// Only the program's build of the model defines and calls it: the plug-in's
// build never refers to it, and the model's tests link a recorder of their
// own in its place. The texts come from the framework's resource handle,
// which start-up points at the language library. Arguments the model
// passes: 131 two ints; 135 path (const WCHAR*); 140 path and an int; 141
// path.
#pragma once

int ShowMessage(int id, unsigned flags, ...);

// The same for a message whose text carries a reading that keeps changing
// (the clock's seconds): cause names the check that failed, and a message
// met while painting is remembered by its number and cause rather than by
// its text, so it is shown once however often the paint meets it.
int ShowCausedMessage(int id, int cause, unsigned flags, ...);

// Messages met while painting. A message box opened in the middle of a paint
// would repaint the window under it and re-enter the paint (and a clock out
// of range would then open a box at every repaint, for ever). While a
// ScopedMessageDeferral lives, ShowMessage only queues its text; the painter
// calls ShowDeferredMessages once the paint has ended, and each message is
// shown once for the whole run (told apart by number and cause, so a clock
// reading that moves on does not make it a new one).
class ScopedMessageDeferral {
 public:
  ScopedMessageDeferral();
  ~ScopedMessageDeferral();
  ScopedMessageDeferral(const ScopedMessageDeferral&) = delete;
  ScopedMessageDeferral& operator=(const ScopedMessageDeferral&) = delete;
};

// Shows the queued texts (outside any deferral) and forgets them.
void ShowDeferredMessages();
bool HasDeferredMessages();
