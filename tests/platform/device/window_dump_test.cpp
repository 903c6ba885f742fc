// The window-tree dump of a known tree, read back as JSON: order, nesting,
// rectangles, states, and what each kind of control holds.
#include <gtest/gtest.h>

#include "device_session.h"
#include "json_value.h"
#include "platform/api/commctrl.h"
#include "platform/api/user.h"
#include "platform/device/window_dump.h"

namespace device::test {
namespace {

std::int64_t Number(HWND hwnd) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(hwnd)); }

std::vector<std::int64_t> Rect(const JsonValue& w) {
  std::vector<std::int64_t> out;
  for (const JsonValue& v : w["rect"].array) out.push_back(v.number);
  return out;
}

class WindowDumpTest : public DeviceSession {
 protected:
  void SetUp() override {
    DeviceSession::SetUp();
    RegisterTestClass(u"Plain", DefWindowProc);
  }
  HWND Make(LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int w, int h, HWND parent, UINT id) {
    HWND hwnd = CreateWindowEx(0, cls, text, style, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
  }
  JsonValue Dump(const std::vector<ProcessInfo>& processes = {}) {
    std::string text = DumpWindowTree(processes);
    auto parsed = ParseJson(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(JsonValue{});
  }
};

TEST_F(WindowDumpTest, TreeOrderRectanglesAndStates) {
  HWND frame = Make(u"Plain", u"Main \"frame\"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr, 0);
  HWND alpha = Make(u"Plain", u"alpha", WS_CHILD | WS_VISIBLE, 10, 20, 100, 50, frame, 101);
  HWND inner = Make(u"Plain", u"inner", WS_CHILD, 1, 2, 3, 4, alpha, 102);
  HWND beta = Make(u"Plain", u"beta", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 100, 50, 50, frame, 103);
  HWND popup = Make(u"Plain", u"\u6708", WS_POPUP | WS_VISIBLE, 20, 40, 100, 100, nullptr, 0);
  SetFocus(alpha);

  JsonValue dump = Dump({{u"\\Program Files\\Pelda\\Pelda.exe", {popup, frame}}});
  EXPECT_EQ(dump["screen"].array[0].number, 240);
  EXPECT_EQ(dump["screen"].array[1].number, 320);
  EXPECT_EQ(dump["clock"].string, "2024-03-01 10:00:00");
  EXPECT_EQ(dump["focus"].number, Number(alpha));

  // Top-level windows topmost first: focus in alpha activated the frame,
  // which came to the top over the popup made after it.
  std::vector<std::int64_t> order;
  for (const JsonValue& w : dump["windows"].array) order.push_back(w["handle"].number);
  ASSERT_EQ(order, (std::vector<std::int64_t>{Number(frame), Number(popup)}));
  EXPECT_EQ(dump["active"].number, Number(frame));

  const JsonValue& p = dump["windows"].array[1];
  EXPECT_EQ(p["text"].string, "\xE6\x9C\x88");
  const JsonValue& f = dump["windows"].array[0];
  EXPECT_EQ(f["class"].string, "Plain");
  EXPECT_EQ(f["text"].string, "Main \"frame\"");
  EXPECT_EQ(Rect(f), (std::vector<std::int64_t>{0, 26, 240, 320}));
  EXPECT_FALSE(f["focused"].boolean);

  // Children, topmost first: beta was made after alpha.
  const auto& children = f["children"].array;
  ASSERT_EQ(children.size(), 2u);
  const JsonValue& b = children[0];
  const JsonValue& a = children[1];
  EXPECT_EQ(b["handle"].number, Number(beta));
  EXPECT_EQ(b["id"].number, 103);
  EXPECT_FALSE(b["enabled"].boolean);
  EXPECT_TRUE(b["visible"].boolean);
  EXPECT_EQ(a["handle"].number, Number(alpha));
  EXPECT_EQ(a["id"].number, 101);
  EXPECT_EQ(a["text"].string, "alpha");
  EXPECT_EQ(Rect(a), (std::vector<std::int64_t>{10, 46, 110, 96}));   // screen coordinates
  EXPECT_TRUE(a["focused"].boolean);
  EXPECT_TRUE(a["enabled"].boolean);
  ASSERT_EQ(a["children"].array.size(), 1u);
  const JsonValue& i = a["children"].array[0];
  EXPECT_EQ(i["handle"].number, Number(inner));
  EXPECT_FALSE(i["visible"].boolean);
  EXPECT_EQ(Rect(i), (std::vector<std::int64_t>{11, 48, 14, 52}));
  EXPECT_TRUE(i["children"].array.empty());

  ASSERT_EQ(dump["processes"].array.size(), 1u);
  const JsonValue& proc = dump["processes"].array[0];
  EXPECT_EQ(proc["path"].string, "\\Program Files\\Pelda\\Pelda.exe");
  ASSERT_EQ(proc["windows"].array.size(), 2u);
  EXPECT_EQ(proc["windows"].array[0].number, Number(popup));
}

// The first child of the dumped top-level window with this id.
const JsonValue* Child(const JsonValue& dump, int id) {
  for (const JsonValue& c : dump["windows"].array[0]["children"].array) {
    if (c["id"].number == id) return &c;
  }
  return nullptr;
}

TEST_F(WindowDumpTest, WhatControlsHold) {
  HWND dialog = Make(u"Plain", u"Controls", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr, 0);
  HWND list = Make(WC_LISTBOX, u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 80, dialog, 1);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"3/1/2024"));
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"4/2/2024"));
  SendMessage(list, LB_SETCURSEL, 1, 0);
  HWND check = Make(WC_BUTTON, u"Fixed", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 90, 100, 20, dialog, 2);
  SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
  HWND push = Make(WC_BUTTON, u"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 120, 100, 20, dialog, 3);
  HWND edit = Make(WC_EDIT, u"hello", WS_CHILD | WS_VISIBLE, 0, 150, 100, 20, dialog, 4);
  SendMessage(edit, EM_SETSEL, 1, 3);
  HWND combo = Make(WC_COMBOBOX, u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 180, 100, 80, dialog, 5);
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"English"));
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  HWND calendar = Make(MONTHCAL_CLASS, u"", WS_CHILD | WS_VISIBLE, 110, 0, 130, 150, dialog, 6);
  SYSTEMTIME day;
  day.wYear = 2023, day.wMonth = 11, day.wDay = 5, day.wDayOfWeek = 0;
  SendMessage(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day));
  (void)push;

  JsonValue dump = Dump();
  const JsonValue* l = Child(dump, 1);
  ASSERT_NE(l, nullptr);
  ASSERT_EQ((*l)["items"].array.size(), 2u);
  EXPECT_EQ((*l)["items"].array[1].string, "4/2/2024");
  EXPECT_EQ((*l)["selection"].number, 1);
  const JsonValue* c = Child(dump, 2);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ((*c)["checked"].number, 1);
  const JsonValue* b = Child(dump, 3);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->Has("checked"));   // a push button has no check state
  const JsonValue* e = Child(dump, 4);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ((*e)["text"].string, "hello");
  ASSERT_EQ((*e)["selection"].array.size(), 2u);
  EXPECT_EQ((*e)["selection"].array[0].number, 1);
  EXPECT_EQ((*e)["selection"].array[1].number, 3);
  const JsonValue* k = Child(dump, 5);
  ASSERT_NE(k, nullptr);
  ASSERT_EQ((*k)["items"].array.size(), 1u);
  EXPECT_EQ((*k)["items"].array[0].string, "English");
  EXPECT_EQ((*k)["selection"].number, 0);
  const JsonValue* m = Child(dump, 6);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ((*m)["selection"].string, "2023-11-05");
  EXPECT_EQ((*m)["month"].string, "2023-11");
}

}  // namespace
}  // namespace device::test
