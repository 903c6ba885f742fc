// "Gallery.exe": a program that shows every control of the device, opens a
// dialog from its own template (with a month calendar), a popup menu with a
// submenu, and a message box. Scripts tap through it to look at the controls
// and to check them end to end; the status line at the top says what the
// last action returned.
#include <string>

#include "platform/api/commctrl.h"
#include "platform/api/kernel.h"
#include "platform/api/module.h"
#include "platform/api/user.h"
#include "tests/support/dialog_item.h"
#include "tests/support/program_window.h"

namespace {

constexpr UINT kDialogId = 100;
constexpr UINT kMenuId = 101;
// Ids 10 to 17 and 201 to 203 are children of the main window; those from 301 on exist only inside
// the dialog.
enum : int {
  IDC_STATUS = 10,
  IDC_EDIT = 11,
  IDC_SPIN = 12,
  IDC_COMBO = 13,
  IDC_CHECK = 14,
  IDC_RADIO_A = 15,
  IDC_RADIO_B = 16,
  IDC_LIST = 17,
  IDC_DIALOG = 201,
  IDC_MESSAGE = 202,
  IDC_MENU = 203,
  IDC_DLG_TEXT = 301,
  IDC_DLG_NUMBER = 302,
  IDC_DLG_CALENDAR = 303,
};

using test_support::Item;

// Built on the first call and kept for the program's life, because the module descriptor holds a
// pointer to it. Positions in the dialog template are dialog units, not pixels.
const res::Table& Resources() {
  static const res::Table table = [] {
    res::Table t;
    res::Dialog d;
    d.id = kDialogId;
    d.style = WS_POPUP | WS_CAPTION;
    d.caption = u"Gallery dialog";
    d.cx = 150;
    d.cy = 170;
    d.items = {
        Item(u"STATIC", u"Pick a day:", IDC_DLG_TEXT, 4, 4, 140, 10, SS_LEFT),
        Item(u"SysMonthCal32", u"", IDC_DLG_CALENDAR, 4, 16, 112, 96, WS_BORDER | WS_TABSTOP),
        Item(u"EDIT", u"42", IDC_DLG_NUMBER, 4, 116, 40, 12, WS_BORDER | ES_NUMBER | WS_TABSTOP),
        Item(u"BUTTON", u"OK", IDOK, 50, 134, 44, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Item(u"BUTTON", u"Cancel", IDCANCEL, 100, 134, 44, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    t.dialogs.push_back(d);
    res::Menu m;
    m.id = kMenuId;
    // The menu has one top-level entry, the popup that OnCommand fetches with GetSubMenu(menu, 0).
    // Its "More" entry has id 0 because it only opens a submenu; a choice there yields 1101 or
    // 1102.
    res::MenuItem popup;
    popup.text = u"Popup";
    popup.flags = MF_POPUP;
    popup.popup = {
        {u"&First", 1001, MF_STRING, {}},
        {u"Grayed", 1002, MF_GRAYED, {}},
        {u"", 0, MF_SEPARATOR, {}},
        {u"Checked", 1003, MF_CHECKED, {}},
        {u"More", 0, MF_POPUP, {{u"Inner one", 1101, MF_STRING, {}}, {u"Inner two", 1102, MF_STRING, {}}}},
    };
    m.items.push_back(popup);
    t.menus.push_back(m);
    return t;
  }();
  return table;
}

// Must be set before the main window is created, since WM_CREATE already builds the controls with
// it.
HINSTANCE g_instance = nullptr;

void Status(HWND main, const std::u16string& text) { SetDlgItemText(main, IDC_STATUS, text.c_str()); }

// The longest int, "-2147483648", takes 12 units with its terminator, so 16 are enough.
std::u16string Number(int v) {
  WCHAR buffer[16] = {};
  wsprintf(buffer, u"%d", v);
  return buffer;
}

// The start number arrives as lParam of WM_INITDIALOG and goes into the number field; OK returns
// whatever the field holds then, so an untouched dialog gives 42. Cancel returns IDCANCEL, which
// the status line shows as 2.
INT_PTR GalleryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemInt(dialog, IDC_DLG_NUMBER, static_cast<UINT>(lParam), FALSE);
      return TRUE;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // The code is checked before the cast: only a selection notification is read as the larger
      // NMSELCHANGE.
      if (header->code == MCN_SELECT) {
        auto* change = reinterpret_cast<NMSELCHANGE*>(lParam);
        WCHAR text[64] = {};
        wsprintf(text, u"Picked %d/%d/%d", change->stSelStart.wMonth, change->stSelStart.wDay, change->stSelStart.wYear);
        SetDlgItemText(dialog, IDC_DLG_TEXT, text);
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) EndDialog(dialog, static_cast<INT_PTR>(GetDlgItemInt(dialog, IDC_DLG_NUMBER, nullptr, FALSE)));
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

void CreateControls(HWND main) {
  // For a child window the menu parameter of CreateWindowEx carries the control id, hence the
  // cast. It is this id that comes back in WM_COMMAND.
  auto make = [&](const char16_t* cls, const char16_t* text, DWORD style, int x, int y, int cx, int cy, int id) {
    HWND h = CreateWindowEx(0, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, cx, cy, main,
                            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), g_instance, nullptr);
    return h;
  };
  make(WC_STATIC, u"Controls gallery", SS_LEFT, 4, 4, 232, 16, IDC_STATUS);
  make(WC_EDIT, u"2009", WS_BORDER | ES_NUMBER | WS_TABSTOP, 4, 24, 60, 20, IDC_EDIT);
  // UDS_AUTOBUDDY takes the control created just before as the buddy, so this must directly follow
  // the edit field. The spin control places itself at the buddy's right edge, which is why its own
  // position is 0, 0. UDS_NOTHOUSANDS keeps the year as 2009 without a digit separator.
  HWND spin = make(UPDOWN_CLASS, u"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                   0, 0, 12, 20, IDC_SPIN);
  // The low word is the upper limit and the high word the lower one: 1904 to 2031. The range comes
  // before the position, because a position is held within the range in force.
  SendMessage(spin, UDM_SETRANGE, 0, MAKELONG(2031, 1904));
  SendMessage(spin, UDM_SETPOS, 0, MAKELONG(2009, 0));
  HWND combo = make(WC_COMBOBOX, u"", CBS_DROPDOWNLIST | WS_TABSTOP, 90, 24, 140, 20, IDC_COMBO);
  for (const char16_t* s : {u"Fertile days", u"Infertile days", u"No shading"})
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  make(WC_BUTTON, u"No start circles", BS_AUTOCHECKBOX | WS_TABSTOP, 4, 50, 140, 18, IDC_CHECK);
  // WS_GROUP opens the radio group here; "Fixed days" lacks it and so joins, and the list box's
  // WS_GROUP closes the group. Without these marks the automatic buttons would not exclude each
  // other as a pair.
  make(WC_BUTTON, u"Calendar rule", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 70, 120, 18, IDC_RADIO_A);
  make(WC_BUTTON, u"Fixed days", BS_AUTORADIOBUTTON, 124, 70, 110, 18, IDC_RADIO_B);
  CheckRadioButton(main, IDC_RADIO_A, IDC_RADIO_B, IDC_RADIO_A);
  // Without LBS_NOTIFY the list would not report selection changes. The list is unsorted, so
  // "10/1/2009" stays after "9/1/2009" and an index is the month less one.
  HWND list = make(WC_LISTBOX, u"", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 4, 96, 112, 90, IDC_LIST);
  for (int i = 1; i <= 12; ++i) {
    WCHAR line[32] = {};
    wsprintf(line, u"%d/1/2009  28", i);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  make(WC_BUTTON, u"Dialog...", BS_PUSHBUTTON | WS_TABSTOP, 124, 96, 110, 24, IDC_DIALOG);
  make(WC_BUTTON, u"Message...", BS_PUSHBUTTON | WS_TABSTOP, 124, 126, 110, 24, IDC_MESSAGE);
  make(WC_BUTTON, u"Menu...", BS_PUSHBUTTON | WS_TABSTOP, 124, 156, 110, 24, IDC_MENU);
}

// Controls send several notifications through the same message, so each case also tests the code.
// Dialog, message box and menu are modal: the status line is written once they have returned their
// result.
void OnCommand(HWND main, int id, int code, HWND control) {
  switch (id) {
    case IDC_DIALOG:
      if (code == BN_CLICKED) {
        INT_PTR r = DialogBoxParam(g_instance, MAKEINTRESOURCE(kDialogId), main, GalleryDialogProc, 42);
        Status(main, u"Dialog: " + Number(static_cast<int>(r)));
      }
      break;
    case IDC_MESSAGE:
      if (code == BN_CLICKED) {
        int r = MessageBox(main, u"Delete the selected date? This cannot be undone.", u"Gallery", MB_YESNO | MB_ICONQUESTION);
        // Yes shows as 6 and No as 7.
        Status(main, u"Message: " + Number(r));
      }
      break;
    case IDC_MENU:
      if (code == BN_CLICKED) {
        HMENU menu = LoadMenu(g_instance, MAKEINTRESOURCE(kMenuId));
        // The popup belongs to the loaded menu and is freed with it, so only the menu is
        // destroyed, and only after tracking has ended.
        HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
        if (popup) {
          RECT r{};
          GetWindowRect(control, &r);
          // TPM_RETURNCMD hands back the chosen id, for example 1001 for "First", or 0 if the menu
          // is dismissed, instead of sending a command to the window. The button ends at x = 234
          // of a 240 pixel screen, so the menu is aligned by its right edge and opens leftwards.
          int chosen = TrackPopupMenu(popup, TPM_RIGHTALIGN | TPM_RETURNCMD, r.right, r.bottom, 0, main, nullptr);
          Status(main, u"Menu: " + Number(chosen));
        }
        if (menu) DestroyMenu(menu);
      }
      break;
    case IDC_LIST:
      // The index counts from 0: tapping "3/1/2009" shows "List: 2".
      if (code == LBN_SELCHANGE)
        Status(main, u"List: " + Number(static_cast<int>(SendDlgItemMessage(main, IDC_LIST, LB_GETCURSEL, 0, 0))));
      break;
    case IDC_COMBO:
      if (code == CBN_SELCHANGE)
        Status(main, u"Combo: " + Number(static_cast<int>(SendDlgItemMessage(main, IDC_COMBO, CB_GETCURSEL, 0, 0))));
      break;
    case IDC_CHECK:
      // The automatic check box has already toggled when it reports the click, so this reads the
      // new state: 1 after the first tap, 0 after the second.
      if (code == BN_CLICKED) Status(main, u"Check: " + Number(static_cast<int>(IsDlgButtonChecked(main, IDC_CHECK))));
      break;
    default:
      break;
  }
}

LRESULT GalleryProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      CreateControls(hwnd);
      return 0;
    case WM_COMMAND:
      OnCommand(hwnd, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_DESTROY:
      // Ends the message loop in GalleryMain, and with it the program.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

int GalleryMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  g_instance = instance;
  INITCOMMONCONTROLSEX icc;
  icc.dwICC = ICC_DATE_CLASSES | ICC_UPDOWN_CLASS;
  // The up-down class must be registered before the window is created, because WM_CREATE makes the
  // spin control; the calendar class is needed once the dialog opens.
  InitCommonControlsEx(&icc);
  if (test_support::CreateProgramWindow(instance, GalleryProc, u"Gallery", u"Gallery") == nullptr) return 1;
  return test_support::RunMessageLoop();
}

}  // namespace

extern "C" const ModuleDescriptor* PocketPCModule() {
  // Static, so that the returned pointer stays valid after the call.
  static const ModuleDescriptor descriptor{&Resources(), nullptr, GalleryMain, {}};
  return &descriptor;
}
