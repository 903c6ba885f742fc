/*
 * Parses a WebDAV answer into a libxml2 tree and copies what it needs into plain records, one for
 * each response that has an address. The tree lives only during the call, and the records hold
 * their own strings. Small helpers find elements by namespace and name and accept a null node, so
 * lookups can be chained without checks between them.
 */
#include "tools/dav_multistatus.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>

namespace {

constexpr const char* kDav = "DAV:";
constexpr const char* kCalDav = "urn:ietf:params:xml:ns:caldav";

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Compares the namespace address, not the prefix, so D:href and d:href both match when their
// prefixes are bound to "DAV:".
bool Is(const xmlNode* node, const char* ns, const char* name) {
  return node != nullptr && node->type == XML_ELEMENT_NODE && node->ns != nullptr && node->ns->href != nullptr &&
         std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0 &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Looks at direct children only and returns the first match, or null.
const xmlNode* Child(const xmlNode* node, const char* ns, const char* name) {
  for (const xmlNode* c = node != nullptr ? node->children : nullptr; c != nullptr; c = c->next) {
    if (Is(c, ns, name)) return c;
  }
  return nullptr;
}

std::string Text(const xmlNode* node) {
  if (node == nullptr) return {};
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
  // xmlNodeGetContent returns an allocated copy that the caller must free; the text is already in
  // a std::string by now.
  xmlFree(content);
  // Hrefs and etags are sometimes written with the indentation around them.
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// "HTTP/1.1 200 OK" and the like: a 2xx status, or no status line at all.
bool StatusIsSuccess(const xmlNode* propstat) {
  const xmlNode* status = Child(propstat, kDav, "status");
  if (status == nullptr) return true;
  const std::string line = Text(status);
  const auto space = line.find(' ');
  // In "HTTP/1.1 200 OK" the first space is at 8, so the character at 9 decides. A status without
  // a space counts as failure.
  return space != std::string::npos && line.compare(space + 1, 1, "2") == 0;
}

// Properties that are absent keep their earlier value, so several successful propstats of one
// response add up in the same record.
void ReadProperties(const xmlNode* prop, DavResource& resource) {
  for (const xmlNode* p = prop->children; p != nullptr; p = p->next) {
    if (Is(p, kDav, "resourcetype")) {
      resource.isCalendar = Child(p, kCalDav, "calendar") != nullptr;
    } else if (Is(p, kDav, "displayname")) {
      resource.displayName = Text(p);
    } else if (Is(p, kDav, "current-user-principal")) {
      resource.principalHref = Text(Child(p, kDav, "href"));
    } else if (Is(p, kCalDav, "calendar-home-set")) {
      resource.calendarHomeHref = Text(Child(p, kDav, "href"));
    } else if (Is(p, kDav, "getetag")) {
      resource.etag = Text(p);
    } else if (Is(p, kCalDav, "calendar-data")) {
      resource.calendarData = Text(p);
    }
  }
}

}  // namespace

bool ReadMultistatus(const std::string& text, std::vector<DavResource>& resources, std::string& error) {
  resources.clear();
  // The parser prints no messages of its own; a failure reaches the caller only through error.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS;
  std::unique_ptr<xmlDoc, DocFree> doc(
      xmlReadMemory(text.data(), static_cast<int>(text.size()), "answer.xml", nullptr, options));
  if (!doc) {
    error = "the server's answer is not XML";
    return false;
  }
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!Is(root, kDav, "multistatus")) {
    error = "the server's answer is XML but not a WebDAV multistatus";
    return false;
  }
  for (const xmlNode* r = root->children; r != nullptr; r = r->next) {
    if (!Is(r, kDav, "response")) continue;
    DavResource resource;
    resource.href = Text(Child(r, kDav, "href"));
    // A response that names no address is no resource to act on: taken as
    // one, its empty address would resolve to the collection itself.
    if (resource.href.empty()) continue;
    for (const xmlNode* ps = r->children; ps != nullptr; ps = ps->next) {
      // Properties listed under a 404, for example, are skipped and stay at their defaults.
      if (!Is(ps, kDav, "propstat") || !StatusIsSuccess(ps)) continue;
      if (const xmlNode* prop = Child(ps, kDav, "prop")) ReadProperties(prop, resource);
    }
    // A response without any successful propstat is still listed, with its href alone.
    resources.push_back(std::move(resource));
  }
  return true;
}
