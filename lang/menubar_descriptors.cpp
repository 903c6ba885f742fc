#include "lang/menubar_descriptors.h"

#include "lang/resource_ids.h"
#include "platform/api/resources.h"

namespace lang {
namespace {

// Values of the shell's button records.
constexpr WORD MENUBAR_NO_IMAGE = 0xFFFE;     // a text button
constexpr WORD MENUBAR_NO_SUBMENU = 0xFFFF;
constexpr BYTE MENUBAR_STATE_ENABLED = 0x04;  // TBSTATE_ENABLED
constexpr BYTE MENUBAR_STYLE_AUTOSIZE = 0x10; // TBSTYLE_AUTOSIZE
constexpr BYTE MENUBAR_STYLE_DROPDOWN = 0x08; // TBSTYLE_DROPDOWN
constexpr WORD COMMAND_OK = 1;                // IDOK
constexpr WORD COMMAND_CANCEL = 2;            // IDCANCEL

struct MenuBarButton {
  WORD command;
  BYTE style;
  WORD caption;
  WORD submenu;
};

std::vector<BYTE> Descriptor(WORD menu, std::initializer_list<MenuBarButton> buttons) {
  std::vector<BYTE> out;
  res::PutWord(out, menu);
  res::PutWord(out, static_cast<WORD>(buttons.size()));
  for (const MenuBarButton& b : buttons) {
    res::PutWord(out, MENUBAR_NO_IMAGE);
    res::PutWord(out, b.command);
    out.push_back(MENUBAR_STATE_ENABLED);
    out.push_back(b.style);
    res::PutWord(out, b.caption);
    res::PutWord(out, 0);
    res::PutWord(out, b.submenu);
  }
  return out;
}

}  // namespace

std::vector<BYTE> MainMenuBarDescriptor() {
  return Descriptor(IDR_MAINFRAME,
                    {{ID_EDIT_DATES, MENUBAR_STYLE_AUTOSIZE, IDS_SOFTKEY_DATES, MENUBAR_NO_SUBMENU},
                     {ID_MENU_DROPDOWN, MENUBAR_STYLE_DROPDOWN | MENUBAR_STYLE_AUTOSIZE, IDS_SOFTKEY_MENU, 0}});
}

std::vector<BYTE> DialogMenuBarDescriptor() {
  // The dialog bar names no menu of its own; it points at the dialog bar's
  // own number, which no menu carries, and neither button drops one down.
  return Descriptor(IDR_DIALOG_MENUBAR,
                    {{COMMAND_OK, MENUBAR_STYLE_AUTOSIZE, IDS_SOFTKEY_OK, MENUBAR_NO_SUBMENU},
                     {COMMAND_CANCEL, MENUBAR_STYLE_AUTOSIZE, IDS_SOFTKEY_CANCEL, MENUBAR_NO_SUBMENU}});
}

}  // namespace lang
