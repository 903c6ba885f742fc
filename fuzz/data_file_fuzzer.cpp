// The data file "MCDates.dat" as the calendar meets it at start-up, in a
// real device folder. The first byte chooses where the bytes lie (as
// MCDates.dat, under another ".dat" name the loader adopts, or both); the
// rest are the file. Whatever the bytes:
// - the loaded history holds only accepted dates, ascending and distinct;
// - a rejected file is kept byte for byte as "MCDates.dat.rejected" by the
//   save that replaces it;
// - a save writes exactly the history, and loading it again gives it back;
// - the search places every day as a walk through the history would.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_device_folder.h"
#include "model/cycle_history.h"
#include "model/history_file.h"
#include "model/show_message.h"
#include "platform/api/kernel.h"
#include "platform/kernel/services.h"

// The program's message service; the model reports through it.
int ShowMessage(int, unsigned, ...) { return 1; }              // IDOK
int ShowCausedMessage(int, int, unsigned, ...) { return 1; }   // IDOK

namespace {

using fuzz::Check;

const char* const kInstall = "Program Files/Pelda";

void SetUpDevice() {
  fuzz::UseFreshDeviceFolder();
  CreateDirectory(u"\\Program Files", nullptr);
  CreateDirectory(u"\\Program Files\\Pelda", nullptr);
  kernel::PushProcessForTests(u"\\Program Files\\Pelda\\Pelda.exe");
}

std::string File(const char* name) { return std::string(kInstall) + "/" + name; }

std::string Encoded(const CycleHistory& history) {
  std::string bytes(2 * static_cast<std::size_t>(history.GetSize()), '\0');
  if (!bytes.empty()) EncodeHistoryBytes(history, reinterpret_cast<BYTE*>(bytes.data()));
  return bytes;
}

void CheckWellFormed(const CycleHistory& history) {
  for (int i = 0; i < history.GetSize(); ++i) {
    Check(IsAcceptedEntry(history[i]), "a loaded entry lies in the accepted range");
    Check(i == 0 || history[i - 1] < history[i], "the loaded history is ascending without repeats");
  }
}

// The search against a plain walk, for days around every entry.
void CheckSearch(const CycleHistory& history) {
  const int count = history.GetSize();
  if (count == 0) return;
  for (int i = 0; i < count && i < 64; ++i) {
    for (int day : {history[i] - 1, static_cast<int>(history[i]), history[i] + 1}) {
      SearchResult kind;
      const int index = FindCycleStart(history, day, kind);
      int latest = -1;
      while (latest + 1 < count && history[latest + 1] <= day) ++latest;
      if (day < history[0]) {
        Check(kind == SEARCH_BEFORE_FIRST && index == -1, "a day before the first start");
      } else if (day > history[count - 1]) {
        Check(kind == SEARCH_AFTER_LAST && index == -1, "a day after the last start");
      } else if (history[latest] == day) {
        Check(kind == SEARCH_EXACT && index == latest, "a recorded start is found exactly");
      } else {
        Check(kind == SEARCH_WITHIN && index == latest, "a day within a cycle names its start");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (SetUpDevice(), true);
  (void)ready;
  if (size == 0) return 0;
  const int placement = data[0] % 3;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  fuzz::EmptyHostFolder(kInstall);
  if (placement != 1) fuzz::WriteHostFile(File("MCDates.dat"), bytes);
  if (placement != 0) fuzz::WriteHostFile(File("Kept history.DAT"), bytes);

  CycleHistory history;
  CycleStats stats;
  const HistoryFileStatus status = LoadCycleHistory(history, stats);
  Check(fuzz::HostFileExists(File("MCDates.dat")), "the data file is there after the load (adopted if need be)");
  CheckWellFormed(history);
  if (status == HistoryFileStatus::InvalidEntry) Check(history.GetSize() == 0, "a rejected file loads nothing");
  if (status == HistoryFileStatus::Loaded) Check(stats == ComputeCycleStats(history), "stats follow the history");
  CheckSearch(history);

  Check(SaveCycleHistory(history, stats, status), "the history saves");
  Check(fuzz::ReadHostFile(File("MCDates.dat")) == Encoded(history), "the saved file holds exactly the history");
  Check(!fuzz::HostFileExists(File("MCDates.tmp")), "no temporary file stays behind");
  if (status == HistoryFileStatus::InvalidEntry) {
    Check(fuzz::ReadHostFile(File("MCDates.dat.rejected")) == bytes, "the rejected file is kept byte for byte");
  }

  CycleHistory again;
  CycleStats againStats;
  Check(LoadCycleHistory(again, againStats) == HistoryFileStatus::Loaded, "a saved file loads cleanly");
  Check(Encoded(again) == Encoded(history), "a saved history loads back the same");
  return 0;
}
