/*
 * Walks the live windows with ordinary window calls and messages and turns what they answer into
 * JSON text. DumpWindowTree first collects the top-level handles, then WindowOf descends depth
 * first and lets WriteControlState add what known control classes hold. Text makes the string, and
 * WriteWindowDump puts it into a host file. Keys are added in output order, and a reference into
 * an ordered object holds only until that object's next key is added.
 */
#include "platform/device/window_dump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/api/commctrl.h"
#include "platform/api/kernel.h"
#include "platform/api/user.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/wide_text.h"

namespace device {

namespace {

// Keys stay in the order they are written, as the dump format lists them.
using Json = nlohmann::ordered_json;

// Null becomes 0. The window list and the process list use this same number, so a reader can match
// them.
std::int64_t HandleNumber(HWND hwnd) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(hwnd)); }

std::u16string ClassOf(HWND hwnd) {
  WCHAR name[256] = {};
  int n = GetClassName(hwnd, name, 256);
  return std::u16string(name, n > 0 ? static_cast<size_t>(n) : 0);
}

// ASCII case is folded, and lengths must agree: "Edit" matches "EDIT", while "EDI" fails inside
// the loop and "EDITS" at the final size check.
bool SameClass(const std::u16string& a, const WCHAR* b) {
  size_t i = 0;
  for (; b[i] != 0; ++i) {
    if (i >= a.size()) return false;
    auto fold = [](char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return i == a.size();
}

std::u16string TextOf(HWND hwnd) {
  int length = GetWindowTextLength(hwnd);
  if (length <= 0) return {};
  // One extra unit for the terminating null, which GetWindowText counts in its size argument but
  // not in its result; the resize below cuts it off.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  int got = GetWindowText(hwnd, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

// Items of a list box or combo box, read with its count/length/text messages.
void WriteItems(Json& w, HWND hwnd, UINT countMsg, UINT lengthMsg, UINT textMsg, UINT selectionMsg) {
  LRESULT count = SendMessage(hwnd, countMsg, 0, 0);
  // ordered_json keeps its members in a vector, so adding "selection" may move the array: that
  // must come after the last use of this reference. A negative count, the error answer, leaves the
  // array empty.
  Json& items = w["items"] = Json::array();
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = SendMessage(hwnd, lengthMsg, static_cast<WPARAM>(i), 0);
    std::u16string item(length > 0 ? static_cast<size_t>(length) + 1 : 1, u'\0');
    LRESULT got = length > 0 ? SendMessage(hwnd, textMsg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data())) : 0;
    // An error answer or a count beyond the announced length gives an empty string, so later items
    // keep their index.
    item.resize(got > 0 && got <= length ? static_cast<size_t>(got) : 0);
    items.push_back(kernel::Utf16ToUtf8(item));
  }
  w["selection"] = static_cast<std::int64_t>(SendMessage(hwnd, selectionMsg, 0, 0));
}

std::string DateText(const SYSTEMTIME& t, bool withDay) {
  char text[64];
  if (withDay) {
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", t.wYear, t.wMonth, t.wDay);
  } else {
    std::snprintf(text, sizeof text, "%04u-%02u", t.wYear, t.wMonth);
  }
  return text;
}

void WriteControlState(Json& w, HWND hwnd, const std::u16string& className, DWORD style) {
  if (SameClass(className, WC_LISTBOX)) {
    WriteItems(w, hwnd, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, LB_GETCURSEL);
  } else if (SameClass(className, WC_COMBOBOX)) {
    WriteItems(w, hwnd, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_GETCURSEL);
  } else if (SameClass(className, WC_BUTTON)) {
    // Button types are numbers, not flags, so the type bits are isolated and compared whole; a
    // push button writes no "checked".
    switch (style & BS_TYPEMASK) {
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_RADIOBUTTON:
      case BS_3STATE:
      case BS_AUTO3STATE:
      case BS_AUTORADIOBUTTON:
        w["checked"] = static_cast<std::int64_t>(SendMessage(hwnd, BM_GETCHECK, 0, 0));
        break;
      default:
        break;
    }
  } else if (SameClass(className, WC_EDIT)) {
    DWORD start = 0, end = 0;
    // The offsets are taken through the pointers because the message's return value packs each
    // into 16 bits.
    SendMessage(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    w["selection"] = {static_cast<std::int64_t>(start), static_cast<std::int64_t>(end)};
  } else if (SameClass(className, UPDOWN_CLASS)) {
    BOOL failed = FALSE;
    LRESULT position = SendMessage(hwnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed));
    w["position"] = static_cast<std::int64_t>(position);
  } else if (SameClass(className, MONTHCAL_CLASS)) {
    // Zeroed first, so a control that fills nothing in is written as "0000-00" and "0000-00-00"
    // rather than as stack contents.
    SYSTEMTIME range[2] = {};
    SendMessage(hwnd, MCM_GETMONTHRANGE, GMR_VISIBLE, reinterpret_cast<LPARAM>(range));
    SYSTEMTIME selection = {};
    SendMessage(hwnd, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&selection));
    w["month"] = DateText(range[0], false);
    w["selection"] = DateText(selection, true);
  }
}

Json WindowOf(HWND hwnd, HWND focus, int depth) {
  std::u16string className = ClassOf(hwnd);
  // Goes through DWORD so the top bit does not make the number negative: WS_POPUP is written as
  // 2147483648.
  auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  RECT r;
  GetWindowRect(hwnd, &r);
  Json w = Json::object();
  w["handle"] = HandleNumber(hwnd);
  w["class"] = kernel::Utf16ToUtf8(className);
  w["text"] = kernel::Utf16ToUtf8(TextOf(hwnd));
  w["id"] = static_cast<std::int64_t>((style & WS_CHILD) ? GetWindowLong(hwnd, GWL_ID) : 0);
  w["style"] = static_cast<std::int64_t>(style);
  w["rect"] = {std::int64_t{r.left}, std::int64_t{r.top}, std::int64_t{r.right}, std::int64_t{r.bottom}};
  w["visible"] = IsWindowVisible(hwnd) != FALSE;
  w["enabled"] = IsWindowEnabled(hwnd) != FALSE;
  w["focused"] = hwnd == focus;
  WriteControlState(w, hwnd, className, style);
  // Taken after WriteControlState has added its keys, so the reference stays valid through the
  // loop. A window at depth 64 is still written, with no children.
  Json& children = w["children"] = Json::array();
  // A cycle in a broken tree must not hang the dump: windows nest only so deep.
  if (depth < 64) {
    for (HWND child = GetWindow(hwnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      children.push_back(WindowOf(child, focus, depth + 1));
    }
  }
  return w;
}

// The text: two spaces a level, UTF-8 kept, and (as every control character)
// DEL written as an escape.
std::string Text(const Json& dump) {
  // Under the default handler dump would throw on invalid UTF-8; replace writes U+FFFD instead.
  std::string raw = dump.dump(2, ' ', false, Json::error_handler_t::replace);
  std::string text;
  text.reserve(raw.size() + 1);
  // A byte scan is enough: the bytes of a multi-byte UTF-8 character are 0x80 or above, so 0x7F is
  // DEL itself.
  for (char c : raw) {
    if (c == '\x7F')
      text += "\\u007f";
    else
      text += c;
  }
  return text + '\n';
}

BOOL CollectTopLevel(HWND hwnd, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  return TRUE;
}

}  // namespace

std::string DumpWindowTree(const std::vector<ProcessInfo>& processes) {
  // Read once, so "focus" and each window's "focused" agree.
  HWND focus = GetFocus();
  SYSTEMTIME now;
  GetLocalTime(&now);
  char clock[64];
  std::snprintf(clock, sizeof clock, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  Json dump = Json::object();
  dump["screen"] = {std::int64_t{GetSystemMetrics(SM_CXSCREEN)}, std::int64_t{GetSystemMetrics(SM_CYSCREEN)}};
  dump["clock"] = std::string(clock);
  dump["active"] = HandleNumber(GetActiveWindow());
  dump["focus"] = HandleNumber(focus);
  std::vector<HWND> topLevel;
  // The enumeration ends before WindowOf sends its first message, so the windows' answers cannot
  // disturb it.
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&topLevel));
  Json& windows = dump["windows"] = Json::array();
  for (HWND hwnd : topLevel) windows.push_back(WindowOf(hwnd, focus, 0));
  Json& running = dump["processes"] = Json::array();
  for (const ProcessInfo& p : processes) {
    Json process = Json::object();
    process["path"] = kernel::Utf16ToUtf8(p.path);
    Json& handles = process["windows"] = Json::array();
    for (HWND hwnd : p.windows) handles.push_back(HandleNumber(hwnd));
    running.push_back(std::move(process));
  }
  return Text(dump);
}

bool WriteWindowDump(const std::string& hostPath, const std::vector<ProcessInfo>& processes, std::string& error) {
  std::string text = DumpWindowTree(processes);
  // As every file the device writes: a fresh temporary file renamed into
  // place, so no planted link or FIFO under the name is written through or
  // waited on.
  if (!kernel::ReplaceHostFile(hostPath, hostPath + ".tmp", text)) {
    error = "cannot write " + hostPath + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace device
