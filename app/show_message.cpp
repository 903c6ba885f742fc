// ShowMessage: every message to the user is a string of the language
// library, formatted with the caller's arguments and shown in the framework's
// message box.
#include "model/show_message.h"

#include <cstdarg>
#include <set>
#include <string>
#include <vector>

#include "app/deferred_messages.h"
#include "app/language_resources.h"
#include "platform/afx/afx.h"
#include "platform/api/kernel.h"

namespace {

constexpr int MESSAGE_CAPACITY = 520;

struct Deferral {
  int depth = 0;                          // > 0 while painting
  std::vector<std::u16string> pending;    // texts met while painting, in order
  std::set<std::u16string> shown;         // texts already shown
};
Deferral g_deferral;

}  // namespace

int ShowMessage(int id, unsigned flags, ...) {
  WCHAR format[MESSAGE_CAPACITY] = {};
  LoadLanguageString(static_cast<UINT>(id), format, MESSAGE_CAPACITY);
  WCHAR text[MESSAGE_CAPACITY] = {};
  va_list args;
  va_start(args, flags);
  FormatBounded(text, MESSAGE_CAPACITY, format, args);
  va_end(args);

  if (g_deferral.depth > 0) {
    // No box inside a paint: it would re-enter the paint. The text waits for
    // the paint's end and is shown once, not at every repaint.
    std::u16string t(text);
    bool known = g_deferral.shown.contains(t);
    for (const auto& p : g_deferral.pending) known = known || p == t;
    if (!known) g_deferral.pending.push_back(t);
    return flags == 0 ? IDOK : 0;
  }
  // Remembered, so a paint that meets the same problem does not repeat it.
  g_deferral.shown.insert(text);
  return AfxMessageBox(text, flags == 0 ? MB_OK | MB_ICONEXCLAMATION : flags);
}

ScopedMessageDeferral::ScopedMessageDeferral() { ++g_deferral.depth; }
ScopedMessageDeferral::~ScopedMessageDeferral() { --g_deferral.depth; }

void ShowDeferredMessages() {
  if (g_deferral.depth > 0) return;
  std::vector<std::u16string> pending;
  pending.swap(g_deferral.pending);
  for (const std::u16string& text : pending) {
    g_deferral.shown.insert(text);
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
}

bool HasDeferredMessages() { return !g_deferral.pending.empty(); }
