// CalDAV passwords in the desktop's secret service (GNOME Keyring, KWallet
// and the like, through libsecret), one per server, never in a file of
// ours. A user who keeps them in ~/.netrc needs none of this: libcurl
// reads that file itself.
#pragma once

#include <string>

// The user and password stored for server (scheme://host:port/); false when
// there is none or no secret service answers.
bool LookUpPassword(const std::string& server, std::string& user, std::string& password);

// Stores them, replacing an earlier pair for server; false with a reason.
bool StorePassword(const std::string& server, const std::string& user, const std::string& password,
                   std::string& error);

// One line from the terminal (standard input), without the line break. With
// hidden set, the terminal does not echo what is typed. False at the end of
// the input.
bool AskLine(const std::string& prompt, bool hidden, std::string& line);
