#include "lang/language_table.h"

#include "lang/calendar_icon.h"
#include "lang/menubar_descriptors.h"
#include "lang/resource_ids.h"
#include "platform/api/commctrl.h"
#include "platform/api/user.h"

namespace lang {
namespace {

// Dialog templates are laid out for a 240-pixel-wide portrait screen at
// 96 dpi: with the 8-point template font one horizontal dialog unit is about
// 1.5 pixels and one vertical unit about 1.7 pixels; the dialog gets the
// screen between the task bar and the menu bar below its own title line
// (about 244 pixels), so everything keeps within 150 x 140 units.
constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION;
constexpr SHORT DIALOG_WIDTH = 150;
constexpr SHORT DIALOG_HEIGHT = 140;
constexpr WORD RT_RCDATA_ID = 10;

res::Dialog NewDialog(UINT id, const std::u16string& caption) {
  res::Dialog d;
  d.id = id;
  d.style = DIALOG_STYLE;
  d.caption = caption;
  d.cx = DIALOG_WIDTH;
  d.cy = DIALOG_HEIGHT;
  return d;
}

res::DialogItem Label(std::u16string text, SHORT x, SHORT y, SHORT cx, SHORT cy = 10, UINT id = 0xFFFF,
                      DWORD style = SS_LEFT) {
  return {WC_STATIC, std::move(text), id, x, y, cx, cy, style};
}

res::DialogItem Button(std::u16string text, UINT id, SHORT x, SHORT y, SHORT cx, SHORT cy, DWORD style) {
  return {WC_BUTTON, std::move(text), id, x, y, cx, cy, style};
}

res::Menu MainMenu(const LanguageTexts& t) {
  return {IDR_MAINFRAME,
          {res::MenuItem{u"",
                         0,
                         MF_POPUP,
                         {{t.menuOptions, ID_OPTIONS, MF_STRING, {}},
                          {t.menuInfo, ID_INFO, MF_STRING, {}},
                          {u"", 0, MF_SEPARATOR, {}},
                          {t.menuExit, ID_EXIT, MF_STRING, {}}}}}};
}

res::Menu MonthMenu(const LanguageTexts& t) {
  res::MenuItem popup{u"", 0, MF_POPUP, {}};
  for (UINT k = 0; k < 12; ++k) popup.popup.push_back({t.monthNames[k], ID_MONTH_FIRST + k, MF_STRING, {}});
  return {IDR_MONTH_MENU, {popup}};
}

// The dialog menu bar's descriptor names menu 403; it holds the same two
// commands so the shell finds a menu behind every bar it builds.
res::Menu DialogBarMenu(const LanguageTexts& t) {
  auto text = [&](UINT id) {
    for (const res::String& s : t.strings)
      if (s.id == id) return s.text;
    return std::u16string();
  };
  return {IDR_DIALOG_MENUBAR,
          {{text(IDS_SOFTKEY_OK), static_cast<UINT>(IDOK), MF_STRING, {}},
           {text(IDS_SOFTKEY_CANCEL), static_cast<UINT>(IDCANCEL), MF_STRING, {}}}};
}

// Edit dates: Add sits at the top right because the date picker opens to the
// left of and below the tap that pressed it.
res::Dialog EditDatesDialog(const LanguageTexts& t) {
  res::Dialog d = NewDialog(IDD_EDIT_DATES, t.editCaption);
  d.items = {
      Label(t.editListLabel, 4, 4, 94),
      {WC_LISTBOX, u"", IDC_DATE_LIST, 4, 16, 96, 80,
       LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
      Button(t.editAdd, IDC_ADD_DATE, 104, 16, 42, 14, BS_PUSHBUTTON | WS_TABSTOP),
      Button(t.editDelete, IDC_DELETE_DATE, 104, 34, 42, 14, BS_PUSHBUTTON | WS_TABSTOP),
      Button(t.editDeleteAll, IDC_DELETE_ALL, 104, 52, 42, 14, BS_PUSHBUTTON | WS_TABSTOP),
      Label(t.editLongest, 4, 100, 70),
      Label(u"0", 76, 100, 24, 10, IDC_STAT_LONGEST, SS_RIGHT),
      Label(t.editDaysUnit, 104, 100, 40),
      Label(t.editShortest, 4, 111, 70),
      Label(u"0", 76, 111, 24, 10, IDC_STAT_SHORTEST, SS_RIGHT),
      Label(t.editDaysUnit, 104, 111, 40),
      Label(t.editAverage, 4, 122, 70),
      Label(u"0", 76, 122, 24, 10, IDC_STAT_AVERAGE, SS_RIGHT),
      Label(t.editDaysUnit, 104, 122, 40),
  };
  return d;
}

res::Dialog InfoDialog(const LanguageTexts& t) {
  res::Dialog d = NewDialog(IDD_INFO, t.infoCaption);
  SHORT y = 8;
  for (const std::u16string& line : t.infoLines) {
    d.items.push_back(Label(line, 6, y, 138, 10, 0xFFFF, SS_CENTER));
    y = static_cast<SHORT>(y + (d.items.size() == 1 ? 16 : 12));
  }
  d.items.push_back(Button(t.infoOk, static_cast<UINT>(IDOK), 50, static_cast<SHORT>(y + 10), 50, 14,
                           BS_DEFPUSHBUTTON | WS_TABSTOP));
  return d;
}

res::Dialog OptionsDialog(const LanguageTexts& t) {
  res::Dialog d = NewDialog(IDD_OPTIONS, t.optionsCaption);
  // The two rule buttons come one after the other, a group of their own,
  // so the arrows move between them (and Tab reaches the checked one); the
  // offsets that belong to the calendar rule follow them in the keyboard
  // order although they are drawn between them.
  d.items = {
      Label(t.optionsRuleLabel, 4, 4, 142),
      Button(t.optionsCalendarRule, IDC_CALENDAR_RULE, 8, 16, 138, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
      Button(t.optionsFixedRule, IDC_FIXED_DAYS_RULE, 8, 60, 138, 10, BS_AUTORADIOBUTTON),
      Label(t.optionsShortestOffset, 18, 30, 100, 10, 0xFFFF, SS_LEFT | WS_GROUP),
      {WC_EDIT, u"", IDC_SHORTEST_OFFSET, 120, 28, 24, 12, ES_NUMBER | ES_CENTER | WS_BORDER | WS_TABSTOP},
      Label(t.optionsLongestOffset, 18, 45, 100),
      {WC_EDIT, u"", IDC_LONGEST_OFFSET, 120, 43, 24, 12, ES_NUMBER | ES_CENTER | WS_BORDER | WS_TABSTOP},
      Button(t.optionsNoCircles, IDC_NO_START_CIRCLES, 4, 78, 142, 10,
             BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP),
      Label(t.optionsShadingLabel, 4, 96, 40),
      // The device's combo box takes the template height as its closed
      // height and sizes its drop-down list to the entries.
      {WC_COMBOBOX, u"", IDC_SHADING, 46, 94, 100, 14, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
  };
  if (!t.optionsEraYears.empty())
    d.items.push_back(
        Button(t.optionsEraYears, IDC_ERA_YEARS, 4, 114, 142, 10, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP));
  return d;
}

}  // namespace

res::Table BuildLanguageTable(const LanguageTexts& texts) {
  res::Table table;
  table.strings = texts.strings;
  table.menus = {MainMenu(texts), MonthMenu(texts), DialogBarMenu(texts)};
  table.dialogs = {EditDatesDialog(texts), InfoDialog(texts), OptionsDialog(texts)};
  table.data = {{RT_RCDATA_ID, IDR_MAINFRAME, MainMenuBarDescriptor()},
                {RT_RCDATA_ID, IDR_DIALOG_MENUBAR, DialogMenuBarDescriptor()}};
  table.icons = {CalendarIcon(IDR_MAINFRAME)};
  return table;
}

}  // namespace lang
