// LocalAlloc / LocalFree: zeroed blocks, and frees of things that are not blocks.
#include <gtest/gtest.h>

#include "platform/api/kernel.h"

namespace {

// Checks that local blocks are zeroed on request, know their size, and that LocalFree returns null
// on success and the unchanged pointer on failure.
TEST(LocalMemory, ZeroInitAndFree) {
  auto* block = static_cast<BYTE*>(LocalAlloc(LPTR, 64));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(block[i], 0);
  EXPECT_EQ(LocalSize(block), 64u);
  EXPECT_EQ(LocalFree(block), nullptr);
  // A request for zero bytes still gives a real block that has to be freed.
  HLOCAL empty = LocalAlloc(LMEM_FIXED, 0);
  EXPECT_NE(empty, nullptr);
  EXPECT_EQ(LocalFree(empty), nullptr);
}

TEST(LocalMemory, FreeingTwiceOrAForeignPointerFailsSafely) {
  HLOCAL block = LocalAlloc(LMEM_FIXED, 8);
  ASSERT_EQ(LocalFree(block), nullptr);
  EXPECT_EQ(LocalFree(block), block);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  int onStack = 0;
  EXPECT_EQ(LocalFree(&onStack), &onStack);
  // Freeing null is a successful no-op.
  EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(LocalMemory, AnImpossibleSizeFails) {
  EXPECT_EQ(LocalAlloc(LMEM_FIXED, SIZE_MAX / 2), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

}  // namespace
