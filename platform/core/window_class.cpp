// Window classes: RegisterClass, UnregisterClass, GetClassInfo, GetClassName.
//
// A class is known by its name (without regard to case) and the module
// instance that registered it. Classes registered with a null instance (the
// controls layer's system classes) or with CS_GLOBALCLASS are seen by every
// module. Integer names (MAKEINTATOM) find a class by its atom.
#include <algorithm>

#include "platform/api/kernel.h"
#include "platform/core/window_system.h"

namespace core {
namespace {

// Only a to z are folded, so "BUTTON" equals "button" while accented letters must match exactly. b
// must be a real string, not an integer name; Matches sorts those out first.
bool SameName(const std::u16string& a, LPCWSTR b) {
  size_t i = 0;
  auto fold = [](char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; };
  for (; b[i] != 0; ++i) {
    if (i >= a.size() || fold(a[i]) != fold(b[i])) return false;
  }
  // Rejects a name that merely starts with b: for a = "EditBox" and b = "Edit" the loop ends with
  // i = 4, which is not 7.
  return i == a.size();
}

bool Matches(const WindowClass& cls, LPCWSTR name) {
  if (IS_INTRESOURCE(name)) return cls.atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
  return SameName(cls.name, name);
}

}  // namespace

// Two passes make a module's own class win over a global one of the same name, whichever was
// registered first. The shared pointer keeps the record alive for its holder even after the class
// is unregistered.
std::shared_ptr<WindowClass> FindClass(LPCWSTR name, HINSTANCE instance) {
  if (name == nullptr) return nullptr;
  WindowSystem& ws = State();
  for (const auto& cls : ws.classes) {
    if (!cls->global && cls->instance == instance && Matches(*cls, name)) return cls;
  }
  for (const auto& cls : ws.classes) {
    if (cls->global && Matches(*cls, name)) return cls;
  }
  return nullptr;
}

// Unlike UnregisterClass, this does not look at windowCount. A null instance removes nothing,
// which keeps the system classes registered.
void UnregisterClassesOf(HINSTANCE instance) {
  auto& classes = State().classes;
  classes.erase(std::remove_if(classes.begin(), classes.end(),
                               [&](const auto& cls) { return cls->instance == instance && instance != nullptr; }),
                classes.end());
}

}  // namespace core

using namespace core;

ATOM RegisterClass(const WNDCLASS* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr || wc->cbWndExtra < 0 ||
      wc->cbClsExtra < 0 || IS_INTRESOURCE(wc->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowSystem& ws = State();
  bool global = wc->hInstance == nullptr || (wc->style & CS_GLOBALCLASS) != 0;
  for (const auto& cls : ws.classes) {
    // A name clashes within one instance, or between two global classes. A module may therefore
    // register a private class under a global name, and FindClass will then prefer it for that
    // module.
    if (SameName(cls->name, wc->lpszClassName) && (cls->instance == wc->hInstance || (global && cls->global))) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto cls = std::make_shared<WindowClass>();
  cls->name = wc->lpszClassName;
  cls->instance = wc->hInstance;
  cls->global = global;
  cls->info = *wc;
  // The caller's string may be gone after this call, so the stored pointer is redirected to the
  // record's own copy. It stays valid as long as the record lives and its name is not changed.
  cls->info.lpszClassName = cls->name.c_str();
  cls->info.lpszMenuName = nullptr;   // menus are not attached to classes on this device
  cls->atom = ws.nextAtom++;
  // 0 is the failure result of RegisterClass, so it must not be handed out as an atom when the
  // counter wraps.
  if (ws.nextAtom == 0) ws.nextAtom = 0xC000;
  ws.classes.push_back(cls);
  return cls->atom;
}

// The instance must match exactly. There is no second pass over global classes as in FindClass, so
// a module cannot remove a global class registered by another instance.
BOOL UnregisterClass(LPCWSTR className, HINSTANCE instance) {
  WindowSystem& ws = State();
  for (auto it = ws.classes.begin(); it != ws.classes.end(); ++it) {
    const auto& cls = *it;
    if (cls->instance != instance) continue;
    if (IS_INTRESOURCE(className) ? cls->atom != static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(className))
                                  : (className == nullptr || !SameName(cls->name, className))) {
      continue;
    }
    // CreateWindowEx raises this count and FreeSubtree lowers it, so the class can go once its
    // last window has been freed.
    if (cls->windowCount > 0) {
      SetLastError(1412);   // ERROR_CLASS_HAS_WINDOWS
      return FALSE;
    }
    ws.classes.erase(it);
    return TRUE;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

// The copied lpszClassName points into the class record and not into memory of the caller's, so it
// must not outlive the class.
BOOL GetClassInfo(HINSTANCE instance, LPCWSTR className, WNDCLASS* out) {
  auto cls = FindClass(className, instance);
  if (!cls || out == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *out = cls->info;
  return TRUE;
}

int GetClassName(HWND hwnd, LPWSTR out, int maxCount) {
  Window* w = FindOrFail(hwnd);
  if (w == nullptr || out == nullptr || maxCount <= 0) return 0;
  const std::u16string& name = w->windowClass->name;
  // maxCount includes the terminator: "Button" with maxCount 4 gives "But" and returns 3.
  int n = std::min<int>(static_cast<int>(name.size()), maxCount - 1);
  std::copy(name.begin(), name.begin() + n, out);
  out[n] = 0;
  return n;
}
