// The window's screenshots go into the user's pictures folder as the XDG user
// directories file names it, under a name that never replaces an older one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/device/pictures_folder.h"

namespace device {
namespace {

namespace fs = std::filesystem;

TEST(PicturesFolder, ReadFromTheUserDirsFile) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/u/Pictures"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\r\n", "/home/u/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/pictures\"\n", "/srv/pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\n", "/home/u/My \"Shots\""},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/u"},
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/u/b"},   // the last line wins
      // Forms the file may not hold are not guessed at.
      {"XDG_PICTURES_DIR=relative/path\n", ""},
      {"XDG_PICTURES_DIR=\"relative/path\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOMEPAGE/x\"\n", ""},
      {"XDG_PICTURES_DIR_X=\"/x\"\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PicturesFolderFrom(c.text, "/home/u"), c.expected);
  }
}

TEST(PicturesFolder, ScreenshotNamesNeverReplaceAnOlderPicture) {
  const fs::path folder = fs::temp_directory_path() / ("pictures-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::tm when = {};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 16;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 7;
  const std::string first = FreeScreenshotPath(folder.string(), when);
  EXPECT_EQ(first, (folder / "pocketpc-20261216-090507.png").string());
  std::ofstream(first) << "taken";
  const std::string second = FreeScreenshotPath(folder.string(), when);
  EXPECT_EQ(second, (folder / "pocketpc-20261216-090507-2.png").string());
  std::ofstream(second) << "taken";
  EXPECT_EQ(FreeScreenshotPath(folder.string(), when), (folder / "pocketpc-20261216-090507-3.png").string());
  fs::remove_all(folder);
}

}  // namespace
}  // namespace device
