// The hive's text form: every value comes back byte for byte, and the file
// reads well.
#include <gtest/gtest.h>

#include "platform/api/kernel.h"
#include "platform/kernel/registry_hive_format.h"

namespace {

using kernel::HiveRoots;

// The tests build registry trees in memory, turn them into text with FormatHive, read text back
// with ParseHive and compare. Bytes makes the raw value data, so that strings are given as the
// little-endian UTF-16 bytes a registry stores. ParseHive fills the roots and an error text and
// returns a verdict, which separates unreadable text from keys beyond the registry's limits. The
// root at index 1 is HKEY_CURRENT_USER in these tests.
std::vector<BYTE> Bytes(std::initializer_list<int> values) {
  std::vector<BYTE> out;
  for (int v : values) out.push_back(static_cast<BYTE>(v));
  return out;
}

TEST(HiveFormat, RoundTripsEveryKindOfValueExactly) {
  HiveRoots roots = kernel::MakeEmptyHive();
  // The quotation marks in the name would end a quoted component early if they were not escaped.
  auto app = roots[1]->AddSubkey(u"Software")->AddSubkey(u"Nembrel \"quoted\" name")->AddSubkey(u"Cyndrel");
  struct Case {
    std::u16string name;
    DWORD type;
    std::vector<BYTE> data;
  };
  // Values are arbitrary bytes whatever their type says. Missing terminators, inner zeros, an odd
  // byte count, a two-byte dword and a lone surrogate cannot be carried by a plain string or
  // number, so the text form must keep them distinct from well-formed data.
  const std::vector<Case> cases = {
      {u"Options", REG_DWORD, Bytes({0x0B, 0x12, 0x10, 0x00})},
      {u"", REG_SZ, Bytes({'\\', 0, 'P', 0, 0, 0})},
      {u"Unterminated", REG_SZ, Bytes({'a', 0, 'b', 0})},
      {u"Inner zero", REG_SZ, Bytes({'a', 0, 0, 0, 'b', 0, 0, 0})},
      {u"Odd", REG_SZ, Bytes({'a', 0, 'b'})},
      {u"Empty", REG_BINARY, {}},
      {u"Short dword", REG_DWORD, Bytes({1, 2})},
      {u"Multi", REG_MULTI_SZ, Bytes({'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0})},
      {u"Chinese \u5468\u4e00 \n\t\x0001", REG_SZ, Bytes({0x68, 0x54, 0x00, 0xD8, 0x00, 0x00})},   // lone surrogate
      {u"Surrogate pair", REG_SZ, Bytes({0x3D, 0xD8, 0x00, 0xDE, 0x00, 0x00})},
      {u"Type 42", 42, Bytes({0xFF, 0x00})},
  };
  for (const Case& c : cases) app->SetValue(c.name, c.type, c.data);
  roots[2]->AddSubkey(u"Empty key");

  std::string text = kernel::FormatHive(roots);
  HiveRoots read;
  std::string error;
  ASSERT_EQ(kernel::ParseHive(text, read, error), kernel::HiveParse::Read) << error << "\n" << text;
  // The key was added as Software and is looked up as software, so key names compare without
  // regard to case after reading.
  auto readApp = read[1]->FindSubkey(u"software")->FindSubkey(u"Nembrel \"quoted\" name")->FindSubkey(u"Cyndrel");
  ASSERT_NE(readApp, nullptr);
  ASSERT_EQ(readApp->values.size(), cases.size());
  // Comparing by index also fixes the order: values come back in the order in which they were set.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "value " << i);
    EXPECT_EQ(readApp->values[i].name, cases[i].name);
    EXPECT_EQ(readApp->values[i].type, cases[i].type);
    EXPECT_EQ(readApp->values[i].data, cases[i].data);
  }
  EXPECT_NE(read[2]->FindSubkey(u"Empty key"), nullptr);
  // Writing what was read gives the same text again, so repeated loading and saving does not
  // change a hive.
  EXPECT_EQ(kernel::FormatHive(read), text);
}

TEST(HiveFormat, WritesReadableLines) {
  HiveRoots roots = kernel::MakeEmptyHive();
  auto app = roots[1]->AddSubkey(u"Software")->AddSubkey(u"Nembrel")->AddSubkey(u"Cyndrel");
  // The bytes are little-endian: 0B 12 10 00 is the number 0x0010120B expected below.
  app->SetValue(u"Options", REG_DWORD, Bytes({0x0B, 0x12, 0x10, 0x00}));
  // Backslash, P and a terminator. In the text the backslash is doubled, and the ordinary
  // terminator is not shown.
  app->SetValue(u"", REG_SZ, Bytes({'\\', 0, 'P', 0, 0, 0}));
  std::string text = kernel::FormatHive(roots);
  // rfind with position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(text.rfind("PELDA-REGISTRY-HIVE 1\n", 0), 0u);
  EXPECT_NE(text.find("key \"HKEY_CURRENT_USER\" \"Software\" \"Nembrel\" \"Cyndrel\"\n"
                      "value \"Options\" dword 0x0010120B\n"
                      "value \"\" sz \"\\\\P\"\n"),
            std::string::npos)
      << text;
}

TEST(HiveFormat, AcceptsCommentsBlankLinesAndCrLf) {
  HiveRoots roots;
  std::string error;
  // The root name in lower case is accepted as well. In the hex line only the pairs after the 3
  // are data, and their digits may be in either case.
  ASSERT_EQ(kernel::ParseHive("PELDA-REGISTRY-HIVE 1\r\n# note\r\n\r\nkey \"hkey_current_user\" \"A\"\r\n"
                                "value \"V\" hex 3 0a FF\r\n",
                                roots, error),
            kernel::HiveParse::Read)
      << error;
  auto a = roots[1]->FindSubkey(u"a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->FindValue(u"v")->data, Bytes({0x0A, 0xFF}));
}

TEST(HiveFormat, NamesTheLineOfAFault) {
  HiveRoots roots;
  std::string error;
  EXPECT_EQ(kernel::ParseHive("PELDA-REGISTRY-HIVE 1\nkey \"HKEY_CURRENT_USER\"\nvalue \"A\" float 1.0\n", roots, error),
            kernel::HiveParse::Malformed);
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  // In order: an unknown root, a backslash inside a key name, a number one above the 32-bit
  // maximum, text after a complete value, and an unknown escape.
  const char* malformed[] = {
      "key \"HKEY_NOWHERE\"\n",
      "key \"HKEY_CURRENT_USER\" \"a\\\\b\"\n",
      "key \"HKEY_CURRENT_USER\"\nvalue \"A\" dword 0x100000000\n",
      "key \"HKEY_CURRENT_USER\"\nvalue \"A\" sz \"x\" extra\n",
      "key \"HKEY_CURRENT_USER\"\nvalue \"A\" sz \"bad \\q\"\n",
  };
  for (const char* body : malformed) {
    EXPECT_EQ(kernel::ParseHive(std::string(kernel::kHiveHeader) + "\n" + body, roots, error), kernel::HiveParse::Malformed)
        << body;
  }
}

// A key line of `depth` components below HKEY_CURRENT_USER, each `name`.
std::string KeyLine(std::size_t depth, const std::string& name) {
  std::string line = "key \"HKEY_CURRENT_USER\"";
  // The name goes in unescaped, so a caller can pass an escape sequence for ParseHive to decode.
  for (std::size_t k = 0; k < depth; ++k) line += " \"" + name + "\"";
  return line + "\n";
}

TEST(HiveFormat, KeysBeyondTheRegistrysLimitsAreRefusedAndThoseWithinAreRead) {
  struct Case {
    std::string body;
    kernel::HiveParse verdict;
  };
  // The depth is counted below the root: 512 components are read and 513 refused. A name may have
  // 255 characters but not 256, and a decoded zero character is refused too. These give
  // BeyondLimits, not Malformed, because the text itself is well formed.
  const Case cases[] = {
      {KeyLine(512, "k"), kernel::HiveParse::Read},
      {KeyLine(513, "k"), kernel::HiveParse::BeyondLimits},
      {KeyLine(1, std::string(255, 'n')), kernel::HiveParse::Read},
      {KeyLine(1, std::string(256, 'n')), kernel::HiveParse::BeyondLimits},
      {KeyLine(1, "a\\u0000b"), kernel::HiveParse::BeyondLimits},
      // Deep through nesting lines, as the kernel writes a deep key.
      {KeyLine(300, "k") + KeyLine(512, "k") + KeyLine(513, "k"), kernel::HiveParse::BeyondLimits},
  };
  for (const Case& c : cases) {
    // A 513-component line is over two thousand characters long, so the trace shows only its
    // beginning.
    SCOPED_TRACE(c.body.substr(0, 80));
    HiveRoots roots;
    std::string error;
    EXPECT_EQ(kernel::ParseHive(std::string(kernel::kHiveHeader) + "\n" + c.body, roots, error), c.verdict) << error;
    // In the last row two good key lines precede the refused one, so keys already read must not
    // remain in the roots either.
    if (c.verdict != kernel::HiveParse::Read) {
      EXPECT_TRUE(roots[1]->subkeys.empty()) << "a refused hive leaves nothing";
    }
  }
}

}  // namespace
