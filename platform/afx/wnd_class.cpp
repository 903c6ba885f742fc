// Window classes registered by the class library on demand.
#include "platform/afx/wnd_class.h"

#include <cstdint>
#include <string>

#include "platform/afx/module_state.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"

namespace {

// Gives the class library window classes named after their own attributes. AfxRegisterWndClass
// writes the instance and the attributes in hex into a name, keeps that name in the shared
// State().classNames, and registers a class only when GetClassInfo finds none. The two afx
// functions call it with fixed attributes, so repeated calls reuse one class.
void AppendHex(std::u16string& out, std::uintptr_t value) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  char16_t digits[2 * sizeof value];
  int n = 0;
  // Digits come out lowest first and are appended in reverse: 0x2B yields b, then 2, and reads 2b.
  // Testing after the body lets zero give one digit.
  do {
    digits[n++] = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  while (n > 0) out.push_back(digits[--n]);
}

}  // namespace

LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  const HINSTANCE instance = AfxGetInstanceHandle();
  // The name encodes every attribute, so the same arguments find the same class.
  std::u16string name = u"Afx:";
  AppendHex(name, reinterpret_cast<std::uintptr_t>(instance));
  name += u':';
  AppendHex(name, classStyle);
  name += u':';
  AppendHex(name, reinterpret_cast<std::uintptr_t>(cursor));
  name += u':';
  AppendHex(name, reinterpret_cast<std::uintptr_t>(background));
  name += u':';
  AppendHex(name, reinterpret_cast<std::uintptr_t>(icon));

  // A repeated name finds the element already stored; the pointer must come from the set because
  // the local string dies on return.
  const LPCWSTR stable = afx::State().classNames.insert(name).first->c_str();
  WNDCLASS existing;
  if (::GetClassInfo(instance, stable, &existing)) return stable;

  WNDCLASS wc;
  wc.style = classStyle;
  wc.lpfnWndProc = &AfxWndProc;
  wc.hInstance = instance;
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.lpszClassName = stable;
  return ::RegisterClass(&wc) != 0 ? stable : nullptr;
}

namespace afx {

LPCWSTR DefaultWndClass() {
  return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
}

LPCWSTR FrameOrViewClass() {
  return AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                             reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1)), nullptr);
}

}  // namespace afx
