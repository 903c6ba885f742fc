/*
 * Stores the record of one calendar as a JSON file and reads it back. SyncStatePath derives the
 * file name from the collection's URL, and the URL is also written inside, where LoadSyncState
 * compares it. SaveSyncState writes a temporary file beside the target and renames it, so a failed
 * write leaves the previous record in place.
 */
#include "tools/sync_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/kernel/host_file.h"
#include "tools/calendar_resources.h"

namespace {

std::string StateFolder() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/pelda-dates/sync";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && home[0] != 0 ? home : ".") + "/.local/state/pelda-dates/sync";
}

// Each missing folder of path made 0700.
bool MakeFolders(const std::string& path) {
  // For /a/b this makes /a, then /a/b; the search starts at 1 so that the empty name before the
  // leading slash is not tried.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

std::string SyncStatePath(const std::string& collection) {
  return StateFolder() + "/" + Fingerprint(collection) + ".json";
}

bool LoadSyncState(const std::string& path, const std::string& collection, SyncState& state, std::string& error) {
  state = SyncState{};
  state.collection = collection;
  std::string text;
  if (!kernel::ReadRegularHostFile(path, text, 16u << 20)) {
    // Other failures must not pass as an empty state: every wanted event would then be planned as
    // a Create.
    if (errno == ENOENT) return true;
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object() || json.value("collection", "") != collection ||
      !json.contains("events") || !json["events"].is_object()) {
    error = path + " is not a sync record of " + collection + "; move it away to start afresh";
    return false;
  }
  for (const auto& [uid, event] : json["events"].items()) {
    if (!event.is_object()) continue;
    // left_to_user is written only when true, so a missing one reads as false.
    state.events[uid] = {event.value("href", ""), event.value("etag", ""), event.value("digest", ""),
                         event.value("left_to_user", false)};
  }
  return true;
}

bool SaveSyncState(const std::string& path, const SyncState& state, std::string& error) {
  nlohmann::json json;
  json["collection"] = state.collection;
  // Set even with no events, since LoadSyncState refuses a file without an events object.
  json["events"] = nlohmann::json::object();
  for (const auto& [uid, event] : state.events) {
    json["events"][uid] = {{"href", event.href}, {"etag", event.etag}, {"digest", event.digest}};
    if (event.leftToUser) json["events"][uid]["left_to_user"] = true;
  }
  const std::string text = json.dump(1) + "\n";
  const std::string folder = path.substr(0, path.rfind('/'));
  const std::string temporary = path + ".tmp";
  auto fail = [&](const std::string& what) {
    error = "cannot " + what + " " + path + ": " + std::strerror(errno) + " (the calendar may be out of step)";
    return false;
  };
  if (!MakeFolders(folder)) return fail("make the folder of");
  const int fd = kernel::CreateFreshHostFile(temporary);
  if (fd < 0) return fail("write");
  // The mode is set before the text goes in, and fsync comes before the rename so that the final
  // name does not come to stand for data not yet on disk.
  const bool written = fchmod(fd, 0600) == 0 && kernel::WriteAllToHostFile(fd, text) && fsync(fd) == 0;
  // fail reads errno, which close and unlink may overwrite, so the cause is saved and put back
  // before the call.
  const int writeError = errno;
  close(fd);
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int cause = written ? errno : writeError;
    unlink(temporary.c_str());
    errno = cause;
    return fail("write");
  }
  return true;
}
