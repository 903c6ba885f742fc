// The plug-in's build of the cycle model: it shows no message and hands back
// the same fallback values. This executable defines no ShowMessage, so it
// links only if nothing in that build refers to it.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "model/calendar_dates.h"
#include "model/history_file.h"
#include "model/options_word.h"
#include "model/weekday.h"
#include "tests/model/device_fixture.h"

namespace {

class PluginModel : public DeviceTest {};

TEST_F(PluginModel, ConversionsFallBackSilently) {
  PackedDate p = 0;
  PackedDateFromDayNumber(46752, p);
  EXPECT_EQ(p, InvalidPackedDate);
  PackedDateFromSeconds(4'039'286'400u, p);
  EXPECT_EQ(p, InvalidPackedDate);
  EXPECT_EQ(DayNumberFromPackedDate(MakePackedDate(2009, 13, 1)), InvalidDayNumber);
  EXPECT_EQ(WeekdayOf(1, 1, 2032), 0);
  EXPECT_EQ(WeekdayOf(3, 3, 2009), 2);
  SetClock(2031, 12, 31);
  EXPECT_EQ(TodayDayNumber(), 36879);
}

TEST_F(PluginModel, SettingsWordKeepsTheStoredYearsBit) {
  EXPECT_EQ(ReadOptionsWord(1252), DefaultOptions);
  ASSERT_TRUE(WriteOptionsWord(0x2120B));
  EXPECT_EQ(ReadOptionsWord(1252), 0x2120Bu);
  EXPECT_EQ(ReadOptionsWord(950), 0x2120Bu);
}

TEST_F(PluginModel, DataFileProblemsStaySilent) {
  const std::filesystem::path file = ProgramHostFolder() / "MCDates.dat";
  std::ofstream(file, std::ios::binary).write("\x2A\x5E", 2);   // 24106: out of range
  CycleHistory history;
  CycleStats stats;
  EXPECT_EQ(LoadCycleHistory(history, stats), HistoryFileStatus::InvalidEntry);
  EXPECT_FALSE(ReloadHistoryFile(u"\\Program Files\\Pelda\\MCDates.dat", history, stats));
  std::filesystem::create_directory(ProgramHostFolder() / "MCDates.tmp");
  EXPECT_FALSE(SaveCycleHistory(history, stats, HistoryFileStatus::InvalidEntry));
}

}  // namespace
