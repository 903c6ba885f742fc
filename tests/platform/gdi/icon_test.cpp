// Icons: scaling when made, alpha blending when drawn.
#include <gtest/gtest.h>

#include "gdi_test_support.h"
#include "platform/api/resources.h"
#include "platform/gdi/services.h"

namespace {

using gdi_test::Canvas;

// Builds icons from 32-bit ARGB pixels and reads back what drawing them leaves on a white canvas.
// The shared 2x2 image holds its pixels row by row, so the half-transparent blue is the left pixel
// of the second row. One test averages pixels while shrinking, and the last uses dead or foreign
// handles and malformed images.
res::IconImage TwoByTwo() {
  // opaque red, transparent, half-transparent blue, opaque black
  return res::IconImage{2, 2, {0xFFFF0000u, 0x0000FF00u, 0x800000FFu, 0xFF000000u}};
}

TEST(GdiIcons, DrawIconExBlendsByAlpha) {
  Canvas canvas(8, 8);
  // A size of 0 by 0 keeps the image's own 2x2 size, as the ink bounds below confirm.
  HICON icon = gdi::CreateIconFromImage(TwoByTwo(), 0, 0);
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(DrawIconEx(canvas.dc(), 3, 4, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(canvas.At(3, 4), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(4, 4), RGB(255, 255, 255)) << "alpha 0 leaves the screen";
  // Alpha 0x80 is 128 of 255, so white contributes 255 * 127 / 255 = 127 to red and green, while
  // blue is full in both colours. The tolerance of 1 allows for rounding.
  COLORREF half = canvas.At(3, 5);
  EXPECT_EQ(GetBValue(half), 255);
  EXPECT_NEAR(GetRValue(half), 127, 1);
  EXPECT_NEAR(GetGValue(half), 127, 1);
  EXPECT_EQ(canvas.At(4, 5), RGB(0, 0, 0));
  EXPECT_TRUE(gdi_test::SameRect(canvas.InkBounds(), RECT{3, 4, 5, 6}));
  EXPECT_TRUE(DestroyIcon(icon));
}

TEST(GdiIcons, DrawnAtTheAskedSize) {
  Canvas canvas(8, 8);
  HICON icon = gdi::CreateIconFromImage(TwoByTwo(), 0, 0);
  // At twice the size each source pixel covers a 2x2 block, so (1, 1) is still red and (3, 0)
  // belongs to the transparent pixel.
  ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, 4, 4, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(3, 3), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(3, 0), RGB(255, 255, 255));
  EXPECT_TRUE(gdi_test::SameRect(canvas.InkBounds(), RECT{0, 0, 4, 4}));
  DestroyIcon(icon);
}

TEST(GdiIcons, ShrinkingAveragesWithoutBleedingTransparentColour) {
  // 4x4: the left half opaque white, the right half transparent "green".
  res::IconImage image{4, 4, std::vector<std::uint32_t>(16)};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) image.argb[static_cast<size_t>(y * 4 + x)] = x < 2 ? 0xFFFFFFFFu : 0x0000FF00u;
  }
  // The scaling to 1x1 happens here, and IconSize reports the new size.
  HICON icon = gdi::CreateIconFromImage(image, 1, 1);
  int w = 0;
  int h = 0;
  ASSERT_TRUE(gdi::IconSize(icon, &w, &h));
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
  Canvas canvas(2, 2);
  RECT all{0, 0, 2, 2};
  // A black ground makes the result easy to tell: half-covered white gives about 128 in each
  // channel. Averaging colours without weighting them by alpha would count the hidden green and
  // push green above red.
  FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DrawIcon(canvas.dc(), 0, 0, icon);
  COLORREF c = canvas.At(0, 0);
  EXPECT_NEAR(GetRValue(c), 128, 1) << "half covered by white";
  EXPECT_EQ(GetRValue(c), GetGValue(c)) << "no green from the transparent half";
  DestroyIcon(icon);
}

TEST(GdiIcons, DestroyedOrBadIconsFail) {
  Canvas canvas(4, 4);
  HICON icon = gdi::CreateIconFromImage(TwoByTwo(), 0, 0);
  ASSERT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_FALSE(gdi::IconSize(icon, nullptr, nullptr));
  EXPECT_EQ(canvas.CountNonWhite(), 0);
  res::IconImage broken{3, 3, {0xFFFFFFFFu}};   // fewer pixels than its size says
  EXPECT_EQ(gdi::CreateIconFromImage(broken, 0, 0), nullptr);
  EXPECT_EQ(gdi::CreateIconFromImage(res::IconImage{}, 16, 16), nullptr);
  HBRUSH brush = CreateSolidBrush(0);
  EXPECT_FALSE(DrawIcon(canvas.dc(), 0, 0, reinterpret_cast<HICON>(brush))) << "a brush is not an icon";
  // The refusal must also leave the brush alive, which the successful DeleteObject after it shows.
  EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(brush)));
  EXPECT_TRUE(DeleteObject(brush));
}

}  // namespace
