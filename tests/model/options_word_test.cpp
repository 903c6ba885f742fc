/*
 * Checks the options word's way through the registry and the decoding of its fields. The read
 * cases each leave the registry in a given state, read the word for a code page and compare it
 * with the expected one. The write tests go the other way and look at the raw bytes or read the
 * word back. Reads on 1252 come back with bit 0x100000 set, while 950 returns a stored word
 * unchanged, so the write tests read back with 950 to see what was stored.
 */
#include "model/options_word.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/model/device_fixture.h"
#include "tests/model/message_sink.h"
#include "tests/model/registry_helpers.h"

namespace {

struct ReadCase {
  const char* what;
  std::function<bool()> store;   // how the registry is left before the read
  int codePage;
  OptionsWord expected;
};

// DeviceTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class OptionsWordRead : public DeviceTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(OptionsWordRead, ReadsStoredWordWithDefaultsAndCodePageRule) {
  const ReadCase& c = GetParam();
  ASSERT_TRUE(c.store());
  EXPECT_EQ(ReadOptionsWord(c.codePage), c.expected) << c.what;
  // Falling back to the defaults is silent, even for a value of the wrong size.
  EXPECT_TRUE(Messages().empty());
}

const auto Nothing = [] { return true; };
// The word is captured by value because the returned function runs later, in the test body, when v
// is gone.
auto Dword(DWORD v) {
  return [v] { return StoreRawOptionsValue(REG_DWORD, LittleEndian(v)); };
}

// Size decides, not type: 2, 6 or 8 bytes give the default 0x120B. Tests are named by index
// because the descriptions hold spaces and commas, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsWordRead,
    testing::Values(
        ReadCase{"no key, western", Nothing, 1252, 0x10120B},
        ReadCase{"no key, simplified Chinese", Nothing, 936, 0x10120B},
        ReadCase{"no key, traditional Chinese", Nothing, 950, 0x120B},
        ReadCase{"key without value", CreateOptionsKeyOnly, 950, 0x120B},
        ReadCase{"stored default on 1252 gains Gregorian years", Dword(0x120B), 1252, 0x10120B},
        ReadCase{"stored default on 950 stays", Dword(0x120B), 950, 0x120B},
        ReadCase{"stored Gregorian choice on 950 stays", Dword(0x10120B), 950, 0x10120B},
        ReadCase{"fixed days with both offsets 0", Dword(0x20000), 950, 0x20000},
        ReadCase{"shading 3 is kept", Dword(0xC0000), 950, 0xC0000},
        ReadCase{"meaningless high bits are kept", Dword(0xFFE0120B), 950, 0xFFE0120B},
        ReadCase{"offsets out of the dialog's range are kept", Dword(0xFFFF), 1252, 0x10FFFF},
        // Four bytes are the word whatever type they were stored with.
        ReadCase{"binary value of 4 bytes is the word",
                 [] { return StoreRawOptionsValue(REG_BINARY, LittleEndian(0x20000)); }, 950, 0x20000},
        ReadCase{"binary value of 4 bytes gains Gregorian years on 1252",
                 [] { return StoreRawOptionsValue(REG_BINARY, LittleEndian(0x20000)); }, 1252, 0x120000},
        ReadCase{"untyped value of 4 bytes is the word",
                 [] { return StoreRawOptionsValue(REG_NONE, LittleEndian(0xC1410)); }, 950, 0xC1410},
        ReadCase{"string value of 6 bytes leaves the defaults",
                 [] { return StoreRawOptionsValue(REG_SZ, {'1', 0, '2', 0, 0, 0}); }, 950, 0x120B},
        ReadCase{"binary value of 2 bytes leaves the defaults",
                 [] { return StoreRawOptionsValue(REG_BINARY, {0x00, 0x00}); }, 950, 0x120B},
        ReadCase{"binary value of 8 bytes leaves the defaults",
                 [] { return StoreRawOptionsValue(REG_BINARY, {0, 0, 2, 0, 0, 0, 0, 0}); }, 950, 0x120B}),
    [](const testing::TestParamInfo<ReadCase>& info) { return "Case" + std::to_string(info.index); });

class OptionsWordWrite : public DeviceTest {};

TEST_F(OptionsWordWrite, StoresFourLittleEndianBytesAsADword) {
  ASSERT_TRUE(WriteOptionsWord(0xFFE3120Bu));
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
  ASSERT_TRUE(LoadRawOptionsValue(type, bytes));
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(bytes, (std::vector<BYTE>{0x0B, 0x12, 0xE3, 0xFF}));
}

// 0xFFE0120B has bit 0x100000 clear; the 1252 read sets it, and writing the result back makes
// 0xFFF0120B the stored word.
TEST_F(OptionsWordWrite, WordReadOnAWesternDeviceIsStoredWithGregorianYears) {
  ASSERT_TRUE(StoreRawOptionsValue(REG_DWORD, LittleEndian(0xFFE0120B)));
  const OptionsWord word = ReadOptionsWord(1252);
  ASSERT_TRUE(WriteOptionsWord(word));
  EXPECT_EQ(ReadOptionsWord(950), 0xFFF0120Bu);
}

TEST_F(OptionsWordWrite, ReplacesAValueOfAnotherType) {
  // Eight bytes would read as the default 0x120B, so reading 0x20000 below proves the old value
  // was replaced.
  ASSERT_TRUE(StoreRawOptionsValue(REG_BINARY, {1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_TRUE(WriteOptionsWord(0x20000));
  EXPECT_EQ(ReadOptionsWord(950), 0x20000u);
}

// The low byte is the longest offset (0x0B is 11), the next byte the shortest (0x12 is 18), and
// bits 18 and 19 the shading, so 0xC0000 gives 3.
TEST(OptionsFields, AccessorsTakeTheirBits) {
  EXPECT_EQ(Settings(DefaultOptions).LongestOffset(), 11);
  EXPECT_EQ(Settings(DefaultOptions).ShortestOffset(), 18);
  EXPECT_EQ(Settings(DefaultOptions).Shading(), SHADE_FERTILE);
  EXPECT_EQ(Settings(0x40000).Shading(), SHADE_INFERTILE);
  EXPECT_EQ(Settings(0x80000).Shading(), SHADE_NONE);
  EXPECT_EQ(Settings(0xC0000).Shading(), 3);
  EXPECT_EQ(Settings(0xFFFF15u).LongestOffset(), 0x15);
  EXPECT_EQ(Settings(0xFFFF15u).ShortestOffset(), 0xFF);
}

}  // namespace
