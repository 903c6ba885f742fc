// MessageBox: a modal box centred on the screen with a title strip, an icon
// drawn with GDI, the text word-wrapped beside it and a row of buttons.
// Enter presses the default button (the first unless MB_DEFBUTTON2/3);
// Escape answers IDCANCEL, or IDNO in a yes/no box, or IDOK in an OK box.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/api/commctrl.h"
#include "platform/controls/control_common.h"
#include "platform/controls/dialog_manager.h"
#include "platform/controls/look.h"
#include "platform/controls/window_state.h"
#include "platform/core/core.h"

namespace controls {
namespace {

struct BoxButton {
  int id;
  const char16_t* label;
};

struct MessageBoxRecord {
  std::u16string text;
  look::BoxIcon icon = look::BoxIcon::None;
  Rect textRect;
  std::vector<int> buttonIds;
  HFONT titleFont = nullptr;   // owned
};

WindowStateTable<MessageBoxRecord>& Boxes() {
  static WindowStateTable<MessageBoxRecord> table;
  return table;
}

std::vector<BoxButton> ButtonsFor(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, u"Abort"}, {IDRETRY, u"Retry"}, {IDIGNORE, u"Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, u"Yes"}, {IDNO, u"No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO: return {{IDYES, u"Yes"}, {IDNO, u"No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, u"Retry"}, {IDCANCEL, u"Cancel"}};
    default: return {{IDOK, u"OK"}};
  }
}

look::BoxIcon IconFor(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return look::BoxIcon::Stop;
    case MB_ICONQUESTION: return look::BoxIcon::Question;
    case MB_ICONEXCLAMATION: return look::BoxIcon::Exclamation;
    case MB_ICONINFORMATION: return look::BoxIcon::Information;
    default: return look::BoxIcon::None;
  }
}

// The answer of Escape (IDCANCEL from the dialog manager) in a box without a Cancel button.
int EscapeAnswer(const std::vector<int>& ids) {
  if (std::find(ids.begin(), ids.end(), IDCANCEL) != ids.end()) return IDCANCEL;
  if (std::find(ids.begin(), ids.end(), IDNO) != ids.end()) return IDNO;
  if (ids.size() == 1) return ids.front();
  return 0;   // abort/retry/ignore: Escape does nothing
}

INT_PTR BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<MessageBoxRecord> record = Boxes().Find(box);
  if (!record) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = BeginPaint(box, &ps);
      if (dc) {
        HFONT font = reinterpret_cast<HFONT>(SendMessage(box, WM_GETFONT, 0, 0));
        HGDIOBJ old = SelectObject(dc, font ? font : DefaultControlFont());
        Rect client = ClientRect(box);
        look::FillSolid(dc, client, look::WindowColor());
        look::DrawTitleStrip(dc, client.Width(), WindowText(box), record->titleFont);
        int margin = look::Scale(6);
        look::DrawBoxIcon(dc, margin, look::TitleStripHeight() + margin, record->icon);
        look::DrawLabel(dc, record->text, record->textRect, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX, look::TextColor());
        SelectObject(dc, old);
      }
      EndPaint(box, &ps);
      return TRUE;
    }
    case WM_ERASEBKGND:
      SetWindowLong(box, DWL_MSGRESULT, 1);
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      const std::vector<int>& ids = record->buttonIds;
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        if (id != IDCANCEL) return TRUE;
        id = EscapeAnswer(ids);
        if (id == 0) return TRUE;
      }
      EndDialog(box, id);
      return TRUE;
    }
    case WM_DESTROY:
      if (record->titleFont) DeleteObject(record->titleFont);
      record->titleFont = nullptr;
      Boxes().Erase(box);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace
}  // namespace controls

int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  using namespace controls;
  owner = TopLevelOf(owner);
  HWND previousFocus = GetFocus();
  std::vector<BoxButton> buttons = ButtonsFor(type);
  look::BoxIcon icon = IconFor(type);
  std::u16string body = text ? std::u16string(text) : std::u16string();
  std::u16string title = caption ? std::u16string(caption) : std::u16string(u"Error");

  int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int margin = look::Scale(6);
  int boxWidth = std::min(screenWidth - look::Scale(16), look::Scale(224));
  int iconSpace = icon == look::BoxIcon::None ? 0 : look::BoxIconSide() + margin;
  HFONT font = CreatePointFont(u"MS Shell Dlg", 8, false);

  // Measure the wrapped text.
  int textWidth = boxWidth - 2 * margin - iconSpace;
  RECT measure{0, 0, textWidth, 0};
  {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : DefaultControlFont());
    if (!body.empty()) DrawText(dc, body.c_str(), static_cast<int>(body.size()), &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
  int top = look::TitleStripHeight() + margin;
  int textHeight = std::max<int>(measure.bottom, icon == look::BoxIcon::None ? 0 : look::BoxIconSide());
  int buttonHeight = look::Scale(21);
  int buttonWidth = look::Scale(56);
  int boxHeight = top + textHeight + margin + buttonHeight + margin + 2;   // + the border
  boxHeight = std::min(boxHeight, screenHeight);
  RECT rect;
  rect.left = (screenWidth - boxWidth) / 2;
  rect.top = std::max(0, (screenHeight - boxHeight) / 2);
  rect.right = rect.left + boxWidth;
  rect.bottom = rect.top + boxHeight;

  HWND box = CreateDialogWindow(WS_POPUP | WS_BORDER, WS_EX_TOPMOST, rect, owner, title.c_str(), BoxProc, font, false);
  if (!box) return 0;
  std::shared_ptr<MessageBoxRecord> record = Boxes().Create(box);
  record->text = body;
  record->icon = icon;
  record->titleFont = CreatePointFont(u"MS Shell Dlg", 8, true);
  record->textRect = Rect(margin + iconSpace, top, margin + iconSpace + textWidth, top + textHeight);

  RECT client{};
  GetClientRect(box, &client);
  int gap = look::Scale(6);
  int count = static_cast<int>(buttons.size());
  int rowWidth = count * buttonWidth + (count - 1) * gap;
  int x = (client.right - rowWidth) / 2;
  int y = client.bottom - margin - buttonHeight;
  int defaultIndex = static_cast<int>((type & MB_DEFMASK) >> 8);
  if (defaultIndex >= count) defaultIndex = 0;
  HWND defaultButton = nullptr;
  for (int i = 0; i < count; ++i) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    if (i == 0) style |= WS_GROUP;
    HWND button = CreateWindowEx(0, WC_BUTTON, buttons[static_cast<size_t>(i)].label, style,
                                 x + i * (buttonWidth + gap), y, buttonWidth, buttonHeight, box,
                                 reinterpret_cast<HMENU>(static_cast<std::intptr_t>(buttons[static_cast<size_t>(i)].id)),
                                 nullptr, nullptr);
    if (button) SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (i == defaultIndex) defaultButton = button;
    record->buttonIds.push_back(buttons[static_cast<size_t>(i)].id);
  }
  SendMessage(box, WM_INITDIALOG, 0, 0);
  MessageBeep(type & MB_ICONMASK);
  INT_PTR result = RunModalDialog(box, owner, buttons.size() == 1 ? buttons.front().id : EscapeAnswer(record->buttonIds), defaultButton,
                                  previousFocus);
  return static_cast<int>(result);
}
