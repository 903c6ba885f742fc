// Locale answers: per-language defaults, device overrides, buffer rules.
#include "kernel_test_support.h"

namespace {

using kernel_test::DeviceFolderTest;

// The tests change the global device settings and ask GetLocaleInfo and its relatives what they
// now answer. A field comes from the device's setting if one is present and otherwise from
// defaults for the UI language. Info wraps the usual query and checks that the returned count
// includes the terminator. The base fixture restores the settings, so a test may change them
// freely.
class LocaleTest : public DeviceFolderTest {
 protected:
  std::u16string Info(LCTYPE type, LCID locale = LOCALE_USER_DEFAULT) {
    WCHAR buffer[260] = {};
    int n = GetLocaleInfo(locale, type, buffer, 260);
    EXPECT_GT(n, 0);
    EXPECT_EQ(static_cast<std::size_t>(n), std::u16string(buffer).size() + 1);
    return buffer;
  }
};

TEST_F(LocaleTest, EachLanguageHasFittingDefaults) {
  struct Case {
    LANGID language;
    const char16_t* idate;
    const char16_t* sdate;
    const char16_t* firstDay;
    const char16_t* shortDate;
  };
  // By the platform's codes, date order 0 is month first, 1 day first and 2 year first, and the
  // week's first day runs from 0 for Monday to 6 for Sunday.
  const Case cases[] = {
      {0x0409, u"0", u"/", u"6", u"M/d/yyyy"},
      {0x0804, u"2", u"-", u"0", u"yyyy-M-d"},
      {0x0404, u"2", u"/", u"6", u"yyyy/M/d"},
      {0x0407, u"0", u"/", u"6", u"M/d/yyyy"},   // others: as English (US)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.language);
    // The language changes while the process runs, so answers remembered from the row before would
    // fail here.
    device::CurrentSettings().uiLanguage = c.language;
    EXPECT_EQ(GetUserDefaultUILanguage(), c.language);
    EXPECT_EQ(GetUserDefaultLCID(), c.language);
    EXPECT_EQ(Info(LOCALE_IDATE), c.idate);
    EXPECT_EQ(Info(LOCALE_SDATE), c.sdate);
    EXPECT_EQ(Info(LOCALE_IFIRSTDAYOFWEEK), c.firstDay);
    EXPECT_EQ(Info(LOCALE_IDAYLZERO), u"0");
    EXPECT_EQ(Info(LOCALE_IMONLZERO), u"0");
    EXPECT_EQ(Info(LOCALE_SSHORTDATE), c.shortDate);
  }
}

TEST_F(LocaleTest, DeviceSettingsOverrideEachField) {
  device::Settings& s = device::CurrentSettings();
  s.uiLanguage = 0x0409;
  s.dateOrder = 1;
  s.dateSeparator = u". ";
  s.firstDayOfWeek = 0;
  s.dayLeadingZero = true;
  s.monthLeadingZero = true;
  EXPECT_EQ(Info(LOCALE_IDATE), u"1");
  EXPECT_EQ(Info(LOCALE_SDATE), u". ");
  EXPECT_EQ(Info(LOCALE_IFIRSTDAYOFWEEK), u"0");
  EXPECT_EQ(Info(LOCALE_IDAYLZERO), u"1");
  EXPECT_EQ(Info(LOCALE_IMONLZERO), u"1");
  // Assembled from the separate fields: day first, both leading zeros and the two-character
  // separator give dd, MM and yyyy joined by a dot and a blank.
  EXPECT_EQ(Info(LOCALE_SSHORTDATE), u"dd. MM. yyyy");
  EXPECT_EQ(Info(LOCALE_IDATE, LOCALE_SYSTEM_DEFAULT), u"1");
  // An explicit other locale answers its own defaults, not the device's.
  EXPECT_EQ(Info(LOCALE_IDATE, 0x0804), u"2");
  // A separator holding picture letters is quoted in the short date.
  s.dateSeparator = u"d'";
  // The separator is d and an apostrophe. Quoted, it becomes an opening quote, d, a doubled
  // apostrophe and a closing quote; without this the d would be taken for a day.
  EXPECT_EQ(Info(LOCALE_SSHORTDATE), u"dd'd'''MM'd'''yyyy");
}

TEST_F(LocaleTest, SizeQueriesAndSmallBuffers) {
  device::CurrentSettings().dateSeparator = u"--";
  // A size of 0 asks for the needed length: two characters and the terminator make 3.
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDATE, nullptr, 0), 3);
  // One element short, so the call must fail instead of returning a cut separator.
  WCHAR small[2] = {u'#', u'#'};
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDATE, small, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  WCHAR exact[3];
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDATE, exact, 3), 3);
  EXPECT_EQ(std::u16string(exact), u"--");
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, 0x9999, exact, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A null buffer is allowed only together with size 0.
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDATE, nullptr, 5), 0);
}

}  // namespace
