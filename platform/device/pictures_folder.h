// Where the window's screenshot key saves its pictures: the desktop user's
// pictures folder as the XDG user directories name it
// ($XDG_CONFIG_HOME/user-dirs.dirs, XDG_PICTURES_DIR), else the home folder,
// as the desktop's own xdg-user-dir does.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "platform/gdi/surface.h"

namespace device {

// The pictures folder a user-dirs.dirs text names, with $HOME standing for
// home; empty when the text does not name one. Only the two forms the file
// may hold are taken: "$HOME/..." and an absolute path, both in double quotes.
std::string PicturesFolderFrom(std::string_view userDirsText, const std::string& home);

// The pictures folder of the user running the device.
std::string PicturesFolder();

// A file name in folder not taken yet: "pocketpc-YYYYMMDD-HHMMSS.png" for the
// given local time, with "-2", "-3" ... before ".png" when taken.
std::string FreeScreenshotPath(const std::string& folder, const std::tm& localTime);

// Writes the screen into the pictures folder (created when missing). True
// with the file's path, or false with a reason.
bool SaveScreenshotToPictures(const gdi::Framebuffer& screen, std::string& path, std::string& error);

}  // namespace device
