// CArray grows by the device's rule (shared with the cycle model).
#include <gtest/gtest.h>

#include <vector>

#include "platform/afx/array.h"
#include "platform/api/wintypes.h"

namespace {

TEST(CArrayGrowth, CapacityFollowsTheStepRule) {
  struct Case {
    int growBy;
    std::vector<int> capacityAfterEachAdd;
  } cases[] = {
      // Step 0: an eighth of the count, held within 4..1024; the first allocation is the count.
      {0, {1, 5, 5, 5, 5, 9, 9, 9, 9, 13}},
      // Step 10: the first allocation is the step; then capacity + step.
      {10, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20}},
      {20, {20}},
  };
  for (const Case& c : cases) {
    CArray<WORD, WORD> a;
    a.SetSize(0, c.growBy);
    for (size_t i = 0; i < c.capacityAfterEachAdd.size(); ++i) {
      ASSERT_EQ(a.Add(static_cast<WORD>(i + 100)), static_cast<int>(i));
      EXPECT_EQ(a.GetCapacity(), c.capacityAfterEachAdd[i]) << "step " << c.growBy << " after add " << i + 1;
    }
    for (int i = 0; i < a.GetSize(); ++i) EXPECT_EQ(a[i], i + 100);
  }
}

TEST(CArrayGrowth, SetAtGrowFillsTheGapWithZerosAndAppendCopies) {
  CArray<int, int> a;
  ASSERT_TRUE(a.SetAtGrow(3, 7));
  EXPECT_EQ(a.GetSize(), 4);
  EXPECT_EQ(a.GetAt(0), 0);
  EXPECT_EQ(a.GetAt(3), 7);
  EXPECT_FALSE(a.SetAtGrow(-1, 1));

  CArray<int, int> b;
  b.Add(1);
  b.Add(2);
  EXPECT_EQ(a.Append(b), 4);
  EXPECT_EQ(a.GetSize(), 6);
  EXPECT_EQ(a[5], 2);
  EXPECT_EQ(a.Append(a), 6) << "appending itself doubles the array";
  EXPECT_EQ(a.GetSize(), 12);
  EXPECT_EQ(a[11], 2);
}

TEST(CArrayGrowth, FreeExtraKeepsElementsAndStep) {
  CArray<int, int> a;
  a.SetSize(0, 16);
  for (int i = 0; i < 3; ++i) a.Add(i);
  ASSERT_EQ(a.GetCapacity(), 16);
  a.FreeExtra();
  EXPECT_EQ(a.GetCapacity(), 3);
  EXPECT_EQ(a.GetGrowBy(), 16);
  EXPECT_EQ(a[2], 2);
  a.Add(3);
  EXPECT_EQ(a.GetCapacity(), 19) << "the next growth uses the kept step";
}

}  // namespace
