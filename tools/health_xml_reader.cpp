// Apple Health's export.xml. A phone's export holds every step and heart
// beat counted for years (hundreds of megabytes), so it is streamed with
// libxml2's reader: one node at a time, memory bounded whatever the size.
// Only the attributes of <Record> elements are looked at, and only the two
// record types of bleeding are kept. No DTD is loaded and no entity is
// expanded: the file's internal DTD subset is read past, never fetched.
#include <fcntl.h>
#include <libxml/xmlreader.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "tools/date_cells.h"
#include "tools/date_edits.h"
#include "tools/import_readers.h"
#include "tools/input_text.h"

namespace {

constexpr std::string_view kFlowType = "HKCategoryTypeIdentifierMenstrualFlow";
constexpr std::string_view kSpottingType = "HKCategoryTypeIdentifierIntermenstrualBleeding";
// A flow's value: HealthKit's menstrual-flow names, or those of the
// vaginal-bleeding values that took their place in iOS 18 (the same
// Unspecified, Light, Medium, Heavy and None), either of which an export
// may write.
constexpr std::string_view kFlowPrefixes[] = {"HKCategoryValueMenstrualFlow", "HKCategoryValueVaginalBleeding"};
constexpr std::string_view kNoFlowSuffix = "None";

// Whether value is a flow value, and then whether it is a bleeding one.
bool IsFlowValue(std::string_view value, bool& bleeding) {
  for (std::string_view prefix : kFlowPrefixes) {
    if (value.substr(0, prefix.size()) != prefix) continue;
    bleeding = value.substr(prefix.size()) != kNoFlowSuffix;
    return true;
  }
  return false;
}

struct ReaderFree {
  void operator()(xmlTextReader* r) const { xmlFreeTextReader(r); }
};

// Collects the first error libxml2 reports, with its line, instead of
// printing it.
struct ErrorSink {
  int line = 0;
  std::string message;
};

void OnXmlError(void* user, xmlErrorPtr e) {
  auto& sink = *static_cast<ErrorSink*>(user);
  if (!sink.message.empty() || e == nullptr) return;
  sink.line = e->line;
  sink.message = e->message != nullptr ? e->message : "malformed XML";
  while (!sink.message.empty() && (sink.message.back() == '\n' || sink.message.back() == ' ')) sink.message.pop_back();
}

std::string_view View(const xmlChar* text) {
  return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

// The type, value and start of the record the reader is on, read without
// copying.
struct RecordAttributes {
  std::string type, value, startDate;
};

bool ReadRecordAttributes(xmlTextReader* reader, RecordAttributes& record) {
  record = {};
  bool wanted = false;
  for (int more = xmlTextReaderMoveToFirstAttribute(reader); more == 1;
       more = xmlTextReaderMoveToNextAttribute(reader)) {
    const std::string_view name = View(xmlTextReaderConstLocalName(reader));
    if (name == "type") {
      const std::string_view type = View(xmlTextReaderConstValue(reader));
      if (type != kFlowType && type != kSpottingType) break;  // the common case: a record of something else
      record.type = type;
      wanted = true;
    } else if (name == "value") {
      record.value = View(xmlTextReaderConstValue(reader));
    } else if (name == "startDate") {
      record.startDate = View(xmlTextReaderConstValue(reader));
    }
  }
  xmlTextReaderMoveToElement(reader);
  return wanted;
}

}  // namespace

bool ReadHealthXmlDays(const std::string& path, ImportedDays& out, InputError& error) {
  out = {};
  out.layout = "Apple Health's export";
  long long size = 0;
  const int fd = OpenRegularInput(path, size, error);
  if (fd < 0) return false;
  std::unique_ptr<xmlTextReader, ReaderFree> reader(xmlReaderForFd(
      fd, nullptr, nullptr,
      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT | XML_PARSE_BIG_LINES));
  if (!reader) {
    close(fd);
    error = {0, "cannot be read as XML"};
    return false;
  }
  ErrorSink sink;
  xmlTextReaderSetStructuredErrorHandler(reader.get(), OnXmlError, &sink);

  bool sawRoot = false;
  RecordAttributes record;
  int status = 0;
  while ((status = xmlTextReaderRead(reader.get())) == 1) {
    if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) continue;
    const std::string_view name = View(xmlTextReaderConstLocalName(reader.get()));
    if (!sawRoot) {
      sawRoot = true;
      if (name != "HealthData") {
        error = {
            xmlTextReaderGetParserLineNumber(reader.get()),
            "is XML but not an Apple Health export (its first element is <" + Printable(name) + ">, not <HealthData>)"};
        close(fd);
        return false;
      }
      continue;
    }
    if (name != "Record" || !ReadRecordAttributes(reader.get(), record)) continue;
    // The line of the record's start tag; the parser itself has read ahead.
    const int line = static_cast<int>(xmlGetLineNo(xmlTextReaderCurrentNode(reader.get())));
    const std::optional<int> day = ParseDateCell(record.startDate);
    if (!day) {
      error = {line, "holds a bleeding record whose startDate '" + Printable(record.startDate) + "' is not a date"};
      close(fd);
      return false;
    }
    bool bleeding = false;
    if (record.type == kSpottingType) {
      out.skipped.push_back({line, "spotting (intermenstrual bleeding), not a period day"});
    } else if (!IsFlowValue(record.value, bleeding)) {
      error = {line, "holds a menstrual flow record whose value '" + Printable(record.value) + "' is not a flow"};
      close(fd);
      return false;
    } else if (bleeding) {
      out.days.push_back({*day, line});
    }
  }
  close(fd);
  if (status < 0 || !sink.message.empty()) {
    error = {sink.line, "is not well-formed XML: " + Printable(sink.message, 120)};
    return false;
  }
  if (!sawRoot) {
    error = {0, "holds no XML element"};
    return false;
  }
  return true;
}
