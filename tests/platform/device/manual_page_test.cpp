// The manual page is written from the same tables as --help: every option
// with its default, every script line and key name, and the parts only the
// page has (the dump, the keys of the window, the device folder).
#include <gtest/gtest.h>

#include "platform/device/manual_page.h"
#include "platform/device/options.h"
#include "platform/device/script.h"

namespace device {
namespace {

// A name as roff writes it: hyphens escaped.
std::string Roff(std::string text) {
  std::string out;
  for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

TEST(ManualPage, ListsEveryOptionOfTheHelpWithItsDefault) {
  const std::string page = ManualPage("9.8.7");
  EXPECT_NE(page.find(".TH POCKETPC 1"), std::string::npos);
  EXPECT_NE(page.find("pocketpc 9.8.7"), std::string::npos);
  for (const OptionText& option : DescribeOptions("R", "D")) {
    EXPECT_NE(page.find("\\fB" + Roff(option.name) + "\\fR"), std::string::npos) << option.name;
    // Defaults that do not depend on where pocketpc runs read the same.
    if (!option.defaultText.empty() && option.defaultText != "R" && option.defaultText != "D") {
      EXPECT_NE(page.find("Default: " + Roff(option.defaultText)), std::string::npos) << option.name;
    }
  }
}

TEST(ManualPage, DocumentsScriptLinesDumpKeysAndDeviceFolder) {
  const std::string page = ManualPage("1");
  for (const ScriptCommand& command : ScriptCommands()) {
    EXPECT_NE(page.find("\\fB" + Roff(command.usage) + "\\fR"), std::string::npos) << command.usage;
  }
  for (const std::string& key : ScriptKeyNames()) EXPECT_NE(page.find(key), std::string::npos) << key;
  for (const char* section : {".SH KEYS", ".SH SCRIPT LINES", ".SH DUMP FORMAT", ".SH DEVICE FOLDER", ".SH FILES",
                              ".SH EXIT STATUS"}) {
    EXPECT_NE(page.find(section), std::string::npos) << section;
  }
  for (const char* word : {"\"processes\"", "\"children\"", "F12", "~/.local/share/pocketpc", "MCDates.dat"}) {
    EXPECT_NE(page.find(word), std::string::npos) << word;
  }
}

TEST(ManualPage, NoLineStartsWithAControlCharacterByAccident) {
  // Every line the page means as a request starts with one of these.
  const std::string page = ManualPage("1");
  size_t at = 0;
  while (at < page.size()) {
    size_t end = page.find('\n', at);
    const std::string line = page.substr(at, end - at);
    if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
      const bool request = line.starts_with(".\\\"") || line.starts_with(".TH") || line.starts_with(".SH") ||
                           line.starts_with(".PP") || line.starts_with(".TP") || line.starts_with(".B") ||
                           line.starts_with(".RS") || line.starts_with(".RE") || line.starts_with(".nf") ||
                           line.starts_with(".fi") || line.starts_with(".br") || line.starts_with(".nh") ||
                           line.starts_with(".ad");
      EXPECT_TRUE(request) << line;
    }
    at = end == std::string::npos ? page.size() : end + 1;
  }
}

}  // namespace
}  // namespace device
