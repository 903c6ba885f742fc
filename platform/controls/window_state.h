// The per-window records of the controls layer.
//
// Each control class keeps its records in one table keyed by window handle:
// the record is made at WM_CREATE and dropped at WM_DESTROY. A window
// procedure holds a shared_ptr to its record for the whole call, so a parent
// that destroys the control from inside a notification (a dialog closing on
// BN_CLICKED) cannot pull the record out from under the code that sent it.
//
// Every table enrols itself, so controls::ResetForTests empties them all
// (the window system's reset drops windows without WM_DESTROY, and a later
// window may get a dropped window's handle).
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/api/wintypes.h"

namespace controls {

class EnrolledTable {
 public:
  EnrolledTable();
  virtual ~EnrolledTable();
  EnrolledTable(const EnrolledTable&) = delete;
  EnrolledTable& operator=(const EnrolledTable&) = delete;
  virtual void Clear() = 0;
};

template <class Record>
class WindowStateTable : public EnrolledTable {
 public:
  std::shared_ptr<Record> Find(HWND hwnd) const {
    auto it = records_.find(hwnd);
    return it == records_.end() ? nullptr : it->second;
  }
  std::shared_ptr<Record> Create(HWND hwnd) {
    auto record = std::make_shared<Record>();
    records_[hwnd] = record;
    return record;
  }
  void Erase(HWND hwnd) { records_.erase(hwnd); }
  void Clear() override { records_.clear(); }

 private:
  std::unordered_map<HWND, std::shared_ptr<Record>> records_;
};

}  // namespace controls
