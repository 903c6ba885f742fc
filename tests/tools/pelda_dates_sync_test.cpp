// pelda-dates sync against a real CalDAV server: Radicale, started here on
// 127.0.0.1 with its own storage and user, and read back with
// python3-caldav, a client independent of ours. The parts that need no
// server (WebDAV answers, the plan of a sync) are tested in-process.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/tools/pelda_dates_shell.h"
#include "tools/calendar_resources.h"
#include "tools/dav_multistatus.h"
#include "tools/sync_plan.h"

extern char** environ;

namespace {

using namespace pelda_dates_test;

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A port nothing listens on at this moment.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

bool Accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

// A server program of the tests, its output in log, up once it accepts
// connections on port; stopped with the object.
class ServerProcess {
 public:
  ServerProcess() = default;
  ~ServerProcess() { Stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool Start(const std::vector<std::string>& args, const fs::path& log, int port) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    for (int tries = 0; tries < 200; ++tries) {
      if (Accepts(port)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  void Stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
  }

 private:
  pid_t m_pid = 0;
};

// One Radicale server on 127.0.0.1 with user "alice", password "secret",
// storage and log in folder; https when given a certificate and key.
class Radicale {
 public:
  Radicale(fs::path folder, int port, std::string certificate = "", std::string key = "")
      : m_folder(std::move(folder)), m_port(port) {
    WriteText(m_folder / "users", "alice:secret\n");
    std::string config = "[server]\nhosts = 127.0.0.1:" + std::to_string(port) + "\n";
    if (!certificate.empty()) config += "ssl = True\ncertificate = " + certificate + "\nkey = " + key + "\n";
    config += "[auth]\ntype = htpasswd\ndelay = 0\nhtpasswd_filename = " + (m_folder / "users").string() +
              "\nhtpasswd_encryption = plain\n[storage]\nfilesystem_folder = " + (m_folder / "storage").string() +
              "\n[logging]\nlevel = info\n";
    WriteText(m_folder / "config", config);
  }
  ~Radicale() { Stop(); }

  bool Start() {
    const std::string config = (m_folder / "config").string();
    return m_process.Start({"/usr/bin/radicale", "--config", config}, m_folder / "log", m_port);
  }
  void Stop() { m_process.Stop(); }

  // How many requests of this method the server has logged so far.
  int Requests(const std::string& method) const {
    const std::string log = ReadBytes(m_folder / "log");
    int count = 0;
    for (std::size_t at = log.find(method + " request"); at != std::string::npos;
         at = log.find(method + " request", at + 1)) {
      ++count;
    }
    return count;
  }

 private:
  fs::path m_folder;
  int m_port;
  ServerProcess m_process;
};

class PeldaDatesSync : public testing::Test {
 protected:
  PeldaDatesSync() : m_dir("sync") {
    fs::create_directories(InstallFolder(Device()));
    fs::create_directories(m_dir.Path() / "home");
    fs::create_directories(m_dir.Path() / "server");
    SetPassword("secret");
  }

  fs::path Device() const { return m_dir.Path() / "device"; }
  fs::path DataFile() const { return pelda_dates_test::DataFile(Device()); }

  void SetPassword(const std::string& password) {
    const fs::path netrc = m_dir.Path() / "home" / ".netrc";
    WriteText(netrc, "machine 127.0.0.1 login alice password " + password + "\n");
    fs::permissions(netrc, fs::perms::owner_read | fs::perms::owner_write);
  }

  // The tool with a home of its own (its ~/.netrc and state folder), and a
  // secret service that is not there, as on a server without a desktop.
  Outcome Tool(const std::vector<std::string>& args, const std::string& today = "2024-03-10") {
    const fs::path home = m_dir.Path() / "home";
    return Shell("env -u DISPLAY -u XDG_STATE_HOME -u XDG_CONFIG_HOME HOME=" + Quoted(home.string()) +
                 " DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent " + ToolLine(Device(), today, args));
  }

  // python3-caldav of the distribution, as the user alice.
  Outcome Peer(const std::string& url, const std::vector<std::string>& args, const std::string& ca = "") {
    std::string command = (ca.empty() ? "" : "PEER_CA=" + Quoted(ca) + " ") + "/usr/bin/python3 " +
                          Quoted(std::string(PELDA_SOURCE_DIR) + "/tests/tools/caldav_peer.py") + " " +
                          Quoted(url) + " alice secret";
    for (const std::string& a : args) command += " " + Quoted(a);
    return Shell(command);
  }

  // The server's events as "kind first after uid alarm" lines, sorted.
  std::string ServerEvents(const std::string& calendar) {
    const Outcome listed = Peer(calendar, {"list"});
    EXPECT_EQ(listed.status, 0) << listed.output;
    return listed.output;
  }

  // What `export --format ics` gives for the same day, in the same lines
  // (without uid and alarm), read by python3-icalendar.
  std::string ExportedEvents(const std::string& today) {
    const fs::path ics = m_dir.Path() / "export.ics";
    const Outcome exported = Tool({"export", "--format", "ics", "--months", "3", "-o", ics.string()}, today);
    EXPECT_EQ(exported.status, 0) << exported.output;
    const Outcome read = Shell(ReadIcsLine(ics) + " | sort");
    EXPECT_EQ(read.status, 0) << read.output;
    return read.output;
  }

  // The server's lines of our kinds, cut to "kind first after".
  static std::string OwnEvents(const std::string& serverLines) {
    std::istringstream lines(serverLines);
    std::string line, out;
    while (std::getline(lines, line)) {
      if (line.rfind("- ", 0) == 0) continue;
      std::istringstream words(line);
      std::string kind, first, after;
      words >> kind >> first >> after;
      out += kind + " " + first + " " + after + "\n";
    }
    return out;
  }

  std::string StartServer(Radicale& server, int port, const std::string& scheme = "http", const std::string& ca = "") {
    EXPECT_TRUE(server.Start());
    const Outcome made = Peer(scheme + "://127.0.0.1:" + std::to_string(port) + "/", {"make", "cycle"}, ca);
    EXPECT_EQ(made.status, 0) << made.output;
    return made.output.substr(0, made.output.find('\n'));
  }

  test_support::TempFolder m_dir;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The words of the listed event ("kind first after uid alarm") whose line
// begins with prefix ("predicted 2024-03-29 ").
std::vector<std::string> EventOf(const std::string& listing, const std::string& prefix) {
  const std::size_t at = listing.find(prefix);
  if (at == std::string::npos) return {"<no event " + prefix + ">", "", "", "", ""};
  std::istringstream line(listing.substr(at, listing.find('\n', at) - at));
  std::vector<std::string> words;
  for (std::string word; line >> word;) words.push_back(word);
  words.resize(5);
  return words;
}

std::string UidOf(const std::string& listing, const std::string& prefix) { return EventOf(listing, prefix)[3]; }

// The first sync puts what the export holds, reminders on the predicted
// starts; a second one sends nothing; a new start moves the predictions in
// place; the user's own event is never touched.
TEST_F(PeldaDatesSync, KeepsTheCalendarInStepAndLeavesTheUsersEventsAlone) {
  const int port = FreePort();
  Radicale server(m_dir.Path() / "server", port);
  const std::string calendar = StartServer(server, port);
  ASSERT_EQ(Tool({"add", "2024-01-05", "2024-02-02", "2024-03-01"}).status, 0);
  ASSERT_EQ(Peer(calendar, {"add", "dentist-1", "2024-03-29", "Dentist"}).status, 0);
  const std::string usersEvent = "- 2024-03-29 - dentist-1 -\n";

  const Outcome listed = Tool({"calendars", "http://127.0.0.1:" + std::to_string(port) + "/"});
  EXPECT_EQ(listed.status, 0) << listed.output;
  EXPECT_EQ(listed.output, calendar + "  cycle\n");

  // The server URL is enough: the calendar is found from it.
  const Outcome first = Tool({"sync", "http://127.0.0.1:" + std::to_string(port) + "/", "--months", "3", "--remind", "2"});
  ASSERT_EQ(first.status, 0) << first.output;
  const std::string afterFirst = ServerEvents(calendar);
  EXPECT_EQ(OwnEvents(afterFirst), ExportedEvents("2024-03-10"));
  EXPECT_TRUE(Contains(afterFirst, usersEvent)) << afterFirst;
  // The predicted starts, and only they, remind at 09:00 two days before.
  EXPECT_EQ(EventOf(afterFirst, "predicted 2024-03-29 ")[4], "-P1DT15H") << afterFirst;
  EXPECT_EQ(EventOf(afterFirst, "recorded 2024-03-01 ")[4], "-") << afterFirst;
  EXPECT_EQ(EventOf(afterFirst, "fertile ")[4], "-") << afterFirst;

  // The second sync as the systemd unit runs it: the calendar and the
  // options from the configuration file.
  const int puts = server.Requests("PUT");
  const int deletes = server.Requests("DELETE");
  fs::create_directories(m_dir.Path() / "home" / ".config" / "pelda-dates");
  WriteText(m_dir.Path() / "home" / ".config" / "pelda-dates" / "sync.conf",
            "# the calendar of the phone\nurl = " + calendar + "\nmonths = 3\nremind = 2\n");
  const Outcome second = Tool({"sync"});
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(server.Requests("PUT"), puts);
  EXPECT_EQ(server.Requests("DELETE"), deletes);
  EXPECT_EQ(ServerEvents(calendar), afterFirst);

  const Outcome added = Tool({"add", "2024-03-08"});
  ASSERT_EQ(added.status, 0) << added.output;
  const Outcome planned = Tool({"sync", calendar, "--months", "3", "--remind", "2", "--dry-run"});
  EXPECT_EQ(planned.status, 0) << planned.output;
  EXPECT_TRUE(Contains(planned.output, "would create ")) << planned.output;
  EXPECT_EQ(server.Requests("PUT"), puts);

  const Outcome moved = Tool({"sync", calendar, "--months", "3", "--remind", "2"});
  EXPECT_EQ(moved.status, 0) << moved.output;
  const std::string afterMove = ServerEvents(calendar);
  EXPECT_EQ(OwnEvents(afterMove), ExportedEvents("2024-03-10"));
  EXPECT_TRUE(Contains(afterMove, usersEvent)) << afterMove;
}

// A stopped server, a wrong password, no such calendar, plain http to
// another machine: a clear message, a non-zero exit, and the data file as
// it was. The next sync with the server back finishes the work.
TEST_F(PeldaDatesSync, FaultsAreReportedAndTheNextSyncFinishes) {
  const int port = FreePort();
  Radicale server(m_dir.Path() / "server", port);
  const std::string calendar = StartServer(server, port);
  ASSERT_EQ(Tool({"add", "2024-01-05", "2024-02-02"}).status, 0);
  ASSERT_EQ(Tool({"sync", calendar}).status, 0);
  ASSERT_EQ(Tool({"add", "2024-03-01"}).status, 0);
  const std::string data = ReadBytes(DataFile());

  struct Case {
    const char* name;
    std::function<void()> before;
    std::string url;
    const char* message;
  };
  const Case cases[] = {
      {"wrong password", [&] { SetPassword("wrong"); }, calendar, "refused the user name or password"},
      {"no such calendar", [&] { SetPassword("secret"); }, "http://127.0.0.1:" + std::to_string(port) + "/alice/nothing/",
       "there is no such calendar"},
      {"plain http elsewhere", [] {}, "http://192.0.2.1/cal/", "plain http to another machine"},
      {"stopped server", [&] { server.Stop(); }, calendar, "cannot reach the server"},
  };
  for (const Case& c : cases) {
    c.before();
    const Outcome failed = Tool({"sync", c.url});
    EXPECT_EQ(failed.status, 1) << c.name << ": " << failed.output;
    EXPECT_TRUE(Contains(failed.output, c.message)) << c.name << ": " << failed.output;
    EXPECT_EQ(ReadBytes(DataFile()), data) << c.name;
  }

  ASSERT_TRUE(server.Start());
  const Outcome finished = Tool({"sync", calendar});
  EXPECT_EQ(finished.status, 0) << finished.output;
  const std::string events = ServerEvents(calendar);
  EXPECT_TRUE(Contains(events, "recorded 2024-03-01 2024-03-02")) << events;
  EXPECT_EQ(OwnEvents(events), [&] {
    const fs::path ics = m_dir.Path() / "export.ics";
    Tool({"export", "--format", "ics", "-o", ics.string()});
    return Shell(ReadIcsLine(ics) + " | sort").output;
  }());
}

// An event of ours edited on the server: the sync's conditional request
// fails (412), it fetches the event and decides. Still ours (the mark
// kept): it is brought in step. Made the user's own (the mark removed): it
// stays as the user left it, and the sync says so and fails.
TEST_F(PeldaDatesSync, AnEventChangedOnTheServerIsFetchedBeforeAnythingIsDecided) {
  const int port = FreePort();
  Radicale server(m_dir.Path() / "server", port);
  const std::string calendar = StartServer(server, port);
  ASSERT_EQ(Tool({"add", "2024-01-05", "2024-02-02", "2024-03-01"}).status, 0);
  ASSERT_EQ(Tool({"sync", calendar, "--months", "3"}).status, 0);

  // The UIDs are the exporter's; they are read from the server.
  const std::string before = ServerEvents(calendar);
  const std::string noted = UidOf(before, "predicted 2024-03-29 ");
  const std::string taken = UidOf(before, "predicted 2024-04-26 ");
  ASSERT_EQ(Peer(calendar, {"edit", noted, "A note of mine"}).status, 0);
  ASSERT_EQ(Peer(calendar, {"edit", taken, "Mine now", "drop-mark"}).status, 0);
  ASSERT_EQ(Tool({"add", "2024-03-08"}).status, 0);

  const Outcome sync = Tool({"sync", calendar, "--months", "3"});
  EXPECT_EQ(sync.status, 1) << sync.output;
  EXPECT_TRUE(Contains(sync.output, "no longer holds this tool's event " + taken + "; it is left")) << sync.output;
  const std::string events = ServerEvents(calendar);
  EXPECT_FALSE(Contains(events, "predicted 2024-03-29")) << events;
  EXPECT_TRUE(Contains(events, "- 2024-04-26 2024-04-27 " + taken + " -\n")) << events;

  // Left to the user, the event is no concern of the next sync.
  const Outcome again = Tool({"sync", calendar, "--months", "3"});
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(ServerEvents(calendar), events);
}

// A server whose certificate is signed by a private authority: refused
// until that authority is given with --ca-file.
TEST_F(PeldaDatesSync, AnHttpsServerIsVerifiedAgainstTheGivenAuthority) {
  const fs::path tls = m_dir.Path() / "tls";
  fs::create_directories(tls);
  const std::string d = Quoted(tls.string());
  const Outcome made = Shell(
      "(cd " + d +
      " && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=test-authority"
      " && openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=127.0.0.1"
      " && printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext"
      " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2"
      " -extfile san.ext) >/dev/null 2>&1");
  ASSERT_EQ(made.status, 0) << made.output;
  const std::string ca = (tls / "ca.pem").string();
  const int port = FreePort();
  Radicale server(m_dir.Path() / "server", port, (tls / "server.pem").string(), (tls / "server.key").string());
  const std::string calendar = StartServer(server, port, "https", ca);
  ASSERT_EQ(Tool({"add", "2024-02-02", "2024-03-01"}).status, 0);

  const Outcome unverified = Tool({"sync", calendar});
  EXPECT_EQ(unverified.status, 1) << unverified.output;
  EXPECT_TRUE(Contains(unverified.output, "could not be verified")) << unverified.output;
  EXPECT_EQ(server.Requests("PUT"), 0);

  const Outcome verified = Tool({"sync", calendar, "--ca-file", ca});
  EXPECT_EQ(verified.status, 0) << verified.output;
  const Outcome listed = Peer(calendar, {"list"}, ca);
  EXPECT_TRUE(Contains(listed.output, "recorded 2024-03-01 2024-03-02")) << listed.output;
}

// Without ~/.netrc, the password `login` asked for (here on a pipe) is
// taken from the desktop's secret service: a session bus of its own with
// GNOME Keyring unlocked. It is in no file of the tool's.
TEST_F(PeldaDatesSync, LoginKeepsThePasswordInTheSecretService) {
  const int port = FreePort();
  Radicale server(m_dir.Path() / "server", port);
  const std::string calendar = StartServer(server, port);
  ASSERT_EQ(Tool({"add", "2024-02-02", "2024-03-01"}).status, 0);
  fs::remove(m_dir.Path() / "home" / ".netrc");
  const fs::path home = m_dir.Path() / "home";
  const std::string tool = ToolLine(Device(), "2024-03-10", {}) + " ";
  const fs::path script = m_dir.Path() / "session.sh";
  WriteText(script, "set -e\n"
                    "printf keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null\n"
                    "printf 'alice\\nsecret\\n' | " + tool + "login " + Quoted(calendar) + "\n" +
                    tool + "sync " + Quoted(calendar) + "\n");
  fs::create_directories(m_dir.Path() / "runtime");
  fs::permissions(m_dir.Path() / "runtime", fs::perms::owner_all);
  // Under the sanitizers: what libsecret keeps of its own is not the tool's.
  const std::string leaks =
      " LSAN_OPTIONS=fast_unwind_on_malloc=0:suppressions=" + std::string(PELDA_SOURCE_DIR) + "/tests/tools/secret_service.supp";
  const Outcome session =
      Shell("env -u DISPLAY -u XDG_STATE_HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME=" + Quoted(home.string()) +
            " XDG_RUNTIME_DIR=" + Quoted((m_dir.Path() / "runtime").string()) + leaks + " dbus-run-session -- bash " +
            Quoted(script.string()));
  EXPECT_EQ(session.status, 0) << session.output;
  EXPECT_TRUE(Contains(session.output, "created ")) << session.output;
  const Outcome stored = Shell("grep -rlF secret " + Quoted(Device().string()) + " " +
                               Quoted((home / ".local" / "state").string()));
  EXPECT_EQ(stored.status, 1) << stored.output;   // read, and nothing found

  // Outside that session there is no password at all.
  const Outcome refused = Tool({"sync", calendar});
  EXPECT_EQ(refused.status, 1) << refused.output;
  EXPECT_TRUE(Contains(refused.output, "refused the user name or password")) << refused.output;
}

// What Radicale does not do on demand, from a server that does only that:
// an answer that is not XML, and a full storage.
TEST_F(PeldaDatesSync, AnOddServersAnswersAreReportedAsWhatTheyAre) {
  ASSERT_EQ(Tool({"add", "2024-02-02", "2024-03-01"}).status, 0);
  const struct {
    const char* mode;
    const char* message;
  } cases[] = {
      {"not-xml", "the server's answer is not XML"},
      {"full", "the server's storage is full"},
  };
  for (const auto& c : cases) {
    const int port = FreePort();
    ServerProcess server;
    ASSERT_TRUE(server.Start({"/usr/bin/python3", std::string(PELDA_SOURCE_DIR) + "/tests/tools/odd_dav_server.py",
                              std::to_string(port), c.mode},
                             m_dir.Path() / "server" / "odd.log", port));
    const Outcome sync = Tool({"sync", "http://127.0.0.1:" + std::to_string(port) + "/cal/"});
    EXPECT_EQ(sync.status, 1) << c.mode << ": " << sync.output;
    EXPECT_TRUE(Contains(sync.output, c.message)) << c.mode << ": " << sync.output;
  }
}

// WebDAV answers: only a multistatus is read, and only the properties the
// server gave with success.
TEST(DavMultistatus, ReadsWhatTheServerGaveAndRefusesWhatIsNotAnAnswer) {
  const std::string answer =
      "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
      "<response><href>/alice/cycle/</href>"
      "<propstat><prop><resourcetype><collection/><C:calendar/></resourcetype><displayname>Cycle</displayname>"
      "</prop><status>HTTP/1.1 200 OK</status></propstat>"
      "<propstat><prop><C:calendar-home-set><href>/wrong/</href></C:calendar-home-set></prop>"
      "<status>HTTP/1.1 404 Not Found</status></propstat></response>"
      "<response><href> /alice/ </href><propstat><prop><current-user-principal><href>/alice/</href>"
      "</current-user-principal><getetag>\"e1\"</getetag></prop></propstat></response>"
      // A response with no address is no resource (it would stand for the
      // collection itself).
      "<response><propstat><prop><getetag>\"e2\"</getetag></prop></propstat></response></multistatus>";
  std::vector<DavResource> resources;
  std::string error;
  ASSERT_TRUE(ReadMultistatus(answer, resources, error)) << error;
  ASSERT_EQ(resources.size(), 2u);
  EXPECT_TRUE(resources[0].isCalendar);
  EXPECT_EQ(resources[0].displayName, "Cycle");
  EXPECT_EQ(resources[0].calendarHomeHref, "");
  EXPECT_EQ(resources[1].href, "/alice/");
  EXPECT_EQ(resources[1].principalHref, "/alice/");
  EXPECT_EQ(resources[1].etag, "\"e1\"");

  const struct {
    const char* text;
    const char* error;
  } refused[] = {
      {"<html><body>Welcome</body>", "not XML"},
      {"Internal error", "not XML"},
      {"<?xml version=\"1.0\"?><multistatus/>", "not a WebDAV multistatus"},   // no DAV: namespace
      {"<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
       "<m:multistatus xmlns:m=\"DAV:\"><m:response><m:href>&e;</m:href></m:response></m:multistatus>",
       nullptr},
  };
  for (const auto& c : refused) {
    const bool read = ReadMultistatus(c.text, resources, error);
    if (c.error != nullptr) {
      EXPECT_FALSE(read) << c.text;
      EXPECT_TRUE(Contains(error, c.error)) << c.text << ": " << error;
    } else if (read) {
      // An external entity is never fetched (its response is left with no
      // address, so it is no resource at all).
      for (const DavResource& r : resources) EXPECT_FALSE(Contains(r.href, "root:")) << r.href;
    }
  }
}

// The plan: unchanged events need nothing, whatever their stamp and
// sequence number (both may count the time of the export); changed
// ones are replaced over the known ETag; gone ones deleted; new ones put at
// their UID's address.
TEST(SyncPlan, SendsOnlyWhatChanged) {
  const std::string head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n";
  auto event = [](const char* uid, const char* day, const char* stamp) {
    return std::string("BEGIN:VEVENT\r\nUID:") + uid + "\r\nDTSTAMP:" + stamp + "T000000Z\r\nSEQUENCE:" + stamp +
           "\r\nDTSTART;VALUE=DATE:" + day + "\r\nX-PELDA-KIND:predicted\r\nEND:VEVENT\r\n";
  };
  std::vector<CalendarResource> before, after;
  std::string error;
  ASSERT_TRUE(CutIntoResources(head + event("a@p", "20240301", "20240101") +
                                   event("b@p", "20240329", "20240101") + "END:VCALENDAR\r\n",
                               -1, before, error));
  ASSERT_TRUE(CutIntoResources(head + event("a@p", "20240301", "20240202") +
                                   event("b@p", "20240405", "20240202") +
                                   event("c d@p", "20240503", "20240202") + "END:VCALENDAR\r\n",
                               -1, after, error));
  SyncState state;
  for (const CalendarResource& r : before) state.events[r.uid] = {"https://h/c/" + r.uid + ".ics", "\"" + r.uid + "\"", r.digest};
  state.events["gone@p"] = {"https://h/c/gone.ics", "\"g\"", "x"};
  // Events the user made their own are never sent again.
  state.events["c d@p"] = {"https://h/c/c.ics", "", "", true};
  state.events["users@p"] = {"https://h/c/users.ics", "", "", true};

  std::vector<SyncStep> steps = PlanSync(after, state, "https://h/c/");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].uid, "b@p");
  EXPECT_EQ(steps[1].action, SyncAction::Delete);
  EXPECT_EQ(steps[2].action, SyncAction::Forget);
  EXPECT_EQ(steps[2].uid, "users@p");

  state.events.erase("c d@p");
  state.events.erase("users@p");
  steps = PlanSync(after, state, "https://h/c/");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].action, SyncAction::Update);
  EXPECT_EQ(steps[0].uid, "b@p");
  EXPECT_EQ(steps[0].etag, "\"b@p\"");
  EXPECT_EQ(steps[1].action, SyncAction::Create);
  EXPECT_EQ(steps[1].href, "https://h/c/c%20d%40p.ics");
  EXPECT_EQ(steps[2].action, SyncAction::Delete);
  EXPECT_EQ(steps[2].href, "https://h/c/gone.ics");
  EXPECT_TRUE(IsOwnEvent(after[0].text, "a@p"));
  EXPECT_FALSE(IsOwnEvent(after[0].text, "b@p"));
}

}  // namespace
