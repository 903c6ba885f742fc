// HTTP for a CalDAV server, through libcurl. Every address is checked
// before it is asked: https with the certificate verified (against the
// system's authorities, or one file of them), or plain http to a loopback
// address only, so a password never crosses a network in clear text.
// Credentials come from the user's ~/.netrc (libcurl reads it), and when the
// server still asks, from the desktop's secret service (see credentials.h).
// Redirects are not followed by libcurl: the caller follows the ones it
// expects, each checked again.
#pragma once

#include <string>
#include <vector>

#include "tools/dav_multistatus.h"

// Why a request got no HTTP answer at all.
enum class TransportFailure { None, Unreachable, Timeout, Tls, Refused, Other };

struct HttpAnswer {
  TransportFailure failure = TransportFailure::None;
  std::string failureText;   // libcurl's words when failure != None
  long status = 0;
  std::string etag;
  std::string location;
  std::string body;
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::string> headers;   // "Name: value"
  std::string body;
};

// Empty when url may be asked (https, or http to 127.0.0.0/8, ::1 or
// localhost), else why not.
std::string UrlPolicyProblem(const std::string& url);

// href (absolute, or a path the server wrote) resolved against base.
std::string ResolveUrl(const std::string& base, const std::string& href);

// The path of url ("/" for a bare server address).
std::string PathOf(const std::string& url);

// scheme://host[:port]/ of url: the key of its password.
std::string ServerOf(const std::string& url);

// A path segment for a name, every byte outside the unreserved set escaped.
std::string EscapePathSegment(const std::string& name);

class CalDavClient {
 public:
  struct Settings {
    std::string caFile;        // empty: the system's authorities
    long connectSeconds = 10;
    long totalSeconds = 60;
    bool useSecretService = true;
  };
  explicit CalDavClient(Settings settings);
  ~CalDavClient();
  CalDavClient(const CalDavClient&) = delete;
  CalDavClient& operator=(const CalDavClient&) = delete;

  // One request; a refused address comes back as TransportFailure::Refused.
  // A 401 is asked once more with the secret service's password for the
  // server, if it holds one.
  HttpAnswer Send(const HttpRequest& request);

  // PROPFIND with depth and the given <prop> children (XML text), the
  // 207 answer read as a multistatus. False with a message otherwise.
  bool Propfind(const std::string& url, int depth, const std::string& props, std::vector<DavResource>& resources,
                HttpAnswer& answer, std::string& error);

 private:
  HttpAnswer SendOnce(const HttpRequest& request);

  Settings m_settings;
  void* m_curl = nullptr;   // CURL*
  std::string m_user;       // from the secret service, once asked,
  std::string m_password;   // and given to m_secretServer alone
  std::string m_secretServer;
  bool m_askedSecret = false;
};

// A sentence for an answer that was not the one hoped for: the transport
// failure, or what the HTTP status means for a calendar ("wrong user name or
// password", "the server's storage is full", ...).
std::string DescribeAnswer(const HttpAnswer& answer, const std::string& url);
