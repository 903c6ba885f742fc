// Resources the class library's and the menu bar's tests load: a frame
// title, a dialog, a menu with a popup, and menu-bar descriptors (a good
// one, a truncated one, one naming a missing menu).
#include "platform/api/module.h"
#include "platform/api/resources.h"
#include "platform/api/user.h"
#include "platform/api/commctrl.h"

namespace {

std::vector<BYTE> Descriptor(WORD menu, std::initializer_list<std::initializer_list<WORD>> buttons) {
  std::vector<BYTE> out;
  res::PutWord(out, menu);
  res::PutWord(out, static_cast<WORD>(buttons.size()));
  for (auto b : buttons) {
    auto it = b.begin();
    const WORD image = it[0], command = it[1], stateStyle = it[2], caption = it[3], submenu = it[4];
    res::PutWord(out, image);
    res::PutWord(out, command);
    out.push_back(static_cast<BYTE>(stateStyle & 0xFF));
    out.push_back(static_cast<BYTE>(stateStyle >> 8));
    res::PutWord(out, caption);
    res::PutWord(out, 0);
    res::PutWord(out, submenu);
  }
  return out;
}

const res::Table& Resources() {
  static const res::Table table = [] {
    res::Table t;
    t.strings = {{128, u"Test Frame\nDocument"}, {301, u"Edit"}, {302, u"Menu"}, {400, u"From the table"}};
    t.menus = {{300, {{u"Popup", 0, 0, {{u"Options", 32771, 0, {}}, {u"Exit", 32778, 0, {}}}}}}};
    res::Dialog dialog;
    dialog.id = 200;
    dialog.caption = u"Test dialog";
    dialog.cx = 140;
    dialog.cy = 100;
    dialog.items = {{u"BUTTON", u"Press", 1001, 10, 10, 60, 14, WS_TABSTOP, 0},
                    {u"BUTTON", u"OK", IDOK, 10, 40, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON, 0}};
    t.dialogs = {dialog};
    // 128: left soft key command 401, right soft key the drop-down of popup 0.
    t.data.push_back({10, 128, Descriptor(300, {{0xFFFE, 401, 0x1004, 301, 0xFFFF}, {0xFFFE, 402, 0x1804, 302, 0}})});
    std::vector<BYTE> truncated = Descriptor(300, {{0xFFFE, 401, 0x1004, 301, 0xFFFF}});
    truncated.resize(truncated.size() - 1);
    t.data.push_back({10, 129, truncated});
    t.data.push_back({10, 130, Descriptor(999, {{0xFFFE, 401, 0x1004, 301, 0xFFFF}})});
    return t;
  }();
  return table;
}

}  // namespace

extern "C" const ModuleDescriptor* PocketPCModule() {
  static const ModuleDescriptor descriptor = [] {
    ModuleDescriptor d;
    d.resources = &Resources();
    return d;
  }();
  return &descriptor;
}
