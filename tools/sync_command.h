// The CalDAV commands of pelda-dates: sync (the exported events kept in
// step with a calendar on a server), calendars (the ones an account has)
// and login (a password for the secret service).
#pragma once

#include <string>

#include "tools/commands.h"

struct SyncOptions {
  std::string url;        // a calendar, or a server/account to look in
  int months = 12;
  int remindDays = -1;    // < 0: no reminders
  bool dryRun = false;
  std::string caFile;
};

// Without a URL, the settings of the sync configuration file (sync_config.h);
// its device folder counts unless one was given on the command line.
int RunSync(ToolContext context, SyncOptions options, bool deviceGiven);
int RunCalendars(const std::string& url, const std::string& caFile);
int RunLogin(const std::string& url, const std::string& caFile);
