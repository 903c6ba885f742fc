/*
 * Gives each test a throwaway device on disk, runs the emulator on it as a separate process and
 * reads back the files it leaves. The constructor lays out a device folder and a ROM folder under
 * one temporary root, and the Write methods seed the device before a run. Run turns the test's
 * lines into a script, starts the emulator and waits for it, after which Dump, Shot, DataFileBytes
 * and StoredOptions can read the results. The device folder lasts as long as the object, so a
 * second Run starts from what the first one left. The free functions search a parsed dump and turn
 * its rectangles into taps for the next script.
 */
#include "tests/app/dialog_device.h"

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/api/kernel.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/services.h"

namespace fs = std::filesystem;

namespace dialog_test {
namespace {

// The program's files of the ROM: its install manifest and the modules the
// dialogs need (the Today item stays out; the installer skips what is absent).
constexpr const char* ROM_FILES[] = {"install.manifest", "Pelda.exe", "ENU.dll", "CHS.dll", "CHT.dll"};

// A file that cannot be opened reads as empty text, not as an error.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Single quotes keep the spaces and backslashes of device paths from the shell. The text itself
// must hold no apostrophe, since none is escaped.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// The sizes are compared first because this form of std::equal reads b for the whole length of a.
// The casts matter because tolower is undefined for negative char values.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Searches depth first, a window's children before its next sibling, and returns the first match.
// An empty class name matches every class.
const JsonValue* FindIn(const JsonValue& windows, int id, const std::string& className) {
  for (const JsonValue& w : windows.array) {
    if (w["id"].number == id && (className.empty() || SameName(w["class"].string, className))) return &w;
    if (const JsonValue* found = FindIn(w["children"], id, className)) return found;
  }
  return nullptr;
}

// Runs body with the kernel pointed at this device's folder, then puts the
// test process's own device back.
template <class F>
auto WithDeviceFolder(const std::string& folder, F body) {
  // This must be a copy: the lines below change the live settings through the reference that
  // CurrentSettings returns.
  const device::Settings saved = device::CurrentSettings();
  device::CurrentSettings().deviceFolder = folder;
  kernel::ResetForTests();
  // body must return a value and must not throw, since the second reset and the restoring of the
  // settings are plain statements after it.
  auto result = body();
  kernel::ResetForTests();
  device::CurrentSettings() = saved;
  return result;
}

fs::path DataFilePath(const std::string& root) {
  return fs::path(root) / "device" / "Program Files" / "Pelda" / "MCDates.dat";
}

}  // namespace

// Points outside the picture read as white, so a scan for dark pixels may run over the edge.
// Pixels are stored with red in the high byte while a COLORREF has it in the low one: 0x102030
// comes back as 0x302010.
COLORREF Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return RGB(255, 255, 255);
  const std::uint32_t p = rgb[static_cast<size_t>(y) * width + x];
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

// The constructor ignores files it fails to copy, so tests ask here first and skip themselves when
// something is absent.
bool CalendarModulesBuilt() {
  for (const char* name : ROM_FILES)
    if (!fs::exists(fs::path(PELDA_ROM_DIR) / name)) return false;
  return fs::exists(fs::path(PELDA_BINARY_DIR) / "pocketpc");
}

// Each day takes two bytes, low byte first: 38419 is 0x9613 and becomes 0x13, 0x96.
std::vector<std::uint8_t> FileBytes(const std::vector<DayNumber>& days) {
  std::vector<std::uint8_t> bytes;
  for (DayNumber d : days) {
    bytes.push_back(static_cast<std::uint8_t>(d & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(d >> 8));
  }
  return bytes;
}

Device::Device(const std::string& name) {
  // The process id keeps test processes running side by side apart. Within one process the name
  // must differ between devices alive at the same time, because the next line wipes the folder.
  m_root = (fs::temp_directory_path() / ("pelda-dialogs-" + std::to_string(::getpid()) + "-" + name)).string();
  fs::remove_all(m_root);
  fs::create_directories(fs::path(m_root) / "device");
  m_rom = (fs::path(m_root) / "rom").string();
  fs::create_directories(m_rom);
  for (const char* module : ROM_FILES) {
    std::error_code ec;
    fs::copy_file(fs::path(PELDA_ROM_DIR) / module, fs::path(m_rom) / module, ec);
  }
}

Device::~Device() {
  // The error_code form does not report failures by throwing, which would end the program if it
  // happened in a destructor.
  std::error_code ec;
  fs::remove_all(m_root, ec);
}

// Replaces the whole file and keeps the days in the order given, unsorted and with duplicates. An
// empty list leaves a file of zero bytes, which DataFileBytes tells apart from no file at all.
void Device::WriteDates(const std::vector<DayNumber>& days) {
  const fs::path file = DataFilePath(m_root);
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const std::vector<std::uint8_t> bytes = FileBytes(days);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes through this process's own registry calls while the kernel points at the device's folder.
// Key and value name must match those in StoredOptions.
bool Device::WriteOptions(std::uint32_t options) {
  return WithDeviceFolder((fs::path(m_root) / "device").string(), [&] {
    HKEY key = nullptr;
    DWORD disposition = 0;
    bool ok = RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Nembrel\\Cyndrel", 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &key, &disposition) == ERROR_SUCCESS;
    if (ok) {
      ok = RegSetValueEx(key, u"Options", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&options), 4) ==
           ERROR_SUCCESS;
      RegCloseKey(key);
    }
    return ok;
  });
}

std::optional<std::vector<std::uint8_t>> Device::DataFileBytes() const {
  const fs::path file = DataFilePath(m_root);
  if (!fs::exists(file)) return std::nullopt;
  const std::string text = ReadText(file);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::optional<std::uint32_t> Device::StoredOptions() const {
  // The return type is spelled out because the lambda returns both nullopt and a number, from
  // which none could be deduced.
  return WithDeviceFolder((fs::path(m_root) / "device").string(), [&]() -> std::optional<std::uint32_t> {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Nembrel\\Cyndrel", 0, KEY_READ, &key) != ERROR_SUCCESS)
      return std::nullopt;
    std::uint32_t value = 0;
    DWORD type = 0, size = sizeof value;
    // A value of another type or size counts as not stored, just like a missing key or value.
    const bool ok = RegQueryValueEx(key, u"Options", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                        ERROR_SUCCESS &&
                    type == REG_DWORD && size == 4;
    RegCloseKey(key);
    if (!ok) return std::nullopt;
    return value;
  });
}

// SHOT and DUMP take a bare name and become full paths under the root: "DUMP edit" writes
// edit.json, which Dump("edit") reads. Other lines pass through unchanged. Results of an earlier
// run stay until a later one reuses their name.
int Device::Run(const Config& config, const std::vector<std::string>& lines) {
  const fs::path script = fs::path(m_root) / "script.txt";
  {
    // The enclosing block closes the stream, so the script is fully on disk before the emulator
    // opens it.
    std::ofstream out(script);
    for (const std::string& line : lines) {
      if (line.rfind("SHOT ", 0) == 0)
        out << "screenshot " << (fs::path(m_root) / (line.substr(5) + ".png")).string() << "\n";
      else if (line.rfind("DUMP ", 0) == 0)
        out << "dump " << (fs::path(m_root) / (line.substr(5) + ".json")).string() << "\n";
      else
        out << line << "\n";
    }
  }
  const std::string command =
      Quote((fs::path(PELDA_BINARY_DIR) / "pocketpc").string()) + " --headless --device " +
      Quote((fs::path(m_root) / "device").string()) + " --rom " + Quote(m_rom) + " --screen " + config.screen +
      " --dpi " + config.dpi + " --language " + config.language + " --clock " + Quote(config.clock) + " --run " +
      Quote("\\Program Files\\Pelda\\Pelda.exe") + " --script " + Quote(script.string()) + " > " +
      Quote((fs::path(m_root) / "output.txt").string()) + " 2>&1";
  const int status = std::system(command.c_str());
  m_output = ReadText(fs::path(m_root) / "output.txt");
  // A process ended by a signal, or one that system could not start, gives -1, so it cannot pass
  // for exit code 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<JsonValue> Device::Dump(const std::string& name) const {
  return device::test::ParseJson(ReadText(fs::path(m_root) / (name + ".json")));
}

// A file that is missing or cannot be decoded gives a default Picture; the size is set only once
// all pixels are read.
Picture Device::Shot(const std::string& name) const {
  Picture shot;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const std::string path = (fs::path(m_root) / (name + ".png")).string();
  if (!png_image_begin_read_from_file(&image, path.c_str())) return shot;
  // Asking for RGB makes libpng convert any PNG to three bytes per pixel, and the row stride of 0
  // below packs the rows without gaps, which the 3 * i indexing relies on.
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

const JsonValue* FindControl(const JsonValue& dump, int id, const std::string& className) {
  return FindIn(dump["windows"], id, className);
}

// Looks only at visible top-level windows, whereas FindControl goes to any depth and also returns
// hidden ones.
const JsonValue* FindTopLevel(const JsonValue& dump, const std::string& className) {
  for (const JsonValue& w : dump["windows"].array)
    if (w["visible"].boolean && SameName(w["class"].string, className)) return &w;
  return nullptr;
}

// The order is left, top, right, bottom. Without exactly four numbers the result is all zero, and
// TapCentre would then tap the screen's corner.
RECT RectOf(const JsonValue& window) {
  const JsonValue& r = window["rect"];
  if (r.array.size() != 4) return RECT{};
  return RECT{static_cast<LONG>(r.array[0].number), static_cast<LONG>(r.array[1].number),
              static_cast<LONG>(r.array[2].number), static_cast<LONG>(r.array[3].number)};
}

std::vector<std::string> ItemsOf(const JsonValue& control) {
  std::vector<std::string> items;
  for (const JsonValue& item : control["items"].array) items.push_back(item.string);
  return items;
}

std::string TapAt(int x, int y) { return "tap " + std::to_string(x) + " " + std::to_string(y); }

std::string TapCentre(const JsonValue& window) {
  const RECT r = RectOf(window);
  return TapAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Any key but 1 means the right one. On 480x640 at 192 dpi, key 2 taps x = 360 and y = 640 - 26 =
// 614, the middle of the bar. The first atoi stops at the "x" of the screen text.
std::string TapSoftKey(const Config& config, int key) {
  const int width = std::atoi(config.screen.c_str());
  const int height = std::atoi(config.screen.c_str() + config.screen.find('x') + 1);
  const int dpi = std::atoi(config.dpi.c_str());
  // The bar is 26 pixels high at 96 dpi and its two buttons share its width.
  return TapAt(key == 1 ? width / 4 : width * 3 / 4, height - 13 * dpi / 96);
}

}  // namespace dialog_test
