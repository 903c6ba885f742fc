/*
 * Runs the pocketpc program as a separate process on a device folder of the test's own and gathers
 * its exit status, signal and output. The constructor lays out the folder and picks the ROM; dates
 * and a script are then written as files the program finds there. Run turns a configuration and
 * script lines into arguments for RunRaw, which blocks until the program ends. Start and Finish
 * split that in two, so a test can act while the device runs.
 */
#include "tests/support/device_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace test_support {

const std::vector<std::string> CALENDAR_MODULES = {"Pelda.exe", "ENU.dll", "CHS.dll", "CHT.dll"};

namespace {

// The client pane of a frame (the month view inside the calendar's frame).
constexpr int VIEW_PANE_ID = 0xE900;

// Anything but a letter or digit becomes '-', so "a/b.c" gives "a-b-c". The cast matters because
// isalnum is undefined for a negative char.
std::string SafeName(const std::string& name) {
  std::string out;
  for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  return out;
}

}  // namespace

// An empty list still requires the pocketpc program itself.
bool ModulesBuilt(const std::vector<std::string>& modules) {
  for (const std::string& name : modules)
    if (!fs::exists(fs::path(PELDA_ROM_DIR) / name)) return false;
  return fs::exists(fs::path(PELDA_BINARY_DIR) / "pocketpc");
}

// Two bytes a day, low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
std::vector<std::uint8_t> FileBytes(const std::vector<DayNumber>& days) {
  std::vector<std::uint8_t> bytes;
  for (DayNumber d : days) {
    bytes.push_back(static_cast<std::uint8_t>(d & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(d >> 8));
  }
  return bytes;
}

// A file that can't be opened reads as empty text, not as an error.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

DeviceRunner::DeviceRunner(const std::string& name, const std::vector<std::string>& romModules)
    : m_folder(SafeName(name)), m_root(fs::canonical(m_folder.Path())) {   // as the device names its own folder
  fs::create_directories(DeviceFolder());
  m_rom = PELDA_ROM_DIR;
  // Without a module list the device runs straight from the build's ROM folder; RemoveModule and
  // CutModule act on m_rom, so they need a runner that was given a list and has its own copy.
  if (!romModules.empty()) {
    m_rom = (m_root / "rom").string();
    fs::create_directories(m_rom);
    // The build's install manifest says what the device installs; the
    // installer skips a listed module the ROM copy leaves out.
    std::error_code manifestError;
    fs::copy_file(fs::path(PELDA_ROM_DIR) / "install.manifest", fs::path(m_rom) / "install.manifest", manifestError);
    for (const std::string& module : romModules) {
      // A failed copy is ignored, and the module is then simply absent from this ROM.
      std::error_code ec;
      fs::copy_file(fs::path(PELDA_ROM_DIR) / module, fs::path(m_rom) / module, ec);
    }
  }
}

// An empty list leaves a file of no bytes, which DataFileBytes tells apart from no file at all
// (nullopt).
void DeviceRunner::WriteDates(const std::vector<DayNumber>& days) {
  fs::create_directories(InstallFolder());
  std::ofstream out(InstallFolder() / "MCDates.dat", std::ios::binary | std::ios::trunc);
  const std::vector<std::uint8_t> bytes = FileBytes(days);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::vector<std::uint8_t>> DeviceRunner::DataFileBytes() const {
  const fs::path file = InstallFolder() / "MCDates.dat";
  if (!fs::exists(file)) return std::nullopt;
  const std::string text = ReadText(file);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

void DeviceRunner::RemoveModule(const std::string& name) {
  std::error_code ec;
  fs::remove(fs::path(m_rom) / name, ec);
}

void DeviceRunner::CutModule(const std::string& name, std::uintmax_t size) {
  std::error_code ec;
  fs::resize_file(fs::path(m_rom) / name, size, ec);
}

void DeviceRunner::WriteScript(const std::vector<std::string>& lines) const {
  std::ofstream out(m_root / "script.txt");
  for (const std::string& line : lines) {
    // rfind with position 0 tests for a prefix, and substr(5) drops it: "SHOT month" becomes
    // "screenshot" with the path of month.png under m_root.
    if (line.rfind("SHOT ", 0) == 0)
      out << "screenshot " << (m_root / (line.substr(5) + ".png")).string() << "\n";
    else if (line.rfind("DUMP ", 0) == 0)
      out << "dump " << (m_root / (line.substr(5) + ".json")).string() << "\n";
    else
      out << line << "\n";
  }
}

int DeviceRunner::Run(const DeviceConfig& config, const std::vector<std::string>& lines) {
  WriteScript(lines);
  std::vector<std::string> args = {"--headless", "--device", DeviceFolder().string(), "--rom", m_rom,
                                   "--screen", config.screen, "--dpi", config.dpi, "--language", config.language,
                                   "--clock", config.clock};
  if (!config.program.empty()) args.insert(args.end(), {"--run", config.program});
  args.insert(args.end(), {"--script", (m_root / "script.txt").string()});
  // The extra arguments come last, after the script.
  args.insert(args.end(), config.extra.begin(), config.extra.end());
  return RunRaw(args, config.environment).status;
}

namespace {

// An ended child's wait status as a RunOutcome's status and signal.
void ReadStatus(int raw, RunOutcome& outcome) {
  if (WIFEXITED(raw)) outcome.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) outcome.signal = WTERMSIG(raw);
}

}  // namespace

// Returns the child's pid, or -1 if the fork failed; Finish must be given the pid to reap the
// child.
pid_t DeviceRunner::Start(const std::vector<std::string>& args) {
  // Everything the child needs is made before the fork: between fork and
  // exec it only opens, moves and replaces itself.
  const std::string program = (fs::path(PELDA_BINARY_DIR) / "pocketpc").string();
  const std::string output = (m_root / "started.txt").string();
  const std::string root = m_root.string();
  std::vector<char*> argv = {const_cast<char*>("pocketpc")};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child != 0) return child;
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (out < 0 || chdir(root.c_str()) != 0) _exit(127);
  // Both streams share one open file and its offset, so neither overwrites the other.
  dup2(out, 1);
  dup2(out, 2);
  execv(program.c_str(), argv.data());
  // Reached only if execv failed; _exit keeps the child from flushing buffers and running exit
  // handlers copied from the test.
  _exit(127);
}

RunOutcome DeviceRunner::Finish(pid_t device) {
  RunOutcome outcome;
  int raw = 0;
  // The output is read after the wait, when the device has written all of it.
  if (waitpid(device, &raw, 0) == device) ReadStatus(raw, outcome);
  outcome.output = m_output = ReadText(m_root / "started.txt");
  return outcome;
}

RunOutcome DeviceRunner::RunRaw(const std::vector<std::string>& args, const std::string& environment) {
  const fs::path output = m_root / "output.txt";
  // The environment goes in unquoted so that the shell takes NAME=value as an assignment; paths
  // and arguments are quoted to reach the program unchanged.
  std::string command = "cd " + ShellQuoted(m_root.string()) + " && " + environment + " " +
                        ShellQuoted((fs::path(PELDA_BINARY_DIR) / "pocketpc").string());
  for (const std::string& a : args) command += " " + ShellQuoted(a);
  command += " > " + ShellQuoted(output.string()) + " 2>&1";
  const int raw = std::system(command.c_str());
  RunOutcome outcome;
  outcome.output = m_output = ReadText(output);
  // A status of 139 ends up as signal 11 and status -1.
  ReadStatus(raw, outcome);
  // The shell reports a child killed by a signal as 128 + the signal.
  if (outcome.status > 128) outcome.signal = outcome.status - 128, outcome.status = -1;
  return outcome;
}

// On false, origin is left as it was.
bool DeviceRunner::ViewOrigin(const std::string& dumpName, POINT& origin) const {
  const std::optional<Json> dump = Dump(dumpName);
  if (!dump) return false;
  const Json* pane = FindControl(*dump, VIEW_PANE_ID);
  if (pane == nullptr || !pane->contains("rect")) return false;
  const RECT r = RectOf(*pane);
  origin.x = r.left;
  origin.y = r.top;
  return true;
}

}  // namespace test_support
