/*
 * Sends one HTTP request at a time through a single reused libcurl handle and turns the outcome
 * into an HttpAnswer or a sentence for the user. Propfind builds its XML and goes through Send,
 * which calls SendOnce and, after a 401, may call it again with a password from the secret
 * service. SendOnce checks the address before touching the network, so the retry is checked too.
 * The password found stays in the client and goes only to requests whose ServerOf equals the
 * server it was looked up for.
 */
#include "tools/caldav_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <cctype>
#include <memory>

#include "tools/credentials.h"

namespace {

struct UrlFree {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlPtr = std::unique_ptr<CURLU, UrlFree>;

struct ListFree {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// A part the URL lacks and a failed read both give an empty string. The text is libcurl's, so it
// is copied before curl_free.
std::string Part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return {};
  std::string value = text;
  curl_free(text);
  return value;
}

// With no flags libcurl wants a full address with a scheme it knows: "server/cal" gives null.
UrlPtr ParseUrl(const std::string& text) {
  UrlPtr url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return nullptr;
  return url;
}

// Only the text is judged and no name is looked up, so a name such as "127.server" is not
// loopback. libcurl keeps the brackets of an IPv6 host, and inet_pton takes it without them.
bool IsLoopbackHost(std::string host) {
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  // The data has no closing null, so the length is passed. Returning any other count would make
  // libcurl stop the transfer.
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// The ETag and Location headers of the last answer (a 401 before a retry
// has its own, which the retry's replace).
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
  auto* answer = static_cast<HttpAnswer*>(user);
  const std::string line(data, size * count);
  // The first colon splits the line, so those in a Location address or a quoted ETag stay in the
  // value.
  const auto colon = line.find(':');
  if (line.rfind("HTTP/", 0) == 0) {
    answer->etag.clear();
    answer->location.clear();
  } else if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string value = line.substr(colon + 1);
    const auto first = value.find_first_not_of(" \t");
    const auto last = value.find_last_not_of(" \t\r\n");
    // A blank value must be caught first, as substr would throw at npos. Only blanks and the line
    // end go; an ETag keeps its quotes.
    value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    if (name == "etag") answer->etag = value;
    if (name == "location") answer->location = value;
  }
  return size * count;
}

// The groups follow the advice DescribeAnswer gives: Tls leads to the hint about --ca-file, so
// only certificate and TLS handshake errors belong there.
TransportFailure FailureOf(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return TransportFailure::Unreachable;
    case CURLE_OPERATION_TIMEDOUT:
      return TransportFailure::Timeout;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return TransportFailure::Tls;
    default:
      return TransportFailure::Other;
  }
}

}  // namespace

std::string UrlPolicyProblem(const std::string& text) {
  UrlPtr url = ParseUrl(text);
  if (!url) return text + " is not a URL";
  const std::string scheme = Part(url.get(), CURLUPART_SCHEME);
  if (scheme == "https") return {};
  if (scheme == "http" && IsLoopbackHost(Part(url.get(), CURLUPART_HOST))) return {};
  if (scheme == "http") return text + " is plain http to another machine; only https is used beyond this one";
  return text + " is neither an https nor an http URL";
}

// Setting a URL on a handle that already holds one resolves it: with base path /cal/a, href b
// gives /cal/b, while /dav/b replaces the whole path. An href that cannot be resolved comes back
// unchanged.
std::string ResolveUrl(const std::string& base, const std::string& href) {
  UrlPtr url = ParseUrl(base);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, href.c_str(), 0) != CURLUE_OK) return href;
  return Part(url.get(), CURLUPART_URL);
}

std::string PathOf(const std::string& text) {
  UrlPtr url = ParseUrl(text);
  const std::string path = url ? Part(url.get(), CURLUPART_PATH) : std::string();
  return path.empty() ? "/" : path;
}

std::string ServerOf(const std::string& text) {
  UrlPtr url = ParseUrl(text);
  if (!url) return text;
  std::string server = Part(url.get(), CURLUPART_SCHEME) + "://" + Part(url.get(), CURLUPART_HOST);
  char* port = nullptr;
  // CURLU_DEFAULT_PORT writes out an implied port, so an https address without one and the same
  // with :443 give the same key.
  if (curl_url_get(url.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK && port != nullptr) {
    server += std::string(":") + port;
  }
  curl_free(port);
  return server + "/";
}

// A slash is escaped too: "a/b" becomes "a%2Fb" and stays one segment.
std::string EscapePathSegment(const std::string& name) {
  char* escaped = curl_easy_escape(nullptr, name.c_str(), static_cast<int>(name.size()));
  std::string text = escaped != nullptr ? escaped : "";
  curl_free(escaped);
  return text;
}

CalDavClient::CalDavClient(Settings settings) : m_settings(std::move(settings)) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  m_curl = curl_easy_init();
}

CalDavClient::~CalDavClient() {
  curl_easy_cleanup(static_cast<CURL*>(m_curl));
  curl_global_cleanup();
}

HttpAnswer CalDavClient::Send(const HttpRequest& request) {
  HttpAnswer answer = SendOnce(request);
  if (answer.status == 401 && !m_askedSecret && m_settings.useSecretService) {
    // Set before the lookup, so the service is asked at most once per client even when it has no
    // password. Later requests to that server get the password in SendOnce without a new lookup.
    m_askedSecret = true;
    m_secretServer = ServerOf(request.url);
    if (LookUpPassword(m_secretServer, m_user, m_password)) answer = SendOnce(request);
  }
  return answer;
}

HttpAnswer CalDavClient::SendOnce(const HttpRequest& request) {
  HttpAnswer answer;
  const std::string problem = UrlPolicyProblem(request.url);
  if (!problem.empty()) {
    answer.failure = TransportFailure::Refused;
    answer.failureText = problem;
    return answer;
  }
  CURL* curl = static_cast<CURL*>(m_curl);
  if (curl == nullptr) {
    answer.failure = TransportFailure::Other;
    answer.failureText = "libcurl could not start";
    return answer;
  }
  curl_easy_reset(curl);
  std::unique_ptr<curl_slist, ListFree> headers;
  // Appending returns the head of the same list, so the pointer is released first; otherwise reset
  // would free the list it was just given. The list must live until the transfer ends.
  for (const std::string& h : request.headers) headers.reset(curl_slist_append(headers.release(), h.c_str()));
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  // POSTFIELDS makes the request a POST and CUSTOMREQUEST replaces only the method word. libcurl
  // does not copy the body, so request must outlive the transfer; the explicit size lets null
  // bytes through.
  if (!request.body.empty()) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  } else if (request.method == "GET" || request.method == "DELETE") {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
  if (!m_password.empty() && ServerOf(request.url) == m_secretServer) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_password.c_str());
  }
  // With two methods allowed, libcurl may first send a request to learn which the server takes, so
  // one call here can see several answers.
  curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!m_settings.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, m_settings.caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, m_settings.connectSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, m_settings.totalSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "pelda-dates");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer);
  const CURLcode code = curl_easy_perform(curl);
  // An HTTP error such as 404 still counts as CURLE_OK; only a failed transfer lands here, leaving
  // status 0.
  if (code != CURLE_OK) {
    answer.failure = FailureOf(code);
    answer.failureText = errorText[0] != 0 ? errorText : curl_easy_strerror(code);
    return answer;
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  return answer;
}

// props goes in as raw XML and can rely on the prefixes d and c declared here. answer is filled on
// failure too, so a caller can read the status and location of a redirect.
bool CalDavClient::Propfind(const std::string& url, int depth, const std::string& props,
                            std::vector<DavResource>& resources, HttpAnswer& answer, std::string& error) {
  HttpRequest request;
  request.method = "PROPFIND";
  request.url = url;
  request.headers = {"Depth: " + std::to_string(depth), "Content-Type: application/xml; charset=utf-8"};
  request.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                 "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>" +
                 props + "</d:prop></d:propfind>";
  answer = Send(request);
  if (answer.failure != TransportFailure::None || answer.status != 207) {
    error = DescribeAnswer(answer, url);
    return false;
  }
  if (!ReadMultistatus(answer.body, resources, error)) {
    error = url + ": " + error;
    return false;
  }
  return true;
}

std::string DescribeAnswer(const HttpAnswer& answer, const std::string& url) {
  switch (answer.failure) {
    case TransportFailure::None:
      break;
    case TransportFailure::Unreachable:
      return "cannot reach the server of " + url + " (" + answer.failureText + "); is it running?";
    case TransportFailure::Timeout:
      return "the server of " + url + " did not answer in time (" + answer.failureText + ")";
    case TransportFailure::Tls:
      return "the server of " + url + " could not be verified (" + answer.failureText +
             "); for a private certificate authority give its certificate with --ca-file";
    case TransportFailure::Refused:
      return answer.failureText;
    case TransportFailure::Other:
      return "the request to " + url + " failed: " + answer.failureText;
  }
  const std::string status = " (HTTP " + std::to_string(answer.status) + ")";
  switch (answer.status) {
    case 401:
      // ServerOf gives the same key that Send looks the password up by.
      return "the server refused the user name or password for " + url + status +
             "; put them in ~/.netrc or run 'pelda-dates login " + ServerOf(url) + "'";
    case 403:
      return "the server does not let this user change " + url + status;
    case 404:
      return "there is no such calendar: " + url + status;
    case 412:
      return url + " was changed on the server" + status;
    case 507:
      return "the server's storage is full; " + url + " was not written" + status;
    default:
      break;
  }
  if (answer.status >= 300 && answer.status < 400) return url + " moved to " + answer.location + status;
  return "the server answered " + url + " with an error" + status;
}
