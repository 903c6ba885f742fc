// Resources of a module, written as typed C++ tables.
//
// A module (program, plug-in or language library) hands the platform one
// ResourceTable through its module descriptor (module.h). The loader's
// FindResource/LoadString/LoadMenu/dialog and icon calls read these tables;
// nothing here is parsed from a binary resource file, except RCDATA, whose
// bytes are exactly what the module wrote (the menu-bar descriptors are
// little-endian RCDATA, parsed by the shell).
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

namespace res {

// A resource is named by a 16-bit number or by a text ("HI_RES_AWARE").
struct Name {
  UINT id = 0;            // used when text is empty
  std::u16string text;    // non-empty: a named resource
  Name() = default;
  Name(UINT number) : id(number) {}                     // NOLINT: numbers read naturally
  Name(const char16_t* name) : text(name) {}            // NOLINT: so do names
  // True for MAKEINTRESOURCE(id) of this number, or this text in any case.
  bool Matches(LPCWSTR name) const {
    if (IS_INTRESOURCE(name)) return text.empty() && id == static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    if (text.empty() || name == nullptr) return false;
    size_t i = 0;
    for (; name[i] != 0; ++i) {
      if (i >= text.size() || FoldCase(name[i]) != FoldCase(text[i])) return false;
    }
    return i == text.size();
  }

 private:
  static char16_t FoldCase(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }
};

struct String {
  UINT id;
  std::u16string text;
};

// Menu item flags use the platform's MF_ values (MF_GRAYED, MF_SEPARATOR, ...).
struct MenuItem {
  std::u16string text;
  UINT id = 0;
  UINT flags = 0;
  std::vector<MenuItem> popup;   // non-empty: this item opens a submenu
};
struct Menu {
  UINT id;
  std::vector<MenuItem> items;
};

// Dialog templates are in dialog units; the dialog manager converts them with
// the template font. className is a window class ("BUTTON", "EDIT", "STATIC",
// "LISTBOX", "COMBOBOX", "msctls_updown32", "SysMonthCal32", ...).
struct DialogItem {
  std::u16string className;
  std::u16string text;
  UINT id = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = 0;      // WS_CHILD | WS_VISIBLE are added by the dialog manager
  DWORD exStyle = 0;
};
struct Dialog {
  UINT id;
  DWORD style = 0;
  std::u16string caption;
  std::u16string fontFace = u"MS Shell Dlg";
  WORD pointSize = 8;
  SHORT x = 0, y = 0, cx = 0, cy = 0;
  std::vector<DialogItem> items;
};

// RCDATA (type RT_RCDATA) and named custom resource types ("CEUX").
struct Data {
  Name type;   // RT_RCDATA (10) or a custom type name
  Name name;
  std::vector<BYTE> bytes;
};

// One image of an icon: width x height pixels, 0xAARRGGBB, row-major from the top.
struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};
struct Icon {
  UINT id;
  std::vector<IconImage> images;   // several sizes; LoadImage picks and scales
};

struct Table {
  std::vector<String> strings;
  std::vector<Menu> menus;
  std::vector<Dialog> dialogs;
  std::vector<Data> data;
  std::vector<Icon> icons;
};

// Little-endian byte helpers for writing RCDATA tables that read well.
inline void PutWord(std::vector<BYTE>& out, WORD v) {
  out.push_back(static_cast<BYTE>(v & 0xFF));
  out.push_back(static_cast<BYTE>(v >> 8));
}

}  // namespace res
