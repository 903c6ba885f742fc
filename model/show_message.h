// The program's message service: shows string `id` of the language library,
// formatted with the printf-style arguments that follow, in a message box
// with the platform's flags (0 means an exclamation icon and one OK button),
// and returns the button pressed.
//
// The program defines it (app/); the cycle model calls it only in the
// program's build. The plug-in's build of the model never refers to it.
// Arguments the model passes: 131 two ints; 135 path (const WCHAR*);
// 140 path and an int; 141 path.
#pragma once

int ShowMessage(int id, unsigned flags, ...);

// The same for a message whose text carries a reading that keeps changing
// (the clock's seconds): cause names the check that failed, and a message
// met while painting is remembered by its number and cause rather than by
// its text, so it is shown once however often the paint meets it.
int ShowCausedMessage(int id, int cause, unsigned flags, ...);
