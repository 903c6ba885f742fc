// The dialog item functions: finding controls by id and reading or setting
// their text, numbers and check states.
#include <algorithm>
#include <string>

#include "platform/api/commctrl.h"
#include "platform/api/kernel.h"
#include "platform/controls/control_common.h"
#include "platform/controls/dialog_navigation.h"

// Finds the first child, in ChildrenInOrder order, that has the id; a later child with the same id
// is never reached. The text, number, message and single-button functions below look up their
// control here, so a dead dialog or an unknown id reaches them as null and they return FALSE or 0.
HWND GetDlgItem(HWND dialog, int id) {
  if (!IsWindow(dialog)) return nullptr;
  for (HWND child : controls::ChildrenInOrder(dialog)) {
    if (GetDlgCtrlID(child) == id) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  if (!IsWindow(hwnd)) return 0;
  return static_cast<int>(GetWindowLong(hwnd, GWL_ID));
}

BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPWSTR out, int maxCount) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) {
    // The caller's buffer becomes an empty string, provided it has room for the terminator.
    if (out && maxCount > 0) out[0] = 0;
    return 0;
  }
  int n = GetWindowText(item, out, maxCount);
  return n < 0 ? 0 : static_cast<UINT>(n);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  std::u16string text;
  // With isSigned, 0xFFFFFFFF becomes -1; without it, 4294967295. The wider type lets -2147483648
  // be negated without overflow.
  long long v = isSigned ? static_cast<long long>(static_cast<int>(value)) : static_cast<long long>(value);
  bool negative = v < 0;
  unsigned long long magnitude = negative ? static_cast<unsigned long long>(-v) : static_cast<unsigned long long>(v);
  // Digits come out lowest first, so each goes in front. The body runs once even for zero, giving
  // "0".
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude > 0);
  if (negative) text.insert(text.begin(), u'-');
  return SetDlgItemText(dialog, id, text.c_str());
}

// Zero is both a valid number and the failure result; only translated tells them apart.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  std::u16string text = controls::WindowText(item);
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  // In an unsigned read the minus stays unconsumed, so the digit check below rejects the text.
  if (isSigned && i < text.size() && text[i] == u'-') {
    negative = true;
    ++i;
  }
  size_t firstDigit = i;
  unsigned long long value = 0;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
    value = value * 10 + static_cast<unsigned>(text[i] - u'0');
    // Checking after each digit also keeps the 64-bit value from overflowing on long input.
    if (value > 0xFFFFFFFFull) return 0;   // too big: not translated
    ++i;
  }
  while (i < text.size() && text[i] == u' ') ++i;
  if (i == firstDigit || i != text.size()) return 0;
  if (isSigned) {
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    if (negative ? value > 0x80000000ull : value > 0x7FFFFFFFull) return 0;
    if (translated) *translated = TRUE;
    long long v = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    return static_cast<UINT>(static_cast<int>(v));
  }
  if (translated) *translated = TRUE;
  return static_cast<UINT>(value);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}

// A missing control reads the same as BST_UNCHECKED, which is 0.
UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

// Sets or clears every child whose id lies in first..last. If check matches none of them, they all
// end up cleared and the result is FALSE.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  if (!IsWindow(dialog)) return FALSE;
  bool found = false;
  for (HWND child : controls::ChildrenInOrder(dialog)) {
    int id = GetDlgCtrlID(child);
    if (id < first || id > last) continue;
    SendMessage(child, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    found = found || id == check;
  }
  return found ? TRUE : FALSE;
}
