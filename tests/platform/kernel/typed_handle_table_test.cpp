// The table behind every handle: a handle names one live object of one type.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/api/kernel.h"
#include "platform/kernel/typed_handle_table.h"

namespace {

using kernel::HandleType;

// Lets a test watch an object's lifetime: the destructor appends value to the destroyed list, so
// destruction and its order can be checked from outside the table.
struct Thing {
  int value = 0;
  // Null means no record is kept. A list given here must outlive the Thing, as the destructor
  // still writes to it.
  std::vector<int>* destroyed = nullptr;
  ~Thing() {
    if (destroyed != nullptr) destroyed->push_back(value);
  }
};
using Table = kernel::TypedHandleTable<Thing, HANDLE>;

std::unique_ptr<Thing> Make(int value, std::vector<int>* destroyed = nullptr) {
  auto thing = std::make_unique<Thing>();
  thing->value = value;
  thing->destroyed = destroyed;
  return thing;
}

TEST(TypedHandleTable, HandlesAreNeverNullSmallOrReservedValues) {
  Table table;
  for (HandleType type : {HandleType::File, HandleType::Window, HandleType::Icon}) {
    // Add takes over the object, and the handle is all the test keeps.
    HANDLE h = table.Add(Make(1), type);
    auto value = reinterpret_cast<std::uintptr_t>(h);
    EXPECT_GE(value, 0x10000u) << "clear of the system-colour brushes";
    EXPECT_LT(value, 0x80000000u) << "clear of the predefined registry keys";
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    // TypeOf is called without a table, so the type has to be readable from the handle value
    // alone.
    EXPECT_EQ(Table::TypeOf(h), type);
  }
}

TEST(TypedHandleTable, FindsOnlyLiveHandlesOfTheirOwnType) {
  Table table;
  // The values are 1 and 2 because the cases below use 0 for "nothing found".
  HANDLE file = table.Add(Make(1), HandleType::File);
  HANDLE event = table.Add(Make(2), HandleType::Event);
  ASSERT_NE(file, event);
  // A handle of another type, made with the slot and generation of a live one.
  auto retyped = reinterpret_cast<HANDLE>(
      (reinterpret_cast<std::uintptr_t>(file) & ~(std::uintptr_t{0xF} << 16)) |
      (static_cast<std::uintptr_t>(HandleType::Event) << 16));
  struct Case {
    const char* what;
    HANDLE handle;
    HandleType type;
    int found;   // the object's value; 0: nothing
  } cases[] = {
      {"file as file", file, HandleType::File, 1},
      {"event as event", event, HandleType::Event, 2},
      {"file as event", file, HandleType::Event, 0},
      {"event as file", event, HandleType::File, 0},
      {"file's slot with the event type", retyped, HandleType::Event, 0},
      {"null", nullptr, HandleType::File, 0},
      {"a slot never used", reinterpret_cast<HANDLE>(0x110009), HandleType::File, 0},
      {"INVALID_HANDLE_VALUE", INVALID_HANDLE_VALUE, HandleType::File, 0},
  };
  for (const Case& c : cases) {
    Thing* thing = table.Find(c.handle, c.type);
    EXPECT_EQ(thing != nullptr ? thing->value : 0, c.found) << c.what;
  }
}

TEST(TypedHandleTable, RemovedHandleStaysStaleAndItsSlotWaitsBeforeReuse) {
  Table table;
  std::vector<int> destroyed;
  HANDLE first = table.Add(Make(1, &destroyed), HandleType::File);
  // Remove hands the object back instead of destroying it, so the handle can be seen to be dead
  // while its object is still alive.
  std::unique_ptr<Thing> out = table.Remove(first);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(table.Find(first), nullptr) << "gone before its object is destroyed";
  out.reset();
  EXPECT_EQ(destroyed, std::vector<int>{1});
  // A second Remove of the same handle finds nothing and returns null.
  EXPECT_EQ(table.Remove(first), nullptr);
  // A program making and deleting one object over and over: the freed slot
  // comes back only after the reuse delay of others were freed.
  for (std::size_t i = 0; i < Table::kReuseDelay; ++i) {
    // In round i the first slot has been followed by i other freed slots, fewer than the delay, so
    // Add must still pick another one.
    HANDLE other = table.Add(Make(2), HandleType::File);
    ASSERT_NE(Table::SlotNumber(other), Table::SlotNumber(first)) << i;
    table.Remove(other);
  }
  // Now exactly kReuseDelay others were freed after the first slot, so it is next in turn. Slot
  // and type are the same again; only the generation makes the new handle differ from the stale
  // one.
  HANDLE second = table.Add(Make(3), HandleType::File);
  EXPECT_EQ(Table::SlotNumber(second), Table::SlotNumber(first));
  EXPECT_NE(second, first);
  EXPECT_EQ(table.Find(first), nullptr);
  EXPECT_EQ(table.Find(second)->value, 3);
}

TEST(TypedHandleTable, AHandleValueComesBackOnlyAfterEveryGenerationOfItsSlot) {
  Table table;
  HANDLE first = table.Add(Make(1), HandleType::Menu);
  table.Remove(first);
  int reuses = 0;
  bool back = false;
  // The bound only ends the test as a failure should the value never return.
  for (int i = 0; i < 3'000'000 && !back; ++i) {
    HANDLE h = table.Add(Make(i), HandleType::Menu);
    // Checked on each handle because the range has to hold for every generation, also around the
    // wrap.
    ASSERT_GE(reinterpret_cast<std::uintptr_t>(h), 0x10000u);
    ASSERT_LT(reinterpret_cast<std::uintptr_t>(h), 0x80000000u);
    if (Table::SlotNumber(h) == Table::SlotNumber(first)) {
      ++reuses;
      back = h == first;
    }
    table.Remove(h);
  }
  EXPECT_TRUE(back);
  // With 2047 generations in the cycle, 2046 reuses give the other values and the 2047th brings
  // back the one that the first handle had.
  EXPECT_EQ(reuses, 2047) << "generations wrap from 2047 back to 1, never 0";
}

TEST(TypedHandleTable, VisitsLiveObjectsInSlotOrderAndStopsWhenAsked) {
  Table table;
  HANDLE a = table.Add(Make(1), HandleType::File);
  HANDLE b = table.Add(Make(2), HandleType::Find);
  table.Add(Make(3), HandleType::Event);
  table.Remove(b);
  std::vector<int> seen;
  // A callback without a result visits every live object; the second one below returns false,
  // which stops the visit after the first.
  table.ForEach([&](HANDLE h, Thing& t) {
    EXPECT_EQ(table.Find(h), &t);
    seen.push_back(t.value);
  });
  // The removed object, value 2, leaves a gap that the visit skips.
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));
  seen.clear();
  table.ForEach([&](HANDLE, Thing& t) {
    seen.push_back(t.value);
    return false;
  });
  EXPECT_EQ(seen, std::vector<int>{1});
  (void)a;
}

TEST(TypedHandleTable, ResetDestroysEverythingAndStartsAfresh) {
  // Declared before the table so that it is destroyed after it.
  std::vector<int> destroyed;
  Table table;
  HANDLE first = table.Add(Make(1, &destroyed), HandleType::File);
  table.Add(Make(2, &destroyed), HandleType::File);
  table.Remove(first);   // the slot's generation moves on ...
  // Drops the 1 recorded by Remove, leaving only what Reset itself destroys.
  destroyed.clear();
  table.Reset();
  EXPECT_EQ(destroyed, std::vector<int>{2});
  int live = 0;
  table.ForEach([&](HANDLE, Thing&) { ++live; });
  EXPECT_EQ(live, 0);
  // Equal handles show that Reset also restores slot order and generations, so a handle kept from
  // before a Reset can name a new object after it.
  EXPECT_EQ(table.Add(Make(3), HandleType::File), first) << "... and a reset table is as new";
}

}  // namespace
