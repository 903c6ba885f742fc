/*
 * Pins down how the growable array sizes its storage and what its editing calls leave behind. A
 * table checks the capacity after two successive SetSize calls; the other tests follow contents,
 * step and size through adding, shrinking, inserting, removing, copying and moving. Two rules
 * recur: elements that come into being without a value are zero, and a refused call returns false
 * with the size unchanged.
 */
#include "platform/afx/growable_array.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

using WordArray = GrowableArray<std::uint16_t>;

// One growth from empty in two calls, with the capacity expected after each.
struct GrowthCase {
  const char* what;
  int growBy;
  int startSize;     // from an empty array, SetSize(startSize, growBy)
  int newSize;       // then SetSize(newSize)
  int startCapacity;
  int newCapacity;
};

class GrowthRule : public testing::TestWithParam<GrowthCase> {};

// First storage is the larger of count and step. Growing past it adds the step, or takes the new
// count if that is larger: 10 + 10 = 20 for 11 elements, but 35 for 35. A step of 0 is computed as
// an eighth of the old count, held within 4..1024, so 100 elements give 12 and a capacity of 112.
TEST_P(GrowthRule, CapacityFollowsTheClassLibrary) {
  const GrowthCase& c = GetParam();
  WordArray a;
  ASSERT_TRUE(a.SetSize(c.startSize, c.growBy));
  EXPECT_EQ(a.GetCapacity(), c.startCapacity);
  // Called without a step, so the one set above must still be in force.
  ASSERT_TRUE(a.SetSize(c.newSize));
  EXPECT_EQ(a.GetSize(), c.newSize);
  EXPECT_EQ(a.GetCapacity(), c.newCapacity);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrowthRule,
    testing::Values(
        GrowthCase{"first storage takes the step when larger", 10, 3, 3, 10, 10},
        GrowthCase{"first storage takes the count when larger", 10, 25, 25, 25, 25},
        GrowthCase{"step 10: one past capacity adds the step", 10, 10, 11, 10, 20},
        GrowthCase{"step 10: a jump beyond capacity + step takes the count", 10, 10, 35, 10, 35},
        GrowthCase{"step 20 as the dialog's copy", 20, 1, 21, 20, 40},
        GrowthCase{"computed step is at least 4", 0, 8, 9, 8, 12},
        GrowthCase{"computed step is an eighth of the count", 0, 100, 101, 100, 112},
        GrowthCase{"computed step is at most 1024", 0, 10000, 10001, 10000, 11024},
        GrowthCase{"shrinking keeps the capacity", 10, 30, 5, 30, 30},
        GrowthCase{"growing within capacity keeps it", 0, 16, 12, 16, 16}),
    [](const testing::TestParamInfo<GrowthCase>& info) { return "Case" + std::to_string(info.index); });

TEST(GrowableArray, AddGrowsOneStepAtATime) {
  WordArray a;
  a.SetSize(0, 10);
  // Add returns the index of the new element, which equals the size before the call.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Add(static_cast<std::uint16_t>(i)), i);
  EXPECT_EQ(a.GetCapacity(), 10);
  a.Add(10);
  EXPECT_EQ(a.GetCapacity(), 20);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(a[i], i);
}

TEST(GrowableArray, ElementsThatAppearByGrowingAreZero) {
  WordArray a;
  a.SetSize(4, 10);
  // A recognizable value, so that storage reused without clearing shows in the checks below.
  for (int i = 0; i < 4; ++i) a[i] = 0xBEEF;
  a.SetSize(2);   // shrink within the capacity
  a.SetSize(6);   // and grow back: the old values must not reappear
  EXPECT_EQ(a[0], 0xBEEF);
  EXPECT_EQ(a[1], 0xBEEF);
  for (int i = 2; i < 6; ++i) EXPECT_EQ(a[i], 0) << i;
  a.SetSize(40);   // and beyond the capacity
  for (int i = 6; i < 40; ++i) EXPECT_EQ(a[i], 0) << i;
}

TEST(GrowableArray, SetSizeZeroReleasesStorageAndKeepsTheStep) {
  WordArray a;
  a.SetSize(5, 10);
  a.RemoveAll();
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(a.GetCapacity(), 0);
  EXPECT_EQ(a.GetData(), nullptr);
  // The step outlives the storage, so the next growth again goes by tens.
  EXPECT_EQ(a.GetGrowBy(), 10);
}

TEST(GrowableArray, RefusesImpossibleSizesAndStaysAsItWas) {
  WordArray a;
  a.SetSize(3, 10);
  a[2] = 7;
  EXPECT_FALSE(a.SetSize(-1));
  EXPECT_EQ(a.GetSize(), 3);
  EXPECT_EQ(a[2], 7);
}

TEST(GrowableArray, InsertAtShiftsAndPastTheEndLeavesZeros) {
  WordArray a;
  a.Add(1);
  a.Add(3);
  EXPECT_TRUE(a.InsertAt(1, 2));
  EXPECT_TRUE(a.InsertAt(0, 0));
  ASSERT_EQ(a.GetSize(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], i);

  // The size becomes index + count, 6 + 2 = 8, and not old size + count.
  EXPECT_TRUE(a.InsertAt(6, 9, 2));   // gap at 4 and 5
  ASSERT_EQ(a.GetSize(), 8);
  EXPECT_EQ(a[4], 0);
  EXPECT_EQ(a[5], 0);
  EXPECT_EQ(a[6], 9);
  EXPECT_EQ(a[7], 9);
  EXPECT_FALSE(a.InsertAt(-1, 5));
}

TEST(GrowableArray, RemoveAtTakesOutARangeAndRefusesOneOutside) {
  WordArray a;
  for (int i = 0; i < 6; ++i) a.Add(static_cast<std::uint16_t>(i));
  EXPECT_TRUE(a.RemoveAt(1, 2));
  ASSERT_EQ(a.GetSize(), 4);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a[1], 3);
  EXPECT_EQ(a[3], 5);

  struct Bad {
    int index, count;
  };
  // With four elements, {3, 2} runs one past the end, and {5, 0} is refused for its index although
  // it would remove nothing.
  for (Bad bad : {Bad{-1, 1}, Bad{4, 1}, Bad{3, 2}, Bad{0, -1}, Bad{5, 0}}) {
    EXPECT_FALSE(a.RemoveAt(bad.index, bad.count)) << bad.index << "," << bad.count;
    EXPECT_EQ(a.GetSize(), 4);
  }
}

TEST(GrowableArray, CopyTakesTheElementsButKeepsItsOwnStep) {
  WordArray history;
  history.SetSize(0, 10);
  for (int i = 0; i < 12; ++i) history.Add(static_cast<std::uint16_t>(100 + i));
  WordArray dialogCopy;
  dialogCopy.SetSize(0, 20);
  ASSERT_TRUE(dialogCopy.Copy(history));
  EXPECT_EQ(dialogCopy.GetGrowBy(), 20);
  // Twelve elements are fewer than the target's step of 20, so its first storage takes the step.
  EXPECT_EQ(dialogCopy.GetCapacity(), 20);
  ASSERT_EQ(dialogCopy.GetSize(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(dialogCopy[i], 100 + i);

  dialogCopy[0] = 1;   // copies are independent
  EXPECT_EQ(history[0], 100);
  // Copying onto itself must not release the elements before they are read.
  EXPECT_TRUE(history.Copy(history));
  EXPECT_EQ(history.GetSize(), 12);
}

TEST(GrowableArray, MovedFromArrayIsEmpty) {
  WordArray a;
  a.Add(5);
  WordArray b(std::move(a));
  EXPECT_EQ(b.GetSize(), 1);
  EXPECT_EQ(a.GetSize(), 0);   // NOLINT(bugprone-use-after-move): a moved-from array is empty by design
  a = std::move(b);
  EXPECT_EQ(a[0], 5);
}

}  // namespace
