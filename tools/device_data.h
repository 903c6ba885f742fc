// The calendar's data on a device folder, reached through the platform's
// own file and registry layers, so the tool reads and writes exactly what
// the calendar does: the device path layer keeps every file inside the
// device folder, the data file is read and saved by the model's code, and
// the settings word comes from the device's registry hive.
#pragma once

#include <string>
#include <vector>

#include "model/options_word.h"

// The previous data file, kept by every write of the tool.
inline constexpr const char16_t* DataFileBackupName = u"MCDates.dat.bak";

class DeviceData {
 public:
  // False with a reason when hostFolder is no folder.
  static bool FolderExists(const std::string& hostFolder, std::string& error);

  // Points the platform at hostFolder (which must exist), only to look at
  // it: nothing in the folder changes until BeginChanges. Finds the
  // calendar's install folder: the one recorded in the registry, else the
  // installer's. False with a reason when the folder is missing.
  bool Open(const std::string& hostFolder, std::string& error);

  // Why the registry hive could not be used (it is left as it is, and the
  // installer's folder and default settings stand in for it); empty when it
  // was read or there is none.
  const std::string& HiveProblem() const { return m_hiveProblem; }

  // Lets the platform write in the folder, for a command that changes the
  // history and holds the folder's lock: the folder is made private when it
  // was open to others (notice set), and temporary files left by a crash
  // are removed. Refused, with nothing changed, when the registry hive
  // could not be used: the calendar's folder is then not known for sure.
  bool BeginChanges(std::string& notice, std::string& error);

  // The recorded starts, ascending. A missing data file is an empty
  // history; a file the calendar would not accept (a date out of range, a
  // short read) is an error, so the tool never builds on a partial history.
  // A data file that is a link, a FIFO or a folder is an error too: the
  // calendar opens only a regular file there, and a save would replace it.
  bool LoadHistory(std::vector<int>& history, std::string& error);

  // The same, except that entries outside the accepted range are left out
  // and each is described in leftOut ("entry 2 of 5 is 2035-03-01"), so
  // that export, clear and restore still serve a file the calendar rejects.
  bool LoadAcceptedEntries(std::vector<int>& history, std::vector<std::string>& leftOut, std::string& error);

  // The backup's starts ("MCDates.dat.bak"), read as the data file is; false
  // with a reason when there is none or it cannot be used.
  bool LoadBackup(std::vector<int>& history, std::string& error);

  // The settings word as the calendar reads it at start. A hive that cannot
  // be used (HiveProblem) gives the defaults, and is left untouched.
  OptionsWord ReadOptions();

  // The previous file is copied to "MCDates.dat.bak", then the history is
  // saved as the calendar saves it: temporary file, flush, rename. The
  // backup is replaced only by a history worth keeping: never by an empty
  // one, nor by the history it already holds, nor by a file the calendar
  // rejects (the save keeps that one as "MCDates.dat.rejected"). False with
  // a reason when any step failed; the data file is then as it was.
  bool SaveHistory(const std::vector<int>& history, std::string& error);

  // The data file's path for messages: the host path.
  std::string DataFileHostPath() const;
  std::string BackupHostPath() const;

 private:
  void ReadInstallFolder();
  bool BackUpDataFile(std::string& error);
  bool BackupWanted() const;
  bool ReadHistoryAt(const char16_t* name, bool lenient, std::vector<int>& history, std::vector<std::string>& leftOut,
                     bool& exists, std::string& error) const;
  std::string BackupSummary() const;

  std::string m_hostFolder;
  std::string m_hiveProblem;
  std::u16string m_installFolder;   // device path
};
