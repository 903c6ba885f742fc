// Any bytes as a CalDAV server's answer: the WebDAV multistatus reader (a
// PROPFIND or REPORT answer) and the event checks made on a resource the
// server hands back (whether it is still one of ours, its fingerprint).
// None may crash, hang or read out of bounds; a reader that accepts the text
// hands back resources that each name an address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/calendar_resources.h"
#include "tools/dav_multistatus.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<DavResource> resources;
  std::string error;
  if (ReadMultistatus(text, resources, error)) {
    for (const DavResource& resource : resources) {
      if (resource.href.empty()) std::abort();
      IsOwnEvent(resource.calendarData, "predicted-next@pelda-dates");
      Fingerprint(resource.calendarData);
    }
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }
  IsOwnEvent(text, "recorded-2024-01-05@pelda-dates");
  Fingerprint(text);
  return 0;
}
