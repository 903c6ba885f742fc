// The command line: each option reaches the device settings, bad values are
// refused with a reason, and --help names every option with its default.
#include <gtest/gtest.h>

#include "platform/device/options.h"

namespace device {
namespace {

// The two folders handed in here are the fallbacks: a command line without --rom or --device must
// end up with "/rom" and "/dev-folder", which is what the defaults test compares against.
bool Parse(std::vector<std::string> args, Options& out, std::string& error) {
  return ParseOptions(args, "/rom", "/dev-folder", out, error);
}

TEST(Options, DefaultsDescribeThePlainDevice) {
  Options o;
  std::string error;
  ASSERT_TRUE(Parse({}, o, error)) << error;
  EXPECT_EQ(o.settings.deviceFolder, "/dev-folder");
  EXPECT_EQ(o.settings.romFolder, "/rom");
  EXPECT_EQ(o.settings.screenWidth, 240);
  EXPECT_EQ(o.settings.screenHeight, 320);
  EXPECT_EQ(o.settings.dpiX, 96);
  EXPECT_EQ(o.settings.dpiY, 96);
  EXPECT_EQ(o.settings.borderWidth, 1);
  EXPECT_EQ(o.settings.uiLanguage, 0x0409);
  // An empty optional records that no value was given, which a plain number could not show. Code
  // that reads these settings has to check for a value first.
  EXPECT_FALSE(o.settings.dateOrder.has_value());
  EXPECT_FALSE(o.settings.clockStart.has_value());
  EXPECT_FALSE(o.settings.virtualClock);
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.scale, 2);
}

TEST(Options, EachOptionReachesItsSetting) {
  Options o;
  std::string error;
  // Both spellings of a valued option appear: "--rom=/r" carries its value after the equals sign,
  // the others take the next argument. The two leading-zero options take no value, so the argument
  // after each must be read as a new option and not swallowed.
  ASSERT_TRUE(Parse({"--device", "/d", "--rom=/r", "--screen", "480x640", "--dpi", "192", "--border", "2",
                     "--language", "0x0804", "--date-order", "1", "--date-separator", ".", "--first-day", "6",
                     "--day-leading-zero", "--month-leading-zero", "--clock", "2010-05-07 08:09:10", "--run",
                     "\\Windows\\Demo.exe", "--script", "s.txt", "--scale", "3", "--screenshot-at-exit", "x.png",
                     "--watchdog", "2"},
                    o, error))
      << error;
  EXPECT_EQ(o.settings.deviceFolder, "/d");
  EXPECT_EQ(o.settings.romFolder, "/r");
  EXPECT_EQ(o.settings.screenWidth, 480);
  EXPECT_EQ(o.settings.screenHeight, 640);
  // A single number sets both axes, so 192 lands in dpiX and in dpiY. The pair form, "131,192", is
  // covered by the next test.
  EXPECT_EQ(o.settings.dpiX, 192);
  EXPECT_EQ(o.settings.dpiY, 192);
  EXPECT_EQ(o.settings.borderWidth, 2);
  EXPECT_EQ(o.settings.uiLanguage, 0x0804);
  EXPECT_EQ(o.settings.dateOrder, 1);
  EXPECT_EQ(o.settings.dateSeparator, u".");
  EXPECT_EQ(o.settings.firstDayOfWeek, 6);
  EXPECT_EQ(o.settings.dayLeadingZero, true);
  EXPECT_EQ(o.settings.monthLeadingZero, true);
  // The check must be an ASSERT, because the lines below dereference the optional. The weekday is
  // not part of the option's text: the parser has to work it out from the date, counting from
  // Sunday as 0.
  ASSERT_TRUE(o.settings.clockStart.has_value());
  EXPECT_EQ(o.settings.clockStart->wYear, 2010);
  EXPECT_EQ(o.settings.clockStart->wDayOfWeek, 5);   // a Friday
  EXPECT_EQ(o.settings.clockStart->wSecond, 10);
  EXPECT_EQ(o.runPath, "\\Windows\\Demo.exe");
  EXPECT_EQ(o.scriptPath, "s.txt");
  // No --headless was passed, so this can only follow from another option. The virtual clock is
  // likewise off by default and has no option of its own in the list above.
  EXPECT_TRUE(o.headless);   // a script runs headless
  EXPECT_TRUE(o.settings.virtualClock);
  EXPECT_EQ(o.scale, 3);
  EXPECT_EQ(o.screenshotAtExit, "x.png");
  EXPECT_EQ(o.watchdogSeconds, 2);
}

// Each row gives one option only, so the other columns hold the defaults, 96 dpi and 0x0409. That
// also shows that setting one value leaves the other alone.
TEST(Options, ValueFormsThatReadTheSame) {
  struct Case {
    std::vector<std::string> args;
    int dpiX, dpiY;
    LANGID language;
  };
  // Languages may be decimal or hex: 1028 is 4 * 256 + 4, which is 0x0404. The hex prefix may have
  // a small or a capital X.
  const Case cases[] = {
      {{"--dpi", "131,192"}, 131, 192, 0x0409},
      {{"--dpi=120"}, 120, 120, 0x0409},
      {{"--language", "1028"}, 96, 96, 0x0404},
      {{"--language=0X0804"}, 96, 96, 0x0804},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    Options o;
    std::string error;
    ASSERT_TRUE(Parse(c.args, o, error)) << error;
    EXPECT_EQ(o.settings.dpiX, c.dpiX);
    EXPECT_EQ(o.settings.dpiY, c.dpiY);
    EXPECT_EQ(o.settings.uiLanguage, c.language);
  }
}

TEST(Options, RefusesBadCommandLines) {
  // Many rows sit just past a limit or stop halfway through a value. 0x10000 is one more than a
  // 16-bit LANGID can hold, "0x" has a prefix but no digits, and first day 7 follows the 6
  // accepted above. "--headless=yes" gives a value to an option that takes none, and 30 February
  // has the right shape but is no real date.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"stray"},
      {"--screen"},
      {"--screen", "240"},
      {"--screen", "240x"},
      {"--screen", "0x320"},
      {"--screen", "240x320x2"},
      {"--dpi", "96,"},
      {"--dpi", "abc"},
      {"--border", "-1"},
      {"--language", "0x"},
      {"--language", "0x10000"},
      {"--language", "0"},
      {"--language", "en"},
      {"--date-order", "3"},
      {"--date-separator", ""},
      {"--date-separator", "abcd"},
      {"--first-day", "7"},
      {"--clock", "2024-02-30 00:00:00"},
      {"--clock", "yesterday"},
      {"--scale", "0"},
      {"--headless=yes"},
      {"--run", ""},
      {"--watchdog", "0"},
  };
  for (const auto& args : cases) {
    // Some rows have one argument only, so the second is read only after the size check.
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    Options o;
    // 77 is neither the default of 2 nor a value in the rows. It would be lost both if the parser
    // reset the options to their defaults and if it stored a scale before refusing the line.
    o.scale = 77;
    std::string error;
    EXPECT_FALSE(Parse(args, o, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(o.scale, 77);   // a refused command line leaves the options alone
  }
}

TEST(Options, FittingScaleKeepsTheWindowOnADesktop) {
  // The scale is the largest whole factor that still fits, and never less than 1. A 240x320 screen
  // is doubled to 480x640, since three times would be 720x960; 240x240 may reach 720x720. The
  // width is the same 720 in both, so it is the extra height that rules out 3.
  EXPECT_EQ(FittingScale(240, 320), 2);
  EXPECT_EQ(FittingScale(480, 640), 1);
  EXPECT_EQ(FittingScale(240, 240), 3);
  EXPECT_EQ(FittingScale(2000, 2000), 1);
}

TEST(Options, HelpNamesEveryOptionWithItsDefault) {
  std::string help = OptionsHelp("/rom", "/dev-folder");
  for (const char* name : {"--device", "--screen", "--dpi", "--border", "--language", "--date-order",
                           "--date-separator", "--first-day", "--day-leading-zero", "--month-leading-zero",
                           "--clock", "--run", "--headless", "--script", "--scale", "--rom", "--help"}) {
    // The two leading blanks match an option where its entry starts, so a mention after a single
    // blank in another option's description does not count.
    EXPECT_NE(help.find(std::string("  ") + name), std::string::npos) << name;
  }
  // The closing parenthesis in "default: 1)" keeps the search from being satisfied by a longer
  // number such as 192.
  for (const char* value : {"/rom", "/dev-folder", "240x320", "0x0409", "default: 96", "default: 1)"}) {
    EXPECT_NE(help.find(value), std::string::npos) << value;
  }
}

TEST(Options, EachShownDefaultReadsBackAsTheDefault) {
  // Help shows each default as the option would take it: given back, it
  // changes nothing. Defaults that are no value ("the language's", "none")
  // are skipped.
  Options defaults;
  std::string error;
  ASSERT_TRUE(Parse({}, defaults, error)) << error;
  int readBack = 0;
  for (const OptionText& option : DescribeOptions("/rom", "/dev-folder")) {
    // Options without a value name are plain switches and have no default to hand back.
    if (option.valueName.empty() || option.defaultText.starts_with("none")) continue;
    Options o;
    // A default that does not parse is passed over silently, so this loop alone would not notice
    // one that became unreadable. The count after the loop catches that.
    if (!Parse({option.name, option.defaultText}, o, error)) continue;
    SCOPED_TRACE(option.name + " " + option.defaultText);
    ++readBack;
    EXPECT_EQ(o.settings.deviceFolder, defaults.settings.deviceFolder);
    EXPECT_EQ(o.settings.romFolder, defaults.settings.romFolder);
    EXPECT_EQ(o.settings.screenWidth, defaults.settings.screenWidth);
    EXPECT_EQ(o.settings.screenHeight, defaults.settings.screenHeight);
    EXPECT_EQ(o.settings.dpiX, defaults.settings.dpiX);
    EXPECT_EQ(o.settings.dpiY, defaults.settings.dpiY);
    EXPECT_EQ(o.settings.borderWidth, defaults.settings.borderWidth);
    EXPECT_EQ(o.settings.uiLanguage, defaults.settings.uiLanguage);
    EXPECT_EQ(o.watchdogSeconds, defaults.watchdogSeconds);
  }
  // Adding an option with a readable default, or changing a default's text so that it no longer
  // parses, changes this number. Update it together with the list beside it.
  EXPECT_EQ(readBack, 7);   // device, rom, screen, dpi, border, language, watchdog
}

}  // namespace
}  // namespace device
