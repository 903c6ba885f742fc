/*
 * Finds the desktop user's pictures folder and saves screenshots there under an unused name.
 * SaveScreenshotToPictures runs the steps in order: find the folder, create it, build a name from
 * the local time, write the PNG. PicturesFolderFrom works only on the text and home it is given,
 * while PicturesFolder reads the real file and supplies the fallbacks.
 */
#include "platform/device/pictures_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/kernel/host_folders.h"

namespace device {

namespace fs = std::filesystem;

namespace {

// The value between the double quotes, with the shell's backslash escapes
// undone; false when the quotes are missing.
bool Unquote(std::string_view text, std::string& out) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
  text = text.substr(1, text.size() - 2);
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash gives way to the character after it; one at the very end has nothing to escape
    // and is kept.
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return true;
}

}  // namespace

std::string PicturesFolderFrom(std::string_view userDirsText, const std::string& home) {
  std::string found;
  while (!userDirsText.empty()) {
    size_t end = userDirsText.find('\n');
    std::string_view line = userDirsText.substr(0, end);
    // A last line without a newline consumes all remaining text, which ends the loop.
    userDirsText.remove_prefix(end == std::string_view::npos ? userDirsText.size() : end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    if (!line.starts_with(kKey)) continue;
    std::string value;
    if (!Unquote(line.substr(kKey.size()), value)) continue;
    // The last line wins, as when the shell reads the file.
    if (value == "$HOME" || value.starts_with("$HOME/")) {
      // Skipping five characters drops "$HOME" and keeps the slash: "$HOME/Pictures" with home
      // "/home/u" gives "/home/u/Pictures". Without a home the line is ignored, since the result
      // would wrongly start at the root.
      if (!home.empty()) found = home + value.substr(5);
    } else if (value.starts_with("/")) {
      found = value;
    }
  }
  return found;
}

std::string PicturesFolder() {
  const std::string home = kernel::HomeFolder();
  const std::string configFolder = kernel::UserFolder("XDG_CONFIG_HOME", ".config");
  std::ifstream in(fs::path(configFolder.empty() ? ".config" : configFolder) / "user-dirs.dirs");
  std::ostringstream text;
  // A file that cannot be opened leaves the text empty, which leads to the home folder below.
  if (in) text << in.rdbuf();
  std::string folder = PicturesFolderFrom(text.str(), home);
  if (folder.empty()) folder = home.empty() ? "." : home;
  return folder;
}

std::string FreeScreenshotPath(const std::string& folder, const std::tm& localTime) {
  char stem[64];
  std::strftime(stem, sizeof stem, "pocketpc-%Y%m%d-%H%M%S", &localTime);
  std::error_code ec;
  fs::path path = fs::path(folder) / (std::string(stem) + ".png");
  // symlink_status does not follow links, so even a link to a missing target counts as taken. If
  // the lookup itself fails, the loop stops with the current name.
  for (int n = 2; fs::exists(fs::symlink_status(path, ec)); ++n) {
    path = fs::path(folder) / (std::string(stem) + "-" + std::to_string(n) + ".png");
  }
  return path.string();
}

bool SaveScreenshotToPictures(const gdi::Framebuffer& screen, std::string& path, std::string& error) {
  const std::string folder = PicturesFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot create the pictures folder " + folder + ": " + ec.message();
    return false;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  path = FreeScreenshotPath(folder, local);
  return gdi::WritePng(screen, path, &error);
}

}  // namespace device
