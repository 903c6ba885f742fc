// The language modules' resource tables: every text the program asks for is
// there, every format takes exactly the arguments its callers pass, and the
// shared layouts (string 161, menus, menu bars, dialogs) hold what the
// program relies on, in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "lang/language_table.h"
#include "lang/menubar_descriptors.h"
#include "lang/resource_ids.h"
#include "platform/api/commctrl.h"

namespace {

// One row per language module, with the two points in which the languages may differ. The tests
// run once for each row.
struct Language {
  const char* name;
  // A function and not the texts themselves, so that each test's SetUp fetches them and builds its
  // own table.
  const lang::LanguageTexts& (*texts)();
  // When false, string 161 is checked for its length only; when true, every part of its layout is
  // compared.
  bool chineseCalendarChars;
  // Governs two things that must agree: whether the options dialog has the era years control, and
  // which era name stands at positions 11 and 12 of string 161.
  bool eraYearsOption;
};

const Language kLanguages[] = {
    {"ENU", &lang::EnglishTexts, false, false},
    {"CHS", &lang::SimplifiedChineseTexts, true, false},
    {"CHT", &lang::TraditionalChineseTexts, true, true},
};

// Builds the language's table anew for each test. The lookups return pointers into table_, valid
// while it stays unchanged, or null when the id is missing, so callers assert before they
// dereference.
class LanguageTableTest : public ::testing::TestWithParam<Language> {
 protected:
  void SetUp() override { table_ = lang::BuildLanguageTable(GetParam().texts()); }
  // Returns the first match, so a second string with the same id would go unseen here;
  // HoldsEveryStringTheProgramLoads looks for duplicates itself.
  const std::u16string* String(UINT id) const {
    for (const res::String& s : table_.strings)
      if (s.id == id) return &s.text;
    return nullptr;
  }
  const res::Menu* Menu(UINT id) const {
    for (const res::Menu& m : table_.menus)
      if (m.id == id) return &m;
    return nullptr;
  }
  const res::Dialog* Dialog(UINT id) const {
    for (const res::Dialog& d : table_.dialogs)
      if (d.id == id) return &d;
    return nullptr;
  }
  res::Table table_;
};

// Uses the language name as the test's suffix, so a failure reads ENU, CHS or CHT and not an
// index. The names must stay unique and free of punctuation, as the test library requires.
INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageTableTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Formats

enum class Arg { Int, Text };

// The argument kinds a printf-style format reads, in order; false when the
// format holds a conversion the device's formatter does not take or one that
// reads an argument list of its own ('*' widths).
bool FormatArguments(const std::u16string& format, std::vector<Arg>* args) {
  // Earlier contents are dropped. After a false result the list may hold the arguments read before
  // the bad conversion, so it is useful only when the result is true.
  args->clear();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != u'%') continue;
    // Steps onto the character after the percent sign; a format that ends there is malformed.
    if (++i >= format.size()) return false;
    // A doubled percent sign prints one and reads no argument.
    if (format[i] == u'%') continue;
    while (i < format.size() && (format[i] == u'-' || format[i] == u'0')) ++i;
    while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') ++i;
    // By now the flags and the width are passed: in "%-05d" the '-' and '0' are flags and the 5 is
    // the width. The precision is a dot and its digits, as in "%.3s".
    if (i < format.size() && format[i] == u'.') {
      ++i;
      while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') ++i;
    }
    // Reached when the text ends inside a conversion, as in "%5".
    if (i >= format.size()) return false;
    switch (format[i]) {
      // A character counts as Int because it is promoted to int when passed through a variable
      // argument list.
      case u'd': case u'i': case u'u': case u'x': case u'X': case u'c': args->push_back(Arg::Int); break;
      case u's': args->push_back(Arg::Text); break;
      // Also where '*' ends up: it is neither flag, digit nor dot, so "%*d" arrives here with the
      // star. Length prefixes such as the l in "%ld" are refused likewise.
      default: return false;
    }
  }
  return true;
}

TEST(FormatArgumentsTest, ReadsConversionsAndRejectsWhatTheFormatterLacks) {
  struct Case {
    std::u16string format;
    bool ok;
    std::vector<Arg> args;
  } cases[] = {
      {u"plain", true, {}},
      {u"100%% sure", true, {}},
      {u"%d/%s", true, {Arg::Int, Arg::Text}},
      {u"%-05d|%.3s|%x|%c", true, {Arg::Int, Arg::Text, Arg::Int, Arg::Int}},
      {u"%*d", false, {}},
      {u"%f", false, {}},
      {u"trailing %", false, {}},
  };
  for (const Case& c : cases) {
    std::vector<Arg> args;
    EXPECT_EQ(FormatArguments(c.format, &args), c.ok) << std::string(c.format.begin(), c.format.end());
    // The lists are compared for accepted formats only, as a rejected one may leave a partial
    // list.
    if (c.ok) {
      EXPECT_EQ(args, c.args);
    }
  }
}

// Order counts as well as number. A translation that put the number before the text in
// IDS_FILE_SHORT would read {Int, Text} and fail here; in the program it would make the formatter
// take an integer for a string pointer.
TEST_P(LanguageTableTest, EveryFormatTakesExactlyTheArgumentsItsCallersPass) {
  using enum Arg;
  const struct {
    UINT id;
    std::vector<Arg> args;
  } callers[] = {
      {IDS_DATE_OUT_OF_RANGE, {Int, Int}},
      {IDS_FILE_NOT_WRITTEN, {Text}},
      {IDS_FILE_SHORT, {Text, Int}},
      {IDS_FILE_INVALID_DATE, {Text}},
      {IDS_TODAY_LINE, {Text, Text}},
      {IDS_LONGEST_CYCLE, {Int}},
      {IDS_SHORTEST_CYCLE, {Int}},
      {IDS_AVERAGE_CYCLE, {Int}},
      {IDS_FERTILE_DAYS, {Int, Text, Int, Text}},
      {IDS_LIST_COUNTED_GAP, {Text, Int}},
      {IDS_LIST_OTHER_GAP, {Text, Int}},
      // Shown as they are: no conversion may read an argument.
      {IDS_DATE_AFTER_TODAY, {}},
      {IDS_DATE_ALREADY_LISTED, {}},
      {IDS_CONFIRM_DELETE, {}},
      {IDS_CONFIRM_DELETE_ALL, {}},
      {IDS_OFFSET_RANGE, {}},
      {IDS_FIXED_DAYS_WARNING, {}},
  };
  for (const auto& caller : callers) {
    const std::u16string* format = String(caller.id);
    // Stops this language's test, since the next step dereferences the pointer.
    ASSERT_NE(format, nullptr) << "string " << caller.id;
    std::vector<Arg> args;
    EXPECT_TRUE(FormatArguments(*format, &args)) << "string " << caller.id;
    EXPECT_EQ(args, caller.args) << "string " << caller.id;
  }
}

TEST_P(LanguageTableTest, HoldsEveryStringTheProgramLoads) {
  const UINT ids[] = {IDR_MAINFRAME, IDS_SOFTKEY_OK, IDS_SOFTKEY_CANCEL, IDS_DATE_OUT_OF_RANGE, IDS_FILE_NOT_WRITTEN,
                      IDS_DATE_AFTER_TODAY, IDS_DATE_ALREADY_LISTED, IDS_CONFIRM_DELETE, IDS_CONFIRM_DELETE_ALL,
                      IDS_FILE_SHORT, IDS_FILE_INVALID_DATE, IDS_TODAY_LINE, IDS_LONGEST_CYCLE, IDS_SHORTEST_CYCLE,
                      IDS_AVERAGE_CYCLE, IDS_FERTILE_DAYS, IDS_SHADING_CHOICES, IDS_OFFSET_RANGE,
                      IDS_FIXED_DAYS_WARNING, IDS_LIST_COUNTED_GAP, IDS_LIST_OTHER_GAP, IDS_CALENDAR_CHARS,
                      IDS_SOFTKEY_DATES, IDS_SOFTKEY_MENU};
  // insert() reports false for an id already in the set, which reveals two strings sharing one id.
  std::set<UINT> seen;
  for (const res::String& s : table_.strings) EXPECT_TRUE(seen.insert(s.id).second) << "string " << s.id << " twice";
  for (UINT id : ids) {
    const std::u16string* s = String(id);
    ASSERT_NE(s, nullptr) << "string " << id;
    EXPECT_FALSE(s->empty()) << "string " << id;
    // The program reads strings into buffers of 520 characters; formats of
    // the month view are read with a capacity of 50.
    EXPECT_LT(s->size(), 520u) << "string " << id;
  }
  // Below 50 means at most 49 characters, leaving one place for the terminator. The pointers need
  // no check here, as the loop above ended the test if one of these ids was missing.
  for (UINT id : {IDS_TODAY_LINE, IDS_LONGEST_CYCLE, IDS_SHORTEST_CYCLE, IDS_AVERAGE_CYCLE, IDS_FERTILE_DAYS})
    EXPECT_LT(String(id)->size(), 50u) << "string " << id;
  // The frame title is the text before the first newline; keep it one line.
  EXPECT_EQ(String(IDR_MAINFRAME)->find(u'\n'), std::u16string::npos);
}

TEST_P(LanguageTableTest, ShadingChoicesAreThreeNamesSeparatedByAt) {
  const std::u16string& s = *String(IDS_SHADING_CHOICES);
  // Two separators make three names, as in "a@b@c". The checks that follow rule out a separator at
  // either end or two in a row, so none of the names is empty.
  EXPECT_EQ(std::count(s.begin(), s.end(), u'@'), 2);
  EXPECT_NE(s.front(), u'@');
  EXPECT_NE(s.back(), u'@');
  EXPECT_EQ(s.find(u"@@"), std::u16string::npos);
}

// ---------------------------------------------------------------------------
// String 161: the Chinese calendar characters

TEST_P(LanguageTableTest, CalendarCharactersFollowTheSharedLayout) {
  const std::u16string& t = *String(IDS_CALENDAR_CHARS);
  // Holds for English too, where the test ends after this check. For the Chinese tables it also
  // keeps the fixed positions below inside the string.
  ASSERT_GE(t.size(), 48u);   // every position up to 47 is read
  if (!GetParam().chineseCalendarChars) return;
  // The digit signs stand at their own values, so the sign for digit d is t[d].
  EXPECT_EQ(t.substr(0, 10), u"〇一二三四五六七八九");
  EXPECT_EQ(t[10], u'年');
  EXPECT_EQ(t.substr(11, 2), GetParam().eraYearsOption ? u"民國" : u"公元");
  // Position 14 is the second character of the first month's name, which starts at 13, so one
  // character serves two readers. Moving the month names would break the header as well.
  EXPECT_EQ(t[14], u'月');   // also the month sign of the header
  const lang::LanguageTexts& texts = GetParam().texts();
  // The first ten months take two characters each: month 1 starts at 13 and month 10 at 13 + 18 =
  // 31, ending just before 33.
  for (int m = 0; m < 10; ++m) EXPECT_EQ(t.substr(13 + 2 * m, 2), texts.monthNames[m]) << "month " << m + 1;
  // The eleventh and twelfth names have three characters, so they fall outside the two-character
  // step and start at 33 and 36.
  EXPECT_EQ(t.substr(33, 3), texts.monthNames[10]);
  EXPECT_EQ(t.substr(36, 3), texts.monthNames[11]);
  // One character per weekday with Sunday first, from 39 to 45. The two characters after them end
  // at 47, which gives the 48 demanded above.
  EXPECT_EQ(t.substr(39, 7), u"日一二三四五六");
  EXPECT_EQ(t.substr(46, 2), u"星期");
}

// ---------------------------------------------------------------------------
// Menus and menu bars

TEST_P(LanguageTableTest, MainMenuDropDownCarriesOptionsInformationAndExit) {
  const res::Menu* menu = Menu(IDR_MAINFRAME);
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->items.empty());
  std::vector<UINT> commands;
  // The drop-down is the first top-level item's popup. Separators carry no command and are left
  // out, so they may be moved freely, while the order of the commands is fixed.
  for (const res::MenuItem& item : menu->items[0].popup) {
    if (item.flags & MF_SEPARATOR) continue;
    commands.push_back(item.id);
    EXPECT_FALSE(item.text.empty());
  }
  EXPECT_EQ(commands, (std::vector<UINT>{ID_OPTIONS, ID_INFO, ID_EXIT}));
}

TEST_P(LanguageTableTest, MonthMenuListsTheTwelveMonthsInOrder) {
  const res::Menu* menu = Menu(IDR_MONTH_MENU);
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->items.empty());
  const auto& popup = menu->items[0].popup;
  ASSERT_EQ(popup.size(), 12u);
  for (UINT k = 0; k < 12; ++k) {
    // The ids must be consecutive, so that an id less ID_MONTH_FIRST gives the month counted from
    // 0.
    EXPECT_EQ(popup[k].id, ID_MONTH_FIRST + k);
    EXPECT_EQ(popup[k].text, GetParam().texts().monthNames[k]);
  }
}

TEST_P(LanguageTableTest, MenuBarsHaveTheirDescriptorsAndMenus) {
  for (UINT id : {IDR_MAINFRAME, IDR_DIALOG_MENUBAR}) {
    auto it = std::find_if(table_.data.begin(), table_.data.end(),
                           [&](const res::Data& d) { return d.type.id == 10 && d.name.id == id; });
    ASSERT_NE(it, table_.data.end()) << "menu bar " << id;
    ASSERT_GE(it->bytes.size(), 2u);
    // The descriptor's first two bytes are the menu's id, low byte first: 0x93, 0x01 gives 0x0193,
    // which is 403. A menu with that id must be in the same language's table.
    EXPECT_NE(Menu(it->bytes[0] | (it->bytes[1] << 8)), nullptr) << "menu of menu bar " << id;
  }
}

// Compares the descriptors byte for byte, so a changed field order, added padding or swapped bytes
// fails. Each has a 4-byte head and two buttons of 12 bytes, 28 in all.
TEST(MenuBarDescriptorTest, BytesAreTheShellsLittleEndianLayout) {
  const std::vector<BYTE> main = {
      0x80, 0x00, 0x02, 0x00,                                                  // menu 128, 2 buttons
      0xFE, 0xFF, 0x91, 0x01, 0x04, 0x10, 0x2D, 0x01, 0x00, 0x00, 0xFF, 0xFF,  // 401, string 301
      0xFE, 0xFF, 0x92, 0x01, 0x04, 0x18, 0x2E, 0x01, 0x00, 0x00, 0x00, 0x00,  // 402, string 302, submenu 0
  };
  const std::vector<BYTE> dialog = {
      0x93, 0x01, 0x02, 0x00,                                                  // menu 403, 2 buttons
      0xFE, 0xFF, 0x01, 0x00, 0x04, 0x10, 0x81, 0x00, 0x00, 0x00, 0xFF, 0xFF,  // IDOK, string 129
      0xFE, 0xFF, 0x02, 0x00, 0x04, 0x10, 0x82, 0x00, 0x00, 0x00, 0xFF, 0xFF,  // IDCANCEL, string 130
  };
  EXPECT_EQ(lang::MainMenuBarDescriptor(), main);
  EXPECT_EQ(lang::DialogMenuBarDescriptor(), dialog);
}

// ---------------------------------------------------------------------------
// Dialog templates

TEST_P(LanguageTableTest, DialogsHoldTheirControlsWithinASmallScreen) {
  // One control that a dialog must hold, with its window class. The class matters because a
  // control of another kind under the right id would not answer the messages meant for it.
  struct Expected {
    UINT dialog;
    UINT control;
    std::u16string className;
  };
  std::vector<Expected> expected = {
      {IDD_EDIT_DATES, IDC_DATE_LIST, WC_LISTBOX},     {IDD_EDIT_DATES, IDC_ADD_DATE, WC_BUTTON},
      {IDD_EDIT_DATES, IDC_DELETE_DATE, WC_BUTTON},    {IDD_EDIT_DATES, IDC_DELETE_ALL, WC_BUTTON},
      {IDD_EDIT_DATES, IDC_STAT_LONGEST, WC_STATIC},   {IDD_EDIT_DATES, IDC_STAT_SHORTEST, WC_STATIC},
      {IDD_EDIT_DATES, IDC_STAT_AVERAGE, WC_STATIC},   {IDD_OPTIONS, IDC_CALENDAR_RULE, WC_BUTTON},
      {IDD_OPTIONS, IDC_FIXED_DAYS_RULE, WC_BUTTON},   {IDD_OPTIONS, IDC_SHORTEST_OFFSET, WC_EDIT},
      {IDD_OPTIONS, IDC_LONGEST_OFFSET, WC_EDIT},      {IDD_OPTIONS, IDC_NO_START_CIRCLES, WC_BUTTON},
      {IDD_OPTIONS, IDC_SHADING, WC_COMBOBOX},         {IDD_INFO, static_cast<UINT>(IDOK), WC_BUTTON},
  };
  // Added for the language with the option only; the hasEra check further down also makes sure
  // that the other languages do not have the control.
  if (GetParam().eraYearsOption) expected.push_back({IDD_OPTIONS, IDC_ERA_YEARS, WC_BUTTON});
  for (const Expected& e : expected) {
    const res::Dialog* d = Dialog(e.dialog);
    ASSERT_NE(d, nullptr) << "dialog " << e.dialog;
    auto it = std::find_if(d->items.begin(), d->items.end(), [&](const auto& i) { return i.id == e.control; });
    ASSERT_NE(it, d->items.end()) << "control " << e.control << " of dialog " << e.dialog;
    EXPECT_EQ(it->className, e.className) << "control " << e.control;
  }
  const res::Dialog* options = Dialog(IDD_OPTIONS);
  bool hasEra = std::any_of(options->items.begin(), options->items.end(),
                            [](const auto& i) { return i.id == IDC_ERA_YEARS; });
  EXPECT_EQ(hasEra, GetParam().eraYearsOption);

  // The dialog is held to a fixed size and each control to its dialog, so together they keep the
  // controls on the screen. A control may touch the right or bottom edge exactly.
  for (UINT id : {IDD_EDIT_DATES, IDD_INFO, IDD_OPTIONS}) {
    const res::Dialog* d = Dialog(id);
    ASSERT_NE(d, nullptr);
    EXPECT_LE(d->cx, 150);
    EXPECT_LE(d->cy, 140);   // fits between the title line and the menu bar
    for (const res::DialogItem& i : d->items) {
      EXPECT_GE(i.x, 0);
      EXPECT_GE(i.y, 0);
      EXPECT_LE(i.x + i.cx, d->cx) << "control " << i.id << " of dialog " << id;
      EXPECT_LE(i.y + i.cy, d->cy) << "control " << i.id << " of dialog " << id;
    }
  }
}

TEST_P(LanguageTableTest, ListsKeepTheirOrderAndAddSitsTopRight) {
  const res::Dialog* edit = Dialog(IDD_EDIT_DATES);
  const res::Dialog* options = Dialog(IDD_OPTIONS);
  ASSERT_TRUE(edit && options);
  // The loops here check controls they find and pass over a missing one;
  // DialogsHoldTheirControlsWithinASmallScreen is what demands that the controls exist.
  for (const res::DialogItem& i : edit->items) {
    if (i.id == IDC_DATE_LIST) {
      EXPECT_EQ(i.style & LBS_SORT, 0u);   // line k belongs to entry k
      EXPECT_NE(i.style & LBS_NOTIFY, 0u); // selection changes reach the dialog
    }
    if (i.id == IDC_ADD_DATE) {
      // The date picker opens left of and below the tap: room on both sides.
      EXPECT_GE(i.x, edit->cx / 2);
      EXPECT_LE(i.y, 30);
    }
  }
  for (const res::DialogItem& i : options->items) {
    if (i.id != IDC_SHADING) continue;
    EXPECT_EQ(i.style & CBS_SORT, 0u);   // the position is the stored value
    // The kind of combo box is a number in the low two bits and not a flag: CBS_DROPDOWN is 2 and
    // CBS_DROPDOWNLIST is 3, so testing one bit would confuse them. The list kind allows no typed
    // text, which would have no position to store.
    EXPECT_EQ(i.style & 0x3u, CBS_DROPDOWNLIST);
  }
}

TEST_P(LanguageTableTest, IconHasOpaqueImagesAtSixteenAndThirtyTwoPixels) {
  ASSERT_EQ(table_.icons.size(), 1u);
  EXPECT_EQ(table_.icons[0].id, IDR_MAINFRAME);
  std::set<int> sizes;
  for (const res::IconImage& image : table_.icons[0].images) {
    sizes.insert(image.width);
    EXPECT_EQ(image.width, image.height);
    // One value per pixel: 256 for the 16-pixel image and 1024 for the 32-pixel one.
    ASSERT_EQ(image.argb.size(), static_cast<size_t>(image.width * image.height));
    // The top byte of a pixel is its alpha, and 0xFF is fully opaque; partly transparent pixels do
    // not count.
    size_t opaque = std::count_if(image.argb.begin(), image.argb.end(), [](auto p) { return (p >> 24) == 0xFF; });
    // More than 128 of 256 pixels, or 512 of 1024, so an empty or nearly empty image fails.
    EXPECT_GT(opaque, image.argb.size() / 2);
    EXPECT_LT(opaque, image.argb.size());   // corners stay transparent
  }
  // Both sizes must be there and no third one.
  EXPECT_EQ(sizes, (std::set<int>{16, 32}));
}

}  // namespace
