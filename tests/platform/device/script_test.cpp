// The script reader: every kind of good line, and every kind of bad line
// reported with its own line number.
#include <gtest/gtest.h>

#include "platform/device/script.h"

namespace device {
namespace {

// One script line and the fields it must produce. The loop compares them all, so fields a command
// does not use must come back as zero or empty. The typed column also holds the path of a run
// line.
struct GoodLine {
  const char* text;
  ScriptOp op;
  int x, y;
  UINT vk;
  std::u16string typed;
  std::int64_t ms;
  std::string file;
};

TEST(ScriptParse, ReadsEachKindOfLine) {
  // Text after "type" is taken as it stands once a single blank is removed, so a second blank and
  // a '#' are kept, while other commands drop a trailing comment. A run path may contain blanks
  // with or without quotes, and the quotes are not part of the result. Script text is UTF-8: the
  // bytes E7 97 85 become the one UTF-16 unit 75C5.
  const GoodLine cases[] = {
      {"tap 10 20", ScriptOp::Tap, 10, 20, 0, u"", 0, ""},
      {"  down 0 319  ", ScriptOp::Down, 0, 319, 0, u"", 0, ""},
      {"up\t239\t0", ScriptOp::Up, 239, 0, 0, u"", 0, ""},
      {"tap 5 6 # a comment after the line", ScriptOp::Tap, 5, 6, 0, u"", 0, ""},
      {"key softkey1", ScriptOp::Key, 0, 0, 0x70, u"", 0, ""},
      {"key softkey2", ScriptOp::Key, 0, 0, 0x71, u"", 0, ""},
      {"key action", ScriptOp::Key, 0, 0, 0x0D, u"", 0, ""},
      {"key Enter", ScriptOp::Key, 0, 0, 0x0D, u"", 0, ""},
      {"key up", ScriptOp::Key, 0, 0, 0x26, u"", 0, ""},
      {"key down", ScriptOp::Key, 0, 0, 0x28, u"", 0, ""},
      {"key left", ScriptOp::Key, 0, 0, 0x25, u"", 0, ""},
      {"key right", ScriptOp::Key, 0, 0, 0x27, u"", 0, ""},
      {"key tab", ScriptOp::Key, 0, 0, 0x09, u"", 0, ""},
      {"key escape", ScriptOp::Key, 0, 0, 0x1B, u"", 0, ""},
      {"key backspace", ScriptOp::Key, 0, 0, 0x08, u"", 0, ""},
      {"type hello world", ScriptOp::Type, 0, 0, 0, u"hello world", 0, ""},
      {"type  two blanks # kept", ScriptOp::Type, 0, 0, 0, u" two blanks # kept", 0, ""},
      {"type \xE7\x97\x85", ScriptOp::Type, 0, 0, 0, u"\u75C5", 0, ""},
      {"wait 0", ScriptOp::Wait, 0, 0, 0, u"", 0, ""},
      {"wait 60000", ScriptOp::Wait, 0, 0, 0, u"", 60000, ""},
      {"run \\Windows\\Demo.exe", ScriptOp::Run, 0, 0, 0, u"\\Windows\\Demo.exe", 0, ""},
      {"run \\Program Files\\Pelda\\Pelda.exe", ScriptOp::Run, 0, 0, 0, u"\\Program Files\\Pelda\\Pelda.exe", 0, ""},
      {"run \"\\Program Files\\Pelda\\Pelda.exe\"  # quoted", ScriptOp::Run, 0, 0, 0, u"\\Program Files\\Pelda\\Pelda.exe", 0, ""},
      {"screenshot out/a.png", ScriptOp::Screenshot, 0, 0, 0, u"", 0, "out/a.png"},
      {"dump tree.json", ScriptOp::Dump, 0, 0, 0, u"", 0, "tree.json"},
  };
  for (const GoodLine& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ScriptLine> lines;
    ScriptError error;
    ASSERT_TRUE(ParseScript(c.text, lines, error)) << error.message;
    ASSERT_EQ(lines.size(), 1u);
    const ScriptLine& l = lines[0];
    EXPECT_EQ(l.number, 1);
    EXPECT_EQ(l.op, c.op);
    EXPECT_EQ(l.x, c.x);
    EXPECT_EQ(l.y, c.y);
    EXPECT_EQ(l.virtualKey, c.vk);
    EXPECT_EQ(l.text, c.typed);
    EXPECT_EQ(l.ms, c.ms);
    EXPECT_EQ(l.file, c.file);
  }
}

// The line gives only date and time, so the reader must derive the weekday, with Sunday as 0. 29
// February is accepted because 2024 is a leap year; the bad lines below include the 30th.
TEST(ScriptParse, ClockLineCarriesTheWeekday) {
  std::vector<ScriptLine> lines;
  ScriptError error;
  ASSERT_TRUE(ParseScript("clock 2024-02-29 23:59:58", lines, error)) << error.message;
  ASSERT_EQ(lines.size(), 1u);
  const SYSTEMTIME& t = lines[0].time;
  EXPECT_EQ(t.wYear, 2024);
  EXPECT_EQ(t.wMonth, 2);
  EXPECT_EQ(t.wDay, 29);
  EXPECT_EQ(t.wDayOfWeek, 4);   // a Thursday
  EXPECT_EQ(t.wHour, 23);
  EXPECT_EQ(t.wMinute, 59);
  EXPECT_EQ(t.wSecond, 58);
}

TEST(ScriptParse, CommentsAndBlankLinesKeepLineNumbers) {
  std::vector<ScriptLine> lines;
  ScriptError error;
  ASSERT_TRUE(ParseScript("# header\n\n   \ntap 1 2\r\n  # indented comment\nkey tab\n", lines, error));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].number, 4);
  EXPECT_EQ(lines[0].op, ScriptOp::Tap);
  EXPECT_EQ(lines[1].number, 6);
  EXPECT_EQ(lines[1].op, ScriptOp::Key);
}

// The text is a string_view because some rows contain a NUL. Those rows need the sv suffix: a view
// made from a plain literal ends at the first NUL, and the part under test would be lost.
struct BadScript {
  std::string_view text;
  int line;
};

TEST(ScriptParse, ReportsTheFirstBadLine) {
  using namespace std::string_view_literals;
  // Command names are case-sensitive, so "TAP" is refused, although "key Enter" is accepted above.
  // The longest wait is a day: 24 * 60 * 60 * 1000 is 86400000 ms, and the row has one more. "type
  // " fails because no text is left after the separating blank. A NUL is refused even inside a
  // comment.
  const BadScript cases[] = {
      {"jump 1 2", 1},
      {"tap 1 2\ntap 1", 2},
      {"tap 1 2 3", 1},
      {"tap -1 2", 1},
      {"tap x 2", 1},
      {"tap 1 40000", 1},
      {"tap 1.5 2", 1},
      {"\n\nkey", 3},
      {"key home", 1},
      {"key up down", 1},
      {"type", 1},
      {"type ", 1},
      {"wait", 1},
      {"wait -5", 1},
      {"wait 5ms", 1},
      {"wait 86400001", 1},
      {"clock 2024-02-30 10:00:00", 1},
      {"clock 2024-13-01 10:00:00", 1},
      {"clock 2024-01-01 24:00:00", 1},
      {"clock 2024-01-01", 1},
      {"clock 2024-1-01 10:00:00", 1},
      {"run", 1},
      {"screenshot a.jpg", 1},
      {"screenshot", 1},
      {"dump a.png", 1},
      {"dump a.json b.json", 1},
      {"TAP 1 2", 1},
      {"# fine\ntap 1 2\nwait 10\nbogus", 4},
      // A NUL would cut the name short where the host or device reads it.
      {"tap 1 2\ndump out\0.json"sv, 2},
      {"screenshot a\0b.png"sv, 1},
      {"run \\Pelda.exe\0 more"sv, 1},
      {"type a\0b"sv, 1},
      {"# a comment \0"sv, 1},
  };
  for (const BadScript& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ScriptLine> lines;
    ScriptError error;
    EXPECT_FALSE(ParseScript(c.text, lines, error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_FALSE(error.message.empty());
  }
}

}  // namespace
}  // namespace device
