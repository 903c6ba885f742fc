// MessageBox: a modal box centred on the screen with a title strip, an icon
// drawn with GDI, the text word-wrapped beside it and a row of buttons. The
// text is a static control of id 0xFFFF, so whatever reads the window tree
// (a window dump) reads what the box says.
// Enter presses the default button (the first unless MB_DEFBUTTON2/3);
// Escape answers IDCANCEL, or IDNO in a yes/no box, or IDOK in an OK box.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/api/commctrl.h"
#include "platform/api/scoped_select.h"
#include "platform/controls/control_common.h"
#include "platform/controls/device_texts.h"
#include "platform/controls/dialog_manager.h"
#include "platform/controls/look.h"
#include "platform/controls/window_state.h"
#include "platform/core/core.h"

namespace controls {
namespace {

struct BoxButton {
  int id;
  std::u16string label;
};

constexpr int kTextId = 0xFFFF;

struct MessageBoxRecord {
  look::BoxIcon icon = look::BoxIcon::None;
  std::vector<int> buttonIds;
  HFONT titleFont = nullptr;   // owned
};

WindowStateTable<MessageBoxRecord>& Boxes() {
  static WindowStateTable<MessageBoxRecord> table;
  return table;
}

// The buttons' labels are the device's own texts, in the device's language.
std::vector<BoxButton> ButtonsFor(UINT type) {
  auto button = [](int id, UINT text) { return BoxButton{id, DeviceText(text)}; };
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {button(IDOK, kTextOk), button(IDCANCEL, kTextCancel)};
    case MB_ABORTRETRYIGNORE:
      return {button(IDABORT, kTextAbort), button(IDRETRY, kTextRetry), button(IDIGNORE, kTextIgnore)};
    case MB_YESNOCANCEL: return {button(IDYES, kTextYes), button(IDNO, kTextNo), button(IDCANCEL, kTextCancel)};
    case MB_YESNO: return {button(IDYES, kTextYes), button(IDNO, kTextNo)};
    case MB_RETRYCANCEL: return {button(IDRETRY, kTextRetry), button(IDCANCEL, kTextCancel)};
    default: return {button(IDOK, kTextOk)};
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

// Where a box puts its text: the box is centred on the screen, as wide as a
// portrait screen allows; a text too tall for the screen at that width gets
// the whole width of the screen, and only a text too tall even then is cut.
struct BoxLayout {
  Rect window;   // screen coordinates
  Rect text;     // client coordinates
};

int WrappedTextHeight(const std::u16string& body, HFONT font, int width) {
  if (body.empty()) return 0;
  RECT measure{0, 0, width, 0};
  HDC dc = GetDC(nullptr);
  if (!dc) return 0;
  {
    ScopedSelectObject selectFont(dc, font ? font : DefaultControlFont());
    DrawText(dc, body.c_str(), static_cast<int>(body.size()), &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  }
  ReleaseDC(nullptr, dc);
  return measure.bottom;
}

BoxLayout LayOutBox(const std::u16string& body, look::BoxIcon icon, HFONT font) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int margin = look::Scale(6);
  const int iconSpace = icon == look::BoxIcon::None ? 0 : look::BoxIconSide() + margin;
  const int iconHeight = icon == look::BoxIcon::None ? 0 : look::BoxIconSide();
  const int top = look::TitleStripHeight() + margin;
  // Title strip and margin above the text; margin, buttons, margin and the border below it.
  const int chrome = top + margin + look::Scale(21) + margin + 2;
  auto heightAt = [&](int boxWidth) {
    return std::max(WrappedTextHeight(body, font, boxWidth - 2 * margin - iconSpace), iconHeight);
  };
  int boxWidth = std::min(screenWidth - look::Scale(16), look::Scale(224));
  int textHeight = heightAt(boxWidth);
  if (chrome + textHeight > screenHeight && boxWidth < screenWidth) {
    boxWidth = screenWidth;
    textHeight = heightAt(boxWidth);
  }
  const int boxHeight = std::min(chrome + textHeight, screenHeight);
  BoxLayout out;
  out.window = Rect::FromSize((screenWidth - boxWidth) / 2, std::max(0, (screenHeight - boxHeight) / 2), boxWidth,
                              boxHeight);
  const int textWidth = boxWidth - 2 * margin - iconSpace;
  out.text = Rect(margin + iconSpace, top, margin + iconSpace + textWidth,
                  std::min(top + textHeight, boxHeight - 2 - margin - look::Scale(21) - margin));
  return out;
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
        ScopedSelectObject selectFont(dc, font ? font : DefaultControlFont());
        Rect client = ClientRect(box);
        look::FillSolid(dc, client, look::WindowColor());
        look::DrawTitleStrip(dc, client.Width(), WindowText(box), record->titleFont);
        int margin = look::Scale(6);
        look::DrawBoxIcon(dc, margin, look::TitleStripHeight() + margin, record->icon);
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

  HFONT font = CreatePointFont(u"MS Shell Dlg", 8, false);
  const BoxLayout layout = LayOutBox(body, icon, font);
  const int margin = look::Scale(6);
  const int buttonHeight = look::Scale(21);
  const int buttonWidth = look::Scale(56);
  const RECT windowRect = layout.window.ToRECT();

  HWND box = CreateDialogWindow(WS_POPUP | WS_BORDER, WS_EX_TOPMOST, windowRect, owner, title.c_str(), BoxProc, font, false);
  if (!box) return 0;
  std::shared_ptr<MessageBoxRecord> record = Boxes().Create(box);
  record->icon = icon;
  record->titleFont = CreatePointFont(u"MS Shell Dlg", 8, true);
  const Rect& t = layout.text;
  if (HWND label = CreateWindowEx(0, WC_STATIC, body.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, t.left,
                                  t.top, t.Width(), t.Height(), box,
                                  reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kTextId)), nullptr, nullptr))
    SendMessage(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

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
    HWND button = CreateWindowEx(0, WC_BUTTON, buttons[static_cast<size_t>(i)].label.c_str(), style,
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
