// The data file "MCDates.dat": the cycle history on disk.
//
// The file holds the entries as little-endian unsigned 16-bit day numbers,
// in ascending order, with no header: its length is twice the number of
// entries, and an empty file is an empty history. It lives in the program's
// folder; both the program and the Today plug-in open it exclusively and only
// for the length of one read or write.
//
// Loading keeps only entries that can be trusted:
// - a file with more whole entries than there are days in the accepted
//   range cannot hold a valid history: it is rejected before anything is
//   read from it (so a huge file costs neither time nor memory);
// - an entry outside 1970-01-01..2030-12-31 rejects the whole file;
// - a read that stops early keeps the whole entries that arrived, never
//   zero-filled places a later save would write back as dates;
// - entries out of order or repeated are sorted and made unique.
//
// A read error is not damage: a data file that is there but could not be
// read whole (no permission, an I/O error, held open) is reported, and no
// save replaces it, so a passing fault cannot cost the user their dates. An
// absent file, or a name holding no regular file (a link, a FIFO), is an
// empty history that a save replaces.
//
// Saving never leaves a half-written file behind: the entries go to a fresh
// "MCDates.tmp" in the same folder (api/fresh_file.h), are flushed, and the
// temporary file is renamed over "MCDates.dat". A file that the loader
// rejects is kept as "MCDates.dat.rejected" (".1", ".2" ... after it when
// that is taken: a kept copy never replaces an earlier one) before a save
// replaces it, so one bad entry cannot silently cost the user every recorded
// date; the copy is made at save time (a rename of the old file) so it holds
// the file's exact bytes. Temporary files left by a crash are removed when
// the program next loads the history.
#pragma once

#include "model/cycle_history.h"
#include "platform/api/wintypes.h"

// The folder the calendar is installed into (its install manifest, written
// by app/CMakeLists.txt, names the same); the data file lies there.
inline constexpr const WCHAR* DefaultInstallFolder = u"\\Program Files\\Pelda";
inline constexpr const WCHAR* DataFileName = u"MCDates.dat";
inline constexpr const WCHAR* DataFileTempName = u"MCDates.tmp";
inline constexpr const WCHAR* DataFileRejectedName = u"MCDates.dat.rejected";
// The data tool keeps the previous file as "MCDates.dat.bak", copied
// through this temporary name.
inline constexpr const WCHAR* DataFileBackupTempName = u"MCDates.bak.tmp";

enum class HistoryFileStatus {
  Loaded,        // every whole entry arrived and passed the checks
  NoPath,        // the folder and name do not fit the path limit; no file was touched
  NotOpened,     // no file, or the name holds no regular file (a folder, a link, a FIFO)
  Unreadable,    // a regular file is there and could not be opened or measured; the history is empty
  NoMemory,      // the entries could not be held
  ShortRead,     // fewer bytes arrived than the file's whole entries
  InvalidEntry,  // an entry lies outside the accepted range; the history is empty
  TooLarge,      // longer than any valid file; nothing was read, the history is empty
};

// The most whole entries a valid file holds: one per day of the accepted range.
inline constexpr DWORD MaxDataFileEntries = LastAcceptedEntry - FirstAcceptedEntry + 1;

// Decodes the bytes read from a file of fileSize bytes (a trailing odd byte
// is ignored) into out: the whole entries that arrived, range-checked,
// sorted and made unique. InvalidEntry empties out. ShortRead when fewer
// than the file's whole entries arrived (the arrived entries are kept and
// checked all the same). out keeps its growth step.
HistoryFileStatus DecodeHistoryBytes(const BYTE* data, DWORD bytesRead, DWORD fileSize, CycleHistory& out);

// The entries as the file stores them: two little-endian bytes each. out
// must hold 2 x history.GetSize() bytes.
void EncodeHistoryBytes(const CycleHistory& history, BYTE* out);

// Whether a save may replace the data file after a load that answered
// `loaded`: not when a file was there and could not be read whole
// (Unreadable, ShortRead, NoMemory), since its dates would be lost.
bool SaveMayReplace(HistoryFileStatus loaded);

// Removes the temporary files of the data file's writers (the program's
// save, the data tool's backup) from folder: one is left only by a crash.
void RemoveDataFileTemporaries(LPCWSTR folder);

// The save itself, for a given device folder: temporary file, flush, a
// rejected file kept aside, rename. False when any step failed (the old file
// is then as it was); shows nothing. The host's data tool saves through it.
bool WriteHistoryFileIn(LPCWSTR folder, const CycleHistory& history);

// Reads and decodes the file at path (opened exclusively). bytesRead and
// fileSize tell the caller what arrived. out is emptied first.
HistoryFileStatus ReadHistoryFile(LPCWSTR path, CycleHistory& out, DWORD& bytesRead, DWORD& fileSize);

// The program's start-up load of "MCDates.dat" beside the program. Clears
// history (growth step 10); when "MCDates.dat" is missing, the first other
// file of the folder whose name ends in ".dat" is renamed to it (a file
// copied over from another device keeps working). Then:
// - no file or no path: history empty, stats unchanged, no message;
// - a file that could not be opened or measured: message 140 (path, 0
//   bytes read), history empty, stats unchanged;
// - short read: message 140 (path, bytes read), the arrived entries stay,
//   stats unchanged;
// - an entry out of range, or a file too large to be valid: message 141
//   (path), history empty, stats unchanged, the file untouched until the
//   next save keeps it as the rejected copy;
// - otherwise stats are computed from the history.
HistoryFileStatus LoadCycleHistory(CycleHistory& history, CycleStats& stats);

// Recomputes stats and writes history to "MCDates.dat" beside the program
// (temporary file, flush, rename). `loaded` is what the start-up load
// answered: when the file it found could not be read (SaveMayReplace), the
// save is refused. A refusal or any failure shows message 135 (path) and
// leaves the old file as it was; false then. When the path does not fit the
// path limit nothing is written, no message shows, and false returns.
bool SaveCycleHistory(const CycleHistory& history, CycleStats& stats, HistoryFileStatus loaded);

// The Today plug-in's reload of the history from the file at path (the
// plug-in forms it from the install folder in the registry; null when it
// could not). Shows nothing. Fails, with history empty and stats unchanged,
// for no path, a file that cannot be opened or is empty, a short read, an
// entry out of range or a file too large to be valid; otherwise stats are computed and true returns.
bool ReloadHistoryFile(LPCWSTR path, CycleHistory& history, CycleStats& stats);
