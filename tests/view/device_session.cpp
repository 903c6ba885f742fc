/*
 * Builds a private device folder and ROM copy under the temporary folder, runs `pocketpc` on them
 * as a child process and turns the files it leaves into pictures, text and coordinates. Dates,
 * options and changes to modules have to be in place before Run, because the program meets them at
 * boot. Run blocks until the child ends, and only then do Shot, Dump and ViewOrigin find their
 * files. Everything lies below `root_`, which lasts from constructor to destructor, so a second
 * Run starts a new process on the same device folder.
 */
#include "tests/view/device_session.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/api/kernel.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/services.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t VIEW_PANE_ID = 0xE900;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Screenshot LoadPng(const std::string& path) {
  // Both early returns hand back this empty picture, whose width of 0 makes Valid() false. The
  // size is set only after decoding succeeds, so a broken file never looks like a picture.
  Screenshot shot;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return shot;
  // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer size from it: three
  // bytes a pixel, with no padding between rows.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return shot;
  shot.width = static_cast<int>(image.width);
  shot.height = static_cast<int>(image.height);
  shot.rgb.resize(static_cast<size_t>(shot.width) * shot.height);
  for (size_t i = 0; i < shot.rgb.size(); ++i)
    shot.rgb[i] = (bytes[3 * i] << 16) | (bytes[3 * i + 1] << 8) | bytes[3 * i + 2];
  return shot;
}

// Single quotes make the shell take spaces and backslashes literally, which the device path of the
// program needs.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace

COLORREF Screenshot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return RGB(255, 255, 255);
  // The stored pixel has red in its high byte, while a COLORREF has red in the low one, so the
  // channels are taken apart and packed again.
  const std::uint32_t p = rgb[static_cast<size_t>(y) * width + x];
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

bool CalendarModulesBuilt() {
  for (const char* name : {"Pelda.exe", "ENU.dll", "CHS.dll", "CHT.dll"})
    if (!fs::exists(fs::path(PELDA_ROM_DIR) / name)) return false;
  return fs::exists(fs::path(PELDA_BINARY_DIR) / "pocketpc");
}

DeviceSession::DeviceSession(const std::string& name) {
  // The process id keeps test processes running side by side apart, and the name separates
  // sessions within one process. The folder is cleared first, so two live sessions must not share
  // a name.
  root_ = (fs::temp_directory_path() / ("pelda-view-" + std::to_string(::getpid()) + "-" + name)).string();
  fs::remove_all(root_);
  fs::create_directories(fs::path(root_) / "device");
  // A ROM of the session's own, so a test may leave a module out: the
  // install manifest and the modules (the installer skips what is absent).
  rom_ = (fs::path(root_) / "rom").string();
  fs::create_directories(rom_);
  for (const char* file : {"install.manifest", "Pelda.exe", "ENU.dll", "CHS.dll", "CHT.dll"}) {
    std::error_code ec;
    fs::copy_file(fs::path(PELDA_ROM_DIR) / file, fs::path(rom_) / file, ec);
  }
}

DeviceSession::~DeviceSession() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void DeviceSession::WriteDates(const std::vector<DayNumber>& days) {
  const fs::path folder = fs::path(root_) / "device" / "Program Files" / "Pelda";
  fs::create_directories(folder);
  std::ofstream out(folder / "MCDates.dat", std::ios::binary | std::ios::trunc);
  for (DayNumber d : days) {
    // Two bytes a day, low byte first: 38411 is 0x960B and is written as 0B 96.
    const char bytes[2] = {static_cast<char>(d & 0xFF), static_cast<char>(d >> 8)};
    out.write(bytes, 2);
  }
}

bool DeviceSession::WriteOptions(std::uint32_t options) {
  // The key must be written while the settings name this session's folder. The kernel is therefore
  // reset after the switch and once more before the caller's settings return.
  const device::Settings saved = device::CurrentSettings();
  device::CurrentSettings().deviceFolder = (fs::path(root_) / "device").string();
  kernel::ResetForTests();
  HKEY key = nullptr;
  DWORD disposition = 0;
  bool ok = RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Nembrel\\Cyndrel", 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_ALL_ACCESS, nullptr, &key, &disposition) == ERROR_SUCCESS;
  if (ok) {
    ok = RegSetValueEx(key, u"Options", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&options), 4) == ERROR_SUCCESS;
    RegCloseKey(key);
  }
  kernel::ResetForTests();
  device::CurrentSettings() = saved;
  return ok;
}

void DeviceSession::RemoveModule(const std::string& name) {
  std::error_code ec;
  fs::remove(fs::path(rom_) / name, ec);
}

void DeviceSession::CutModule(const std::string& name, std::uintmax_t size) {
  std::error_code ec;
  fs::resize_file(fs::path(rom_) / name, size, ec);
}

int DeviceSession::Run(const DeviceConfig& config, const std::vector<std::string>& lines) {
  const fs::path script = fs::path(root_) / "script.txt";
  {
    // The inner scope closes the stream, so the script is complete on disk before the child
    // process reads it.
    std::ofstream out(script);
    for (const std::string& line : lines) {
      if (line.rfind("SHOT ", 0) == 0)
        out << "screenshot " << (fs::path(root_) / (line.substr(5) + ".png")).string() << "\n";
      else if (line.rfind("DUMP ", 0) == 0)
        out << "dump " << (fs::path(root_) / (line.substr(5) + ".json")).string() << "\n";
      else
        out << line << "\n";
    }
  }
  std::string command = Quote((fs::path(PELDA_BINARY_DIR) / "pocketpc").string()) + " --headless" +
                        " --device " + Quote((fs::path(root_) / "device").string()) + " --rom " + Quote(rom_) +
                        " --screen " + config.screen + " --dpi " + config.dpi + " --language " + config.language +
                        " --clock " + Quote(config.clock) + " --run " + Quote("\\Program Files\\Pelda\\Pelda.exe") +
                        " --script " + Quote(script.string());
  for (const std::string& e : config.extra) command += " " + Quote(e);
  command += " > " + Quote((fs::path(root_) / "output.txt").string()) + " 2>&1";
  const int status = std::system(command.c_str());
  output_ = ReadFile(fs::path(root_) / "output.txt");
  // A child that did not exit normally, such as one ended by a signal, gives -1, which no exit
  // status can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Screenshot DeviceSession::Shot(const std::string& name) const {
  return LoadPng((fs::path(root_) / (name + ".png")).string());
}

std::string DeviceSession::Dump(const std::string& name) const { return ReadFile(fs::path(root_) / (name + ".json")); }

bool DeviceSession::ViewOrigin(const std::string& dumpName, POINT& origin) const {
  // The match results point into this string, so it has to stay alive until both numbers are read.
  const std::string dump = Dump(dumpName);
  const std::regex pane("\"id\"\\s*:\\s*" + std::to_string(VIEW_PANE_ID) +
                        "\\s*,\\s*\"style\"\\s*:\\s*-?\\d+\\s*,\\s*\"rect\"\\s*:\\s*\\[\\s*(-?\\d+)\\s*,\\s*(-?\\d+)");
  std::smatch m;
  if (!std::regex_search(dump, m, pane)) return false;
  origin.x = std::stoi(m[1]);
  origin.y = std::stoi(m[2]);
  return true;
}
