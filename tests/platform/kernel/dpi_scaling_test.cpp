// Design lengths at 96 dpi become pixels by one rule per axis.
#include <gtest/gtest.h>

#include "platform/kernel/dpi_scaling.h"

namespace device {
namespace {

TEST(DpiScaling, NearestRoundsHalvesUpAndDownTruncates) {
  struct Case {
    int length;
    int dpi;
    int nearest;
    int down;
  } cases[] = {
      {26, 96, 26, 26},
      {13, 192, 26, 26},
      {26, 131, 35, 35},   // 35.47
      {7, 131, 10, 9},     // 9.55
      {16, 131, 22, 21},   // 21.83
      {6, 120, 8, 7},      // 7.5: a half goes up
      {12, 203, 25, 25},   // 25.375
      {26, 0, 26, 26},     // no dpi set: 96
      {0, 131, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleLength(c.length, c.dpi), c.nearest) << c.length << " at " << c.dpi;
    EXPECT_EQ(ScaleLength(c.length, c.dpi, Rounding::Down), c.down) << c.length << " at " << c.dpi;
  }
}

TEST(DpiScaling, EachAxisReadsItsOwnDpi) {
  const Settings saved = CurrentSettings();
  CurrentSettings().dpiX = 128;
  CurrentSettings().dpiY = 192;
  EXPECT_EQ(ScaleX(26), 35);   // 34.67
  EXPECT_EQ(ScaleY(26), 52);
  EXPECT_EQ(ScaleX(26, Rounding::Down), 34);
  CurrentSettings() = saved;
}

}  // namespace
}  // namespace device
