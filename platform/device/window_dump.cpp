#include "platform/device/window_dump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/api/commctrl.h"
#include "platform/api/kernel.h"
#include "platform/api/user.h"
#include "platform/device/json_writer.h"

namespace device {

namespace {

std::int64_t HandleNumber(HWND hwnd) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(hwnd)); }

std::u16string ClassOf(HWND hwnd) {
  WCHAR name[256] = {};
  int n = GetClassName(hwnd, name, 256);
  return std::u16string(name, n > 0 ? static_cast<size_t>(n) : 0);
}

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
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  int got = GetWindowText(hwnd, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

// Items of a list box or combo box, read with its count/length/text messages.
void WriteItems(JsonWriter& w, HWND hwnd, UINT countMsg, UINT lengthMsg, UINT textMsg, UINT selectionMsg) {
  LRESULT count = SendMessage(hwnd, countMsg, 0, 0);
  w.Key("items").BeginArray();
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = SendMessage(hwnd, lengthMsg, static_cast<WPARAM>(i), 0);
    std::u16string item(length > 0 ? static_cast<size_t>(length) + 1 : 1, u'\0');
    LRESULT got = length > 0 ? SendMessage(hwnd, textMsg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data())) : 0;
    item.resize(got > 0 && got <= length ? static_cast<size_t>(got) : 0);
    w.String(std::u16string_view(item));
  }
  w.EndArray();
  w.Key("selection").Number(SendMessage(hwnd, selectionMsg, 0, 0));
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

void WriteControlState(JsonWriter& w, HWND hwnd, const std::u16string& className, DWORD style) {
  if (SameClass(className, WC_LISTBOX)) {
    WriteItems(w, hwnd, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, LB_GETCURSEL);
  } else if (SameClass(className, WC_COMBOBOX)) {
    WriteItems(w, hwnd, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_GETCURSEL);
  } else if (SameClass(className, WC_BUTTON)) {
    switch (style & BS_TYPEMASK) {
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_RADIOBUTTON:
      case BS_3STATE:
      case BS_AUTO3STATE:
      case BS_AUTORADIOBUTTON:
        w.Key("checked").Number(SendMessage(hwnd, BM_GETCHECK, 0, 0));
        break;
      default:
        break;
    }
  } else if (SameClass(className, WC_EDIT)) {
    DWORD start = 0, end = 0;
    SendMessage(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    w.Key("selection").BeginArray().Number(start).Number(end).EndArray();
  } else if (SameClass(className, UPDOWN_CLASS)) {
    BOOL failed = FALSE;
    LRESULT position = SendMessage(hwnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed));
    w.Key("position").Number(position);
  } else if (SameClass(className, MONTHCAL_CLASS)) {
    SYSTEMTIME range[2] = {};
    SendMessage(hwnd, MCM_GETMONTHRANGE, GMR_VISIBLE, reinterpret_cast<LPARAM>(range));
    SYSTEMTIME selection = {};
    SendMessage(hwnd, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&selection));
    w.Key("month").String(DateText(range[0], false));
    w.Key("selection").String(DateText(selection, true));
  }
}

void WriteWindow(JsonWriter& w, HWND hwnd, HWND focus, int depth) {
  std::u16string className = ClassOf(hwnd);
  auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  RECT r;
  GetWindowRect(hwnd, &r);
  w.BeginObject();
  w.Key("handle").Number(HandleNumber(hwnd));
  w.Key("class").String(std::u16string_view(className));
  w.Key("text").String(std::u16string_view(TextOf(hwnd)));
  w.Key("id").Number((style & WS_CHILD) ? GetWindowLong(hwnd, GWL_ID) : 0);
  w.Key("style").Number(style);
  w.Key("rect").BeginArray().Number(r.left).Number(r.top).Number(r.right).Number(r.bottom).EndArray();
  w.Key("visible").Bool(IsWindowVisible(hwnd) != FALSE);
  w.Key("enabled").Bool(IsWindowEnabled(hwnd) != FALSE);
  w.Key("focused").Bool(hwnd == focus);
  WriteControlState(w, hwnd, className, style);
  w.Key("children").BeginArray();
  // A cycle in a broken tree must not hang the dump: windows nest only so deep.
  if (depth < 64) {
    for (HWND child = GetWindow(hwnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      WriteWindow(w, child, focus, depth + 1);
    }
  }
  w.EndArray();
  w.EndObject();
}

BOOL CollectTopLevel(HWND hwnd, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  return TRUE;
}

}  // namespace

std::string DumpWindowTree(const std::vector<ProcessInfo>& processes) {
  JsonWriter w;
  HWND focus = GetFocus();
  SYSTEMTIME now;
  GetLocalTime(&now);
  char clock[64];
  std::snprintf(clock, sizeof clock, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  w.BeginObject();
  w.Key("screen").BeginArray().Number(GetSystemMetrics(SM_CXSCREEN)).Number(GetSystemMetrics(SM_CYSCREEN)).EndArray();
  w.Key("clock").String(std::string_view(clock));
  w.Key("active").Number(HandleNumber(GetActiveWindow()));
  w.Key("focus").Number(HandleNumber(focus));
  std::vector<HWND> topLevel;
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&topLevel));
  w.Key("windows").BeginArray();
  for (HWND hwnd : topLevel) WriteWindow(w, hwnd, focus, 0);
  w.EndArray();
  w.Key("processes").BeginArray();
  for (const ProcessInfo& p : processes) {
    w.BeginObject();
    w.Key("path").String(std::u16string_view(p.path));
    w.Key("windows").BeginArray();
    for (HWND hwnd : p.windows) w.Number(HandleNumber(hwnd));
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return w.Text();
}

bool WriteWindowDump(const std::string& hostPath, const std::vector<ProcessInfo>& processes, std::string& error) {
  std::string text = DumpWindowTree(processes);
  std::FILE* file = std::fopen(hostPath.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + hostPath + ": " + std::strerror(errno);
    return false;
  }
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    error = "cannot write " + hostPath + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace device
