// Messages met while painting. A message box opened in the middle of a paint
// would repaint the window under it and re-enter the paint (and a clock out
// of range would then open a box at every repaint, for ever). While a
// ScopedMessageDeferral lives, ShowMessage only queues its text; the painter
// calls ShowDeferredMessages once the paint has ended, and each message is
// shown once for the whole run (told apart by number and cause, so a clock
// reading that moves on does not make it a new one).
#pragma once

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
