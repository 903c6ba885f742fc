// The small file that names the calendar for a sync run without arguments
// (the systemd user service runs it so): $XDG_CONFIG_HOME/pelda-dates/sync.conf,
// else ~/.config/pelda-dates/sync.conf. Lines "key = value"; '#' starts a
// comment. Keys: url (required), months, remind, ca-file, device.
#pragma once

#include <string>

#include "tools/sync_command.h"

std::string SyncConfigPath();

// Fills options (and device, when the file names one) from the file;
// false with the line and a reason.
bool ReadSyncConfig(const std::string& path, SyncOptions& options, std::string& device, std::string& error);
