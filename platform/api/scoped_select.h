// ScopedSelectObject: selects a pen, brush or font into a device context and
// selects the one it replaced back when the scope ends, however it ends.
//
//   ScopedSelectObject font(dc, boldFont);
//   DrawText(dc, ...);
//   // the DC's previous font is back here
//
// Selecting null selects nothing and restores nothing, so an optional font
// needs no test at the call. The object must outlive the selection: declare
// the scope after the object it selects. Other objects selected into the DC
// inside the scope are undone by it too, for the slot it selected. Header
// only, over SelectObject, so programs (with or without the class library)
// and the platform's own controls use the same one.
#pragma once

#include "platform/api/gdi.h"

class ScopedSelectObject {
 public:
  ScopedSelectObject(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(object != nullptr ? ::SelectObject(dc, object) : nullptr) {}
  ~ScopedSelectObject() {
    if (previous_ != nullptr) ::SelectObject(dc_, previous_);
  }
  ScopedSelectObject(const ScopedSelectObject&) = delete;
  ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

  // What was selected before (null when nothing was selected here).
  HGDIOBJ Previous() const { return previous_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};
