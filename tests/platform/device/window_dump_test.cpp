// The window-tree dump of a known tree, read back as JSON: order, nesting,
// rectangles, states, and what each kind of control holds.
#include <gtest/gtest.h>

#include "device_session.h"
#include "platform/api/commctrl.h"
#include "platform/api/user.h"
#include "platform/kernel/wide_text.h"
#include "platform/device/window_dump.h"
#include "tests/support/test_device.h"
#include "tests/support/window_dump.h"

namespace device::test {
namespace {

using test_support::Json;

// The dump writes handles as plain JSON numbers, so expected values go through the same
// pointer-to-integer step. A null handle becomes 0, which is also what the dump writes when no
// window has the focus.
std::int64_t Number(HWND hwnd) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(hwnd)); }

// The edges come in the order left, top, right, bottom, not as a width and height: a window at 0,
// 26 sized 240 by 294 reads as 0, 26, 240, 320.
std::vector<std::int64_t> Rect(const Json& w) {
  std::vector<std::int64_t> out;
  for (const Json& v : w.at("rect")) out.push_back(v.get<std::int64_t>());
  return out;
}

class WindowDumpTest : public DeviceSession {
 protected:
  // Make only names a class and never registers one, so the plain class has to exist before a test
  // body runs.
  void SetUp() override {
    DeviceSession::SetUp();
    RegisterTestClass(u"Plain", DefWindowProc);
  }
  // For a child window the menu argument of CreateWindowEx carries the control id; for a popup it
  // would be a real menu, so top-level callers pass 0. Positions are relative to the parent for
  // children and to the screen for popups. A failed creation is recorded but does not stop the
  // test, since a fatal gtest assertion cannot be used in a function that returns a value.
  HWND Make(LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int w, int h, HWND parent, UINT id) {
    HWND hwnd = CreateWindowEx(0, cls, text, style, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
  }
  // Goes through the text rather than around it: the tree is dumped to a string and parsed again,
  // so each test using this also proves that the dump is valid JSON. When parsing fails, the raw
  // text is put in the failure message and an empty value is returned.
  Json Dump(const std::vector<ProcessInfo>& processes = {}) {
    std::string text = DumpWindowTree(processes);
    auto parsed = test_support::ParseDump(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(Json{});
  }
};

// The frame is made before the popup and alpha before beta, so neither level of the expected order
// is the order of creation.
TEST_F(WindowDumpTest, TreeOrderRectanglesAndStates) {
  HWND frame = Make(u"Plain", u"Main \"frame\"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr, 0);
  HWND alpha = Make(u"Plain", u"alpha", WS_CHILD | WS_VISIBLE, 10, 20, 100, 50, frame, 101);
  // Made without WS_VISIBLE: hidden windows must still appear in the dump, marked as not visible.
  HWND inner = Make(u"Plain", u"inner", WS_CHILD, 1, 2, 3, 4, alpha, 102);
  HWND beta = Make(u"Plain", u"beta", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 100, 50, 50, frame, 103);
  HWND popup = Make(u"Plain", u"\u6708", WS_POPUP | WS_VISIBLE, 20, 40, 100, 100, nullptr, 0);
  SetFocus(alpha);

  // The process list is handed in by the caller, not found by the dump. Its windows are given as
  // popup, frame, the reverse of the stacking order, so the check at the end can tell that the
  // given order is kept.
  Json dump = Dump({{u"\\Program Files\\Pelda\\Pelda.exe", {popup, frame}}});
  EXPECT_EQ(dump.at("screen")[0].get<std::int64_t>(), 240);
  EXPECT_EQ(dump.at("screen")[1].get<std::int64_t>(), 320);
  EXPECT_EQ(dump.at("clock").get<std::string>(), "2024-03-01 10:00:00");
  EXPECT_EQ(dump.at("focus").get<std::int64_t>(), Number(alpha));

  // Top-level windows topmost first: focus in alpha activated the frame,
  // which came to the top over the popup made after it.
  std::vector<std::int64_t> order;
  for (const Json& w : dump.at("windows")) order.push_back(w.at("handle").get<std::int64_t>());
  // Fatal on purpose: the lines below index into the window list and rely on the frame being first
  // and the popup second.
  ASSERT_EQ(order, (std::vector<std::int64_t>{Number(frame), Number(popup)}));
  EXPECT_EQ(dump.at("active").get<std::int64_t>(), Number(frame));

  const Json& p = dump.at("windows")[1];
  EXPECT_EQ(p.at("text").get<std::string>(), "\xE6\x9C\x88");
  const Json& f = dump.at("windows")[0];
  EXPECT_EQ(f.at("class").get<std::string>(), "Plain");
  EXPECT_EQ(f.at("text").get<std::string>(), "Main \"frame\"");
  EXPECT_EQ(Rect(f), (std::vector<std::int64_t>{0, 26, 240, 320}));
  // Active and focused are different states: the frame is the active window, but the focus lies in
  // its child alpha.
  EXPECT_FALSE(f.at("focused").get<bool>());

  // Children, topmost first: beta was made after alpha.
  const auto& children = f.at("children");
  ASSERT_EQ(children.size(), 2u);
  const Json& b = children[0];
  const Json& a = children[1];
  EXPECT_EQ(b.at("handle").get<std::int64_t>(), Number(beta));
  EXPECT_EQ(b.at("id").get<std::int64_t>(), 103);
  EXPECT_FALSE(b.at("enabled").get<bool>());
  EXPECT_TRUE(b.at("visible").get<bool>());
  EXPECT_EQ(a.at("handle").get<std::int64_t>(), Number(alpha));
  EXPECT_EQ(a.at("id").get<std::int64_t>(), 101);
  EXPECT_EQ(a.at("text").get<std::string>(), "alpha");
  EXPECT_EQ(Rect(a), (std::vector<std::int64_t>{10, 46, 110, 96}));   // screen coordinates
  EXPECT_TRUE(a.at("focused").get<bool>());
  EXPECT_TRUE(a.at("enabled").get<bool>());
  ASSERT_EQ(a.at("children").size(), 1u);
  const Json& i = a.at("children")[0];
  EXPECT_EQ(i.at("handle").get<std::int64_t>(), Number(inner));
  EXPECT_FALSE(i.at("visible").get<bool>());
  // Offsets add up through every ancestor: frame 0, 26 plus alpha 10, 20 plus inner 1, 2 gives 11,
  // 48, and the size of 3 by 4 puts the far edges at 14, 52.
  EXPECT_EQ(Rect(i), (std::vector<std::int64_t>{11, 48, 14, 52}));
  EXPECT_TRUE(i.at("children").empty());

  ASSERT_EQ(dump.at("processes").size(), 1u);
  const Json& proc = dump.at("processes")[0];
  EXPECT_EQ(proc.at("path").get<std::string>(), "\\Program Files\\Pelda\\Pelda.exe");
  ASSERT_EQ(proc.at("windows").size(), 2u);
  EXPECT_EQ(proc.at("windows")[0].get<std::int64_t>(), Number(popup));
}

// The first child of the dumped top-level window with this id.
const Json* Child(const Json& dump, int id) {
  // Looks only at direct children of the topmost window, so a test using it needs its dialog at
  // index 0. The result points into the given dump and is valid only as long as that dump lives;
  // it is null when no child has the id.
  for (const Json& c : dump.at("windows")[0].at("children")) {
    if (c.at("id").get<std::int64_t>() == id) return &c;
  }
  return nullptr;
}

// Each control is first put into a known state by messages, then found again by its id, 1 to 6.
// The key "selection" changes its form with the kind of control: an index for a list or combo box,
// a pair of positions for an edit, a date text for a calendar.
TEST_F(WindowDumpTest, WhatControlsHold) {
  HWND dialog = Make(u"Plain", u"Controls", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr, 0);
  HWND list = Make(WC_LISTBOX, u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 80, dialog, 1);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"3/1/2024"));
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"4/2/2024"));
  // Indexes count from 0, so this picks the second line, "4/2/2024".
  SendMessage(list, LB_SETCURSEL, 1, 0);
  HWND check = Make(WC_BUTTON, u"Fixed", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 90, 100, 20, dialog, 2);
  SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
  HWND push = Make(WC_BUTTON, u"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 120, 100, 20, dialog, 3);
  HWND edit = Make(WC_EDIT, u"hello", WS_CHILD | WS_VISIBLE, 0, 150, 100, 20, dialog, 4);
  // Selects the two characters "el": the start position is included, the end position is not.
  SendMessage(edit, EM_SETSEL, 1, 3);
  HWND combo = Make(WC_COMBOBOX, u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 180, 100, 80, dialog, 5);
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"English"));
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  HWND calendar = Make(MONTHCAL_CLASS, u"", WS_CHILD | WS_VISIBLE, 110, 0, 130, 150, dialog, 6);
  // A date well away from the device's clock, 2024-03-01, so a calendar still standing on today's
  // date cannot pass.
  SYSTEMTIME day = test_support::Time(2023, 11, 5, 0, 0, 0, 0);   // a Sunday
  SendMessage(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day));
  (void)push;

  Json dump = Dump();
  const Json* l = Child(dump, 1);
  ASSERT_NE(l, nullptr);
  ASSERT_EQ((*l).at("items").size(), 2u);
  EXPECT_EQ((*l).at("items")[1].get<std::string>(), "4/2/2024");
  EXPECT_EQ((*l).at("selection").get<std::int64_t>(), 1);
  const Json* c = Child(dump, 2);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ((*c).at("checked").get<std::int64_t>(), 1);
  const Json* b = Child(dump, 3);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->contains("checked"));   // a push button has no check state
  const Json* e = Child(dump, 4);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ((*e).at("text").get<std::string>(), "hello");
  ASSERT_EQ((*e).at("selection").size(), 2u);
  EXPECT_EQ((*e).at("selection")[0].get<std::int64_t>(), 1);
  EXPECT_EQ((*e).at("selection")[1].get<std::int64_t>(), 3);
  const Json* k = Child(dump, 5);
  ASSERT_NE(k, nullptr);
  ASSERT_EQ((*k).at("items").size(), 1u);
  EXPECT_EQ((*k).at("items")[0].get<std::string>(), "English");
  EXPECT_EQ((*k).at("selection").get<std::int64_t>(), 0);
  const Json* m = Child(dump, 6);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ((*m).at("selection").get<std::string>(), "2023-11-05");
  EXPECT_EQ((*m).at("month").get<std::string>(), "2023-11");
}

// The text itself: two spaces a level, keys in the documented order, empty
// arrays closed on their line, a newline at the end.
TEST_F(WindowDumpTest, TextKeepsItsLayoutAndKeyOrder) {
  HWND lone = Make(u"Plain", u"a", WS_POPUP | WS_VISIBLE, 0, 26, 10, 20, nullptr, 0);
  // Without the focus anywhere, "focus" is 0 and "focused" is false, and the expected text can
  // spell both out.
  SetFocus(nullptr);
  const std::string h = std::to_string(Number(lone));
  // GetWindowLong returns a signed value and WS_POPUP is its top bit, so the style is made
  // unsigned before it is widened; otherwise the expected number would be negative.
  const std::string style = std::to_string(static_cast<std::int64_t>(static_cast<DWORD>(GetWindowLong(lone, GWL_STYLE))));
  const std::string active = std::to_string(Number(GetActiveWindow()));
  // The whole text is compared at once, so a change in spacing, key order or the set of keys fails
  // here. Handles and style are spliced in because they are not fixed values.
  EXPECT_EQ(DumpWindowTree({{u"\\P.exe", {lone}}}),
            "{\n"
            "  \"screen\": [\n    240,\n    320\n  ],\n"
            "  \"clock\": \"2024-03-01 10:00:00\",\n"
            "  \"active\": " + active + ",\n"
            "  \"focus\": 0,\n"
            "  \"windows\": [\n"
            "    {\n"
            "      \"handle\": " + h + ",\n"
            "      \"class\": \"Plain\",\n"
            "      \"text\": \"a\",\n"
            "      \"id\": 0,\n"
            "      \"style\": " + style + ",\n"
            "      \"rect\": [\n        0,\n        26,\n        10,\n        46\n      ],\n"
            "      \"visible\": true,\n"
            "      \"enabled\": true,\n"
            "      \"focused\": false,\n"
            "      \"children\": []\n"
            "    }\n"
            "  ],\n"
            "  \"processes\": [\n"
            "    {\n"
            "      \"path\": \"\\\\P.exe\",\n"
            "      \"windows\": [\n        " + h + "\n      ]\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

// Window texts JSON cannot hold raw are escaped (DEL as well as the control
// characters); other UTF-8 is kept; a lone surrogate becomes U+FFFD.
TEST_F(WindowDumpTest, TextsAreEscapedAndReadBackWhole) {
  // The space after \x1f ends the hex escape; without it the "de" of "del" would be read as more
  // hex digits.
  const std::u16string tricky = u"quote\" back\\slash\nline\ttab\x01\x1f del\x7f \u6708";
  HWND w = Make(u"Plain", tricky.c_str(), WS_POPUP | WS_VISIBLE, 0, 26, 10, 20, nullptr, 0);
  HWND broken = Make(u"Plain", std::u16string(1, char16_t(0xD800)).c_str(), WS_POPUP, 0, 26, 10, 20, nullptr, 0);
  // The raw text is searched because parsing would undo the escapes and hide how they were
  // written; the parsed dump below then proves that nothing was lost.
  const std::string text = DumpWindowTree({});
  for (const char* escaped : {"quote\\\"", "back\\\\slash", "\\nline", "\\ttab", "\\u0001", "\\u001f", "del\\u007f",
                              "\xE6\x9C\x88"})
    EXPECT_NE(text.find(escaped), std::string::npos) << escaped << " in " << text;
  const Json dump = Dump();
  // Windows are looked up by handle, so this test does not depend on their stacking order.
  const Json* found = test_support::FindWindow(dump, [&](const Json& x) { return x.at("handle") == Number(w); });
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->at("text").get<std::string>(), kernel::Utf16ToUtf8(tricky));
  const Json* mended = test_support::FindWindow(dump, [&](const Json& x) { return x.at("handle") == Number(broken); });
  ASSERT_NE(mended, nullptr);
  EXPECT_EQ(mended->at("text").get<std::string>(), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace device::test
