/*
 * Tracks live tables by raw pointer: constructors add, destructors remove, so a reset never calls
 * Clear on a destroyed table.
 */
#include "platform/controls/window_state.h"

#include <algorithm>
#include <vector>

#include "platform/controls/control_classes.h"

namespace controls {
namespace {

// Built on first use, whatever the static initialisation order.
std::vector<EnrolledTable*>& Tables() {
  static std::vector<EnrolledTable*> tables;
  return tables;
}

}  // namespace

EnrolledTable::EnrolledTable() { Tables().push_back(this); }

EnrolledTable::~EnrolledTable() {
  auto& tables = Tables();
  tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

void ResetForTests() {
  for (EnrolledTable* table : Tables()) table->Clear();
}

}  // namespace controls
