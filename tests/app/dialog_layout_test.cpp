// The Edit dates and Options templates of every language on the two screens
// the program supports (240 x 320 at 96 dpi and 480 x 640 at 192 dpi): every
// control lies on the screen above the menu bar, no two controls overlap,
// and the date picker opened from Add fits on the screen too.
#include <gtest/gtest.h>

#include "tests/app/dialog_device.h"

namespace dialog_test {
namespace {

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Text(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

void ExpectReadableLayout(const Json& dump, int anyControl, int screenWidth, int menuBarTop) {
  const Json* dialog = DialogHolding(dump, anyControl);
  ASSERT_NE(dialog, nullptr);
  std::vector<std::pair<int, RECT>> controls;
  for (const Json& c : (*dialog).at("children")) {
    if (!c.at("visible").get<bool>()) continue;
    const RECT r = RectOf(c);
    const int id = static_cast<int>(c.at("id").get<std::int64_t>());
    EXPECT_GE(r.left, 0) << id << " " << Text(r);
    EXPECT_LE(r.right, screenWidth) << id << " " << Text(r);
    EXPECT_GE(r.top, 0) << id << " " << Text(r);
    EXPECT_LE(r.bottom, menuBarTop) << id << " " << Text(r);
    EXPECT_GT(r.right - r.left, 0) << id;
    EXPECT_GT(r.bottom - r.top, 0) << id;
    controls.push_back({id, r});
  }
  EXPECT_GE(controls.size(), 8u);
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(Overlap(controls[i].second, controls[j].second))
          << controls[i].first << " " << Text(controls[i].second) << " and " << controls[j].first << " "
          << Text(controls[j].second);
}

struct Screen {
  const char* screen;
  const char* dpi;
  int width, height, scale;
};

class DialogLayoutTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!CalendarModulesBuilt()) GTEST_SKIP() << "pocketpc or the calendar's modules are not built";
  }
};

TEST_P(DialogLayoutTest, ControlsAndPickerFitOnEverySupportedScreen) {
  for (const Screen& s : {Screen{"240x320", "96", 240, 320, 1}, Screen{"480x640", "192", 480, 640, 2}}) {
    SCOPED_TRACE(std::string(GetParam()) + " " + s.screen);
    Config config;
    config.language = GetParam();
    config.screen = s.screen;
    config.dpi = s.dpi;
    const int menuBarTop = s.height - 26 * s.scale;

    Device device(std::string("layout-") + GetParam() + "-" + s.dpi);
    device.WriteDates({38419 - 28, 38419});
    // Edit dates, then its picker opened from a tap on the middle of Add; a
    // tap on Cancel closes the picker, a second one the dialog.
    ASSERT_EQ(device.Run(config, {"key softkey1", "DUMP edit"}), 0) << device.Output();
    const std::optional<Json> edit = device.Dump("edit");
    ASSERT_TRUE(edit);
    ExpectReadableLayout(*edit, 1000, s.width, menuBarTop);
    const Json* add = FindControl(*edit, 1001);
    ASSERT_NE(add, nullptr);

    ASSERT_EQ(device.Run(config, {"key softkey1", TapCentre(*add), "DUMP picker", TapSoftKey(config, 2),
                                  TapSoftKey(config, 2), "key softkey2", "key down", "key enter", "DUMP options"}),
              0)
        << device.Output();
    const std::optional<Json> picker = device.Dump("picker");
    ASSERT_TRUE(picker);
    const Json* calendar = FindPicker(*picker);
    ASSERT_NE(calendar, nullptr);
    const RECT r = RectOf(*calendar);
    EXPECT_GE(r.left, 0) << Text(r);
    EXPECT_GE(r.top, 0) << Text(r);
    EXPECT_LE(r.right, s.width) << Text(r);
    EXPECT_LE(r.bottom, s.height) << Text(r);

    const std::optional<Json> options = device.Dump("options");
    ASSERT_TRUE(options);
    ExpectReadableLayout(*options, 1005, s.width, menuBarTop);
    EXPECT_EQ(FindControl(*options, 1014) != nullptr, std::string(GetParam()) == "0x0404");
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogLayoutTest, ::testing::Values("0x0409", "0x0804", "0x0404"));

}  // namespace
}  // namespace dialog_test
