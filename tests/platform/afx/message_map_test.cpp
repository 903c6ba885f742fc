// Dispatch through message maps: the derived table first, then the base
// tables, then the default procedure; handlers that call their base.
#include <string>
#include <vector>

#include "afx_test_support.h"
#include "platform/afx/afx.h"

namespace afx_test {
namespace {

std::vector<std::string> g_log;

// The middle class of the chain: its table is searched when CDerivedWnd has no entry for a
// message, and leads on to CWnd's.
class CBaseWnd : public CWnd {
 public:
  void OnPaint() {
    g_log.push_back("base paint");
    CWnd::OnPaint();   // the default validates the window
  }
  void OnTimer(UINT_PTR id) { g_log.push_back("base timer " + std::to_string(id)); }
  // A raw handler gets both parameters undecoded and its result goes back to the sender, so 41
  // sent gives 42.
  LRESULT OnPrivate(WPARAM wParam, LPARAM) {
    g_log.push_back("base private");
    return static_cast<LRESULT>(wParam) + 1;
  }
  const afx::MessageMapBase* GetMessageMap() const override { return &messageMap; }
  static const afx::MessageMap<CBaseWnd> messageMap;
};
const afx::MessageMap<CBaseWnd> CBaseWnd::messageMap{&CWnd::messageMap, {
    afx::Message<WM_PAINT>(&CBaseWnd::OnPaint),
    afx::Message<WM_TIMER>(&CBaseWnd::OnTimer),
    afx::Raw(WM_USER + 1, &CBaseWnd::OnPrivate),
}};

class CDerivedWnd : public CBaseWnd {
 public:
  int OnCreate(LPCREATESTRUCT cs) {
    g_log.push_back("derived create");
    return CWnd::OnCreate(cs);
  }
  void OnPaint() {
    g_log.push_back("derived paint");
    // The search stops at the derived entry, so for this message the base handler runs only
    // because it is called here.
    CBaseWnd::OnPaint();
  }
  void OnLButtonUp(UINT flags, CPoint p) {
    // The entry for WM_LBUTTONUP unpacks the parameters: MAKELPARAM(5, 9) arrives as the point 5,9
    // and MK_LBUTTON as flags 1.
    g_log.push_back("derived up " + std::to_string(flags) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void OnCommandSeven() { g_log.push_back("derived command 7"); }
  const afx::MessageMapBase* GetMessageMap() const override { return &messageMap; }
  static const afx::MessageMap<CDerivedWnd> messageMap;
};
// The first argument links to the base class's table; dispatch follows it, so naming CWnd's here
// would skip the handlers of CBaseWnd.
const afx::MessageMap<CDerivedWnd> CDerivedWnd::messageMap{&CBaseWnd::messageMap, {
    afx::Message<WM_CREATE>(&CDerivedWnd::OnCreate),
    afx::Message<WM_PAINT>(&CDerivedWnd::OnPaint),
    afx::Message<WM_LBUTTONUP>(&CDerivedWnd::OnLButtonUp),
    afx::Command(7, &CDerivedWnd::OnCommandSeven),
}};

class MessageMaps : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // The log is emptied before the window exists, so it keeps the creation messages; running
    // until idle then delivers the first paint before a test starts.
    g_log.clear();
    ASSERT_TRUE(wnd_.CreateEx(0, nullptr, u"start", WS_VISIBLE, CRect(0, 26, 240, 200), nullptr, 0));
    core::RunUntilIdle();
  }
  void TearDown() override {
    // The window goes before the device stops. This also runs after a test that has already
    // destroyed it, when m_hWnd is null.
    wnd_.DestroyWindow();
    DeviceTest::TearDown();
  }
  CDerivedWnd wnd_;
};

// WM_CREATE is sent during CreateEx, so the object must be bound to the handle before that call
// returns for its entry to be found.
TEST_F(MessageMaps, TheFirstMessageAlreadyReachesTheObjectsTable) {
  ASSERT_FALSE(g_log.empty());
  EXPECT_EQ(g_log.front(), "derived create");
  EXPECT_EQ(CWnd::FromHandlePermanent(wnd_.m_hWnd), &wnd_);
}

TEST_F(MessageMaps, DerivedThenBaseThenDefault) {
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<std::string> log;
    LRESULT result;
  } cases[] = {
      {"derived entry", WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(5, 9), {"derived up 1 5,9"}, 0},
      {"base entry", WM_TIMER, 3, 0, {"base timer 3"}, 0},
      {"raw base entry with its result", WM_USER + 1, 41, 0, {"base private"}, 42},
      {"command of the derived table", WM_COMMAND, 7, 0, {"derived command 7"}, 1},
      {"no entry: the default procedure", WM_USER + 2, 0, 0, {}, 0},
  };
  for (const Case& c : cases) {
    g_log.clear();
    // The result is checked too: 1 marks a command as handled, 0 is what the default gives for an
    // unknown message.
    EXPECT_EQ(SendMessage(wnd_.m_hWnd, c.message, c.wParam, c.lParam), c.result) << c.what;
    EXPECT_EQ(g_log, c.log) << c.what;
  }
}

TEST_F(MessageMaps, UnmappedMessagesGetTheDefaultProcessing) {
  wnd_.SetWindowText(u"changed");   // WM_SETTEXT: no entry, the default stores the text
  EXPECT_EQ(WindowText(wnd_.m_hWnd), u"changed");
}

TEST_F(MessageMaps, ADerivedHandlerReachesItsBaseAndTheDefault) {
  g_log.clear();
  wnd_.Invalidate(FALSE);
  // UpdateWindow sends WM_PAINT at once, so no message loop is needed before reading the log.
  wnd_.UpdateWindow();
  EXPECT_EQ(g_log, (std::vector<std::string>{"derived paint", "base paint"}));
  RECT update;
  EXPECT_FALSE(GetUpdateRect(wnd_.m_hWnd, &update, FALSE)) << "the default WM_PAINT validated the window";
}

TEST_F(MessageMaps, DestroyingUnbindsTheObject) {
  // Kept because the object forgets its handle, while the checks below still need the old value.
  const HWND hwnd = wnd_.m_hWnd;
  EXPECT_TRUE(wnd_.DestroyWindow());
  EXPECT_EQ(wnd_.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(MessageMaps, AControlIsSubclassedAndKeepsItsOwnBehaviour) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER, CRect(10, 10, 100, 30), &wnd_, 100));
  EXPECT_EQ(CWnd::FromHandlePermanent(edit.m_hWnd), &edit);
  // Setting and selecting text works because messages without an entry go on to the edit control's
  // own procedure.
  edit.SetWindowText(u"1984");
  edit.SetSel(0, 2);
  int start = -1, end = -1;
  edit.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 2);
  // GetDlgItem gives back the same object, not a temporary wrapper, as the handle is in the
  // permanent map.
  EXPECT_EQ(wnd_.GetDlgItem(100), &edit);
}

TEST_F(MessageMaps, SameClassArgumentsGiveTheSameGeneratedClass) {
  const std::u16string a = AfxRegisterWndClass(CS_HREDRAW, nullptr, nullptr, nullptr);
  const std::u16string b = AfxRegisterWndClass(CS_HREDRAW, nullptr, nullptr, nullptr);
  // The style alone differs, which is enough to need another class; reading the style back
  // confirms its registration.
  const std::u16string c = AfxRegisterWndClass(CS_VREDRAW, nullptr, nullptr, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  WNDCLASS info;
  EXPECT_TRUE(GetClassInfo(AfxGetInstanceHandle(), c.c_str(), &info));
  EXPECT_EQ(info.style, CS_VREDRAW);
}

}  // namespace
}  // namespace afx_test
