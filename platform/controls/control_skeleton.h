// The window procedure every control shares: the control keeps only its
// behaviour.
//
// A control is a record (its state, one per window) and a behaviour: a
// struct of static functions naming the record type and handling the
// messages. ControlSkeleton<Behaviour> is the control's window procedure:
//
//   WM_CREATE      makes the record, then calls Created(hwnd, record, create)
//                  if the behaviour has it; answers 0
//   WM_DESTROY     calls Destroying(hwnd, record) if the behaviour has it
//                  (timers, capture, owned windows), then drops the record;
//                  answers 0
//   WM_PAINT       Paint(hwnd, record); answers 0
//   WM_ERASEBKGND  answers 1: every control's paint covers its client area
//   anything else  Message(hwnd, record, message, wParam, lParam), whose
//                  default is DefWindowProc
//
// A message that comes before WM_CREATE or after WM_DESTROY (no record) goes
// to DefWindowProc. The record is held for the whole call, so a parent that
// destroys the control from inside a notification cannot pull it out from
// under the code that sent it (see window_state.h).
//
// A behaviour that has Created or Destroying must take the arguments above:
// the hooks are found by name, so a wrong signature fails to compile rather
// than being skipped.
//
// Why a struct of static functions and not a base class with virtual
// members: the controls are written as free functions over their record, a
// record stays a plain value, and the skeleton is picked at compile time,
// one table of records per control class.
//
// The dialog class and the message box do not run on it: a dialog
// procedure is attached after its window is made, so it never sees
// WM_CREATE (the message box makes its record when it has made the box),
// and the dialog class hands every message on to DefDlgProc.
#pragma once

#include <memory>

#include "platform/api/user.h"
#include "platform/controls/window_state.h"

namespace controls {

template <class Behaviour>
class ControlSkeleton {
 public:
  using Record = typename Behaviour::Record;

  static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
      std::shared_ptr<Record> made = Records().Create(hwnd);
      if constexpr (requires { &Behaviour::Created; })
        Behaviour::Created(hwnd, *made, reinterpret_cast<const CREATESTRUCT*>(lParam));
      return 0;
    }
    std::shared_ptr<Record> record = Records().Find(hwnd);
    if (!record) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
      case WM_DESTROY:
        if constexpr (requires { &Behaviour::Destroying; }) Behaviour::Destroying(hwnd, *record);
        Records().Erase(hwnd);
        return 0;
      case WM_PAINT:
        Behaviour::Paint(hwnd, *record);
        return 0;
      case WM_ERASEBKGND:
        return 1;
      default:
        return Behaviour::Message(hwnd, *record, message, wParam, lParam);
    }
  }

  // The record of a live window of this class (nullptr for any other).
  static std::shared_ptr<Record> Find(HWND hwnd) { return Records().Find(hwnd); }

 private:
  static WindowStateTable<Record>& Records() {
    static WindowStateTable<Record> table;
    return table;
  }
};

}  // namespace controls
