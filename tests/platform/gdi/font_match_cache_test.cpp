// The file of fontconfig answers kept between runs: its text both ways,
// damaged texts, the stamp that decides whether the answers still hold, and
// reading and writing it on the host.
#include "platform/gdi/font_match_cache.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace gdi {
namespace {

namespace fs = std::filesystem;

// The records are chosen to strain the format: spaces inside a file name and family names, a path
// that does not exist, and numbers both zero and not zero. Tests take a fresh copy each time and
// change one thing in it.
FontMatchFile Sample() {
  FontMatchFile file;
  file.facts = {"fontconfig 21401", "env LANG=C.UTF-8", "env FC_LANG unset"};
  file.paths = {{"/etc/fonts", "1.2.16384.4096.5.6"}, {"/home/u/.fonts.conf", "absent"}};
  file.matches["face regular upright Liberation Sans"] = {"/usr/share/fonts/Sans.ttf", 0, 80, 0, "Liberation Sans"};
  file.matches["cjk"] = {"/usr/share/fonts/wqy/wqy microhei.ttc", 1, 80, 100, "WenQuanYi Micro Hei"};
  return file;
}

// Checks the frame of the text as well as its contents: a first line with the format's version and
// a last line "end", by which a file cut short can be recognised.
TEST(FontMatchText, RoundTripsEveryRecord) {
  std::optional<std::string> text = FormatFontMatches(Sample());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->rfind("pocketpc font matches 1\n", 0), 0u);
  EXPECT_TRUE(text->ends_with("\nend\n"));
  std::optional<FontMatchFile> back = ParseFontMatches(*text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, Sample());
}

TEST(FontMatchText, DamagedTextsGiveNothing) {
  // The cuts in the table count back from the end of this text: "end" and its newline are four
  // characters, so dropping 4 removes just the end line and dropping 1 only the newline.
  const std::string good = *FormatFontMatches(Sample());
  const std::string head = "pocketpc font matches 1\n";
  const std::string match = "match\tcjk\t/f.ttc\t0\t80\t0\tWQY\n";
  // Each text is a std::string rather than a char pointer, so the NUL case can hold its zero byte;
  // its length, 9, is given because a plain literal would stop at the NUL.
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"another version", "pocketpc font matches 2\nend\n"},
      {"no end line (cut short)", good.substr(0, good.size() - 4)},
      {"cut inside a line", good.substr(0, good.size() / 2)},
      {"last line without its newline", good.substr(0, good.size() - 1)},
      {"a line after the end", good + "fact\tx\n"},
      {"an unknown record", head + "face\tx\nend\n"},
      {"a fact with two fields", head + "fact\ta\tb\nend\n"},
      {"a relative path", head + "path\tabsent\tetc/fonts\nend\n"},
      {"a path without identity", head + "path\t\t/etc/fonts\nend\n"},
      {"the same path twice", head + "path\tabsent\t/a\npath\tabsent\t/a\nend\n"},
      {"the same request twice", head + match + match + "end\n"},
      {"a negative index", head + "match\tcjk\t/f.ttc\t-1\t80\t0\tWQY\nend\n"},
      {"a number with a tail", head + "match\tcjk\t/f.ttc\t0\t80x\t0\tWQY\nend\n"},
      {"a number too large", head + "match\tcjk\t/f.ttc\t0\t99999999999\t0\tWQY\nend\n"},
      {"an empty number", head + "match\tcjk\t/f.ttc\t\t80\t0\tWQY\nend\n"},
      {"a match with a field missing", head + "match\tcjk\t/f.ttc\t0\t80\t0\nend\n"},
      {"a relative face file", head + "match\tcjk\tf.ttc\t0\t80\t0\tWQY\nend\n"},
      {"a carriage return", head + "fact\tx\r\nend\n"},
      {"a NUL", head + std::string("fact\tx\0y\n", 9) + "end\n"},
  };
  for (const Case& c : cases) EXPECT_FALSE(ParseFontMatches(c.text)) << c.what;
  // The control for the table: the same head and match line without any damage do parse, so the
  // cases built from them fail for their damage and not for a wrong head.
  EXPECT_TRUE(ParseFontMatches(head + match + "end\n"));
}

// Tabs part the fields and newlines end the records, so such a character inside a field would be
// read back as something else. The writer refuses the whole file rather than dropping or changing
// the one entry.
TEST(FontMatchText, FieldsTheLayoutCannotCarryAreNotWritten) {
  for (const std::string& bad : {std::string("a\tb"), std::string("a\nb"), std::string("a\rb"), std::string("a\0b", 3)}) {
    FontMatchFile fact = Sample();
    fact.facts.push_back("env LANG=" + bad);
    EXPECT_FALSE(FormatFontMatches(fact));
    FontMatchFile path = Sample();
    // The path still starts with a slash, so the bad character is the only reason to refuse it.
    path.paths["/fonts/" + bad] = "absent";
    EXPECT_FALSE(FormatFontMatches(path));
    FontMatchFile family = Sample();
    family.matches["cjk"].family = bad;
    EXPECT_FALSE(FormatFontMatches(family));
    FontMatchFile request = Sample();
    request.matches["face regular " + bad] = request.matches["cjk"];
    EXPECT_FALSE(FormatFontMatches(request));
  }
}

// Stamps three kinds of path in a temporary folder: a file, a folder and a file that does not
// exist. The tests then change one of them and ask whether the stamp still holds.
class FontMatchStamp : public ::testing::Test {
 protected:
  // The change test calls this again for each of its cases, so it has to rebuild the full starting
  // state and take new identities, not only fill an empty folder.
  void SetUp() override {
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before its identity is taken below.
    std::ofstream(m_dir / "fonts.conf") << "<fontconfig/>";
    fs::create_directory(m_dir / "fonts");
    m_file.facts = {"fontconfig 1", "env LANG=C"};
    for (const fs::path& p : {m_dir / "fonts.conf", m_dir / "fonts", m_dir / "user.conf"}) {
      m_file.paths[p.string()] = PathIdentity(p.string());
    }
    ASSERT_EQ(m_file.paths[(m_dir / "user.conf").string()], "absent");
    ASSERT_NE(m_file.paths[(m_dir / "fonts").string()], "absent");
  }

  // Must stay above m_dir, which is initialised from it; members are initialised in the order they
  // are declared.
  test_support::TempFolder m_temp{"font-stamp"};
  fs::path m_dir = m_temp.Path();
  FontMatchFile m_file;
};

TEST_F(FontMatchStamp, HoldsUntilAFactOrAnyWatchedPathChanges) {
  EXPECT_TRUE(StampHolds(m_file, m_file.facts));
  // The current facts are passed in by the caller, while the paths are looked up on the disk. One
  // differing fact is enough to void the stamp.
  EXPECT_FALSE(StampHolds(m_file, {"fontconfig 1", "env LANG=zh_CN.UTF-8"}));
  EXPECT_FALSE(StampHolds(m_file, {"fontconfig 2", "env LANG=C"}));

  struct Change {
    const char* what;
    void (*make)(const fs::path& dir);
  } changes[] = {
      {"a file rewritten with the same size", [](const fs::path& d) {
         // Name, size and content all end up as they were, so a comparison of those alone would
         // miss this change.
         fs::remove(d / "fonts.conf");
         std::ofstream(d / "fonts.conf") << "<fontconfig/>";
       }},
      {"a file grown", [](const fs::path& d) { std::ofstream(d / "fonts.conf", std::ios::app) << " "; }},
      {"a file removed", [](const fs::path& d) { fs::remove(d / "fonts.conf"); }},
      {"an absent file made", [](const fs::path& d) { std::ofstream(d / "user.conf") << "x"; }},
      {"a font added to a folder", [](const fs::path& d) { std::ofstream(d / "fonts" / "new.ttf") << "x"; }},
  };
  for (const Change& c : changes) {
    SetUp();   // the original state, freshly stamped
    ASSERT_TRUE(StampHolds(m_file, m_file.facts));
    usleep(10000);   // a coarse file-system clock still ticks between the stamp and the change
    c.make(m_dir);
    EXPECT_FALSE(StampHolds(m_file, m_file.facts)) << c.what;
    // Undoes what SetUp cannot: it expects user.conf to be absent, and a font left in the folder
    // would carry over into the next case. Removing a file that is not there is no error.
    fs::remove(m_dir / "user.conf");
    fs::remove_all(m_dir / "fonts");
  }
}

TEST_F(FontMatchStamp, FarFutureFileTimesAreIdentitiesToo) {
  // Font files unpacked from archives can carry any time, also one past 2262,
  // where nanoseconds since 1970 no longer fit in 64 bits.
  const std::string conf = (m_dir / "fonts.conf").string();
  // 13569465600 seconds are about 1.36e19 nanoseconds, while a signed 64-bit number ends near
  // 9.22e18.
  const timespec times[2] = {{13569465600, 5}, {13569465600, 5}};   // 1 January 2400
  ASSERT_EQ(utimensat(AT_FDCWD, conf.c_str(), times, 0), 0);
  const std::string identity = PathIdentity(conf);
  EXPECT_NE(identity, m_file.paths[conf]);
  // Seconds and nanoseconds stand as two numbers with a dot between them, never multiplied
  // together, and the nanoseconds are not padded with zeros.
  EXPECT_NE(identity.find(".13569465600.5"), std::string::npos) << identity;
}

TEST(FontMatchFileOnHost, WritesThroughAFolderItMakesAndReadsBack) {
  test_support::TempFolder temp("font-file");
  // Neither "cache" nor "pocketpc" exists yet, so the writer has to make more than one level of
  // folders.
  const fs::path path = temp.Path() / "cache" / "pocketpc" / "font-matches";
  ASSERT_TRUE(WriteFontMatches(path.string(), Sample()));
  // The folder holding the file must be open to its owner alone, with no rights for group or
  // others.
  EXPECT_EQ(fs::status(path.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  std::optional<FontMatchFile> back = ReadFontMatches(path.string());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, Sample());
  // Written again over the old one; no temporary file stays behind.
  FontMatchFile other = Sample();
  // The second file is shorter than the first, so remains of the old text would show up when it is
  // read back.
  other.matches.erase("cjk");
  ASSERT_TRUE(WriteFontMatches(path.string(), other));
  EXPECT_EQ(*ReadFontMatches(path.string()), other);
  EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
}

TEST(FontMatchFileOnHost, LinksFifosAndHugeFilesAreNotRead) {
  test_support::TempFolder temp("font-file");
  const fs::path good = temp.Path() / "good";
  ASSERT_TRUE(WriteFontMatches(good.string(), Sample()));
  // The link leads to a file that reads well, so it can only be refused for being a link.
  fs::create_symlink(good, temp.Path() / "link");
  EXPECT_FALSE(ReadFontMatches((temp.Path() / "link").string()));
  // Opening a FIFO for reading normally waits until a writer comes, and there is none here.
  ASSERT_EQ(mkfifo((temp.Path() / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(ReadFontMatches((temp.Path() / "fifo").string()));   // and does not hang
  {
    std::string text = *FormatFontMatches(Sample());
    // The padding of 1 MiB goes in before the four characters of the end line, so the text still
    // begins and ends as a complete file does.
    text.insert(text.size() - 4, std::string(1 << 20, '\n'));
    std::ofstream(temp.Path() / "huge") << text;
  }
  EXPECT_FALSE(ReadFontMatches((temp.Path() / "huge").string()));
  EXPECT_FALSE(ReadFontMatches((temp.Path() / "missing").string()));
}

TEST(FontMatchFileOnHost, LivesInTheUsersCacheFolder) {
  const char* savedCache = std::getenv("XDG_CACHE_HOME");
  const char* savedHome = std::getenv("HOME");
  // The values are copied because setenv and unsetenv may invalidate what getenv returned.
  // Afterwards the old pointers serve only to tell whether a variable was set at all.
  const std::string cache = savedCache ? savedCache : "", home = savedHome ? savedHome : "";
  struct Case {
    const char* cache;   // null: unset
    const char* home;
    const char* path;
  } cases[] = {
      {"/x/cache", "/home/u", "/x/cache/pocketpc/font-matches"},
      {nullptr, "/home/u", "/home/u/.cache/pocketpc/font-matches"},
      {"relative", "/home/u", "/home/u/.cache/pocketpc/font-matches"},   // a relative one is ignored
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    c.cache ? setenv("XDG_CACHE_HOME", c.cache, 1) : unsetenv("XDG_CACHE_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    // Not fatal, so that a failing case still reaches the lines below that restore the environment
    // for the other tests in this process.
    EXPECT_EQ(FontMatchCachePath(), c.path);
  }
  savedCache ? setenv("XDG_CACHE_HOME", cache.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
  savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace gdi
