// ShowMessage: every message to the user is a string of the language
// library, formatted with the caller's arguments and shown in the framework's
// message box.
#include "model/show_message.h"

#include <cstdarg>
#include <set>
#include <string>
#include <vector>

#include "model/ui_language.h"
#include "platform/afx/afx.h"
#include "platform/api/kernel.h"

namespace {

constexpr int MESSAGE_CAPACITY = 520;

// What a message is remembered by: its number and its cause when the caller
// named one, else its number and its whole text.
struct MessageKey {
  int id = 0;
  int cause = 0;                // 0: none named; the text tells messages apart
  std::u16string text;
  auto operator<=>(const MessageKey&) const = default;
};

struct PendingMessage {
  MessageKey key;
  std::u16string text;
};

struct Deferral {
  int depth = 0;                        // > 0 while painting
  std::vector<PendingMessage> pending;  // messages met while painting, in order
  std::set<MessageKey> shown;           // messages already shown
};
Deferral g_deferral;

int ShowFormatted(int id, int cause, unsigned flags, va_list args) {
  WCHAR format[MESSAGE_CAPACITY] = {};
  UiLanguage{AfxGetResourceHandle()}.LoadText(static_cast<UINT>(id), format, MESSAGE_CAPACITY);
  WCHAR text[MESSAGE_CAPACITY] = {};
  FormatBounded(text, MESSAGE_CAPACITY, format, args);

  MessageKey key{id, cause, cause != 0 ? std::u16string() : std::u16string(text)};
  if (g_deferral.depth > 0) {
    // No box inside a paint: it would re-enter the paint. The message waits
    // for the paint's end and is shown once, not at every repaint.
    bool known = g_deferral.shown.contains(key);
    for (const PendingMessage& p : g_deferral.pending) known = known || p.key == key;
    if (!known) g_deferral.pending.push_back(PendingMessage{key, text});
    return flags == 0 ? IDOK : 0;
  }
  // Remembered, so a paint that meets the same problem does not repeat it.
  g_deferral.shown.insert(key);
  return AfxMessageBox(text, flags == 0 ? MB_OK | MB_ICONEXCLAMATION : flags);
}

}  // namespace

int ShowMessage(int id, unsigned flags, ...) {
  va_list args;
  va_start(args, flags);
  const int answer = ShowFormatted(id, 0, flags, args);
  va_end(args);
  return answer;
}

int ShowCausedMessage(int id, int cause, unsigned flags, ...) {
  va_list args;
  va_start(args, flags);
  const int answer = ShowFormatted(id, cause, flags, args);
  va_end(args);
  return answer;
}

ScopedMessageDeferral::ScopedMessageDeferral() { ++g_deferral.depth; }
ScopedMessageDeferral::~ScopedMessageDeferral() { --g_deferral.depth; }

void ShowDeferredMessages() {
  if (g_deferral.depth > 0) return;
  std::vector<PendingMessage> pending;
  pending.swap(g_deferral.pending);
  for (const PendingMessage& message : pending) {
    g_deferral.shown.insert(message.key);
    AfxMessageBox(message.text.c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
}

bool HasDeferredMessages() { return !g_deferral.pending.empty(); }
