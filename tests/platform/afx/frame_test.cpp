// The frame: creation in the work area, the pane's layout, the menu bar,
// command routing view -> frame -> application, the exit command, and the
// program entry with its message box caption.
#include <string>
#include <vector>

#include "afx_test_support.h"
#include "platform/afx/afx.h"

namespace afx_test {
namespace {

std::vector<std::string> g_log;

// Handles command 1, which the frame and the application also map, so the log shows who was asked
// first.
class CTestView : public CWnd {
 public:
  void OnOne() { g_log.push_back("view 1"); }
  const afx::MessageMapBase* GetMessageMap() const override { return &messageMap; }
  static const afx::MessageMap<CTestView> messageMap;
};
const afx::MessageMap<CTestView> CTestView::messageMap{&CWnd::messageMap, {
    afx::Command(1, &CTestView::OnOne),
}};

struct FrameOptions {
  bool failCreate = false;
  bool withBar = false;
  // Points to a flag of the test that the destructor sets; the flag must outlive the frame.
  bool* deleted = nullptr;
};

// A frame whose creation can be made to fail or to include a menu bar. It is allocated with new
// and deletes itself when its window goes, so tests must not delete it or use it afterwards.
class CTestFrame : public CFrameWnd {
 public:
  explicit CTestFrame(FrameOptions options) : m_options(options) {}
  ~CTestFrame() override {
    if (m_options.deleted != nullptr) *m_options.deleted = true;
  }
  int OnCreate(LPCREATESTRUCT cs) {
    // The base handler runs first. Returning -1 from WM_CREATE makes the window creation fail,
    // which LoadFrame reports as FALSE.
    if (CFrameWnd::OnCreate(cs) == -1 || m_options.failCreate) return -1;
    // The empty rectangle is enough because the frame sizes the child with the id
    // AFX_IDW_PANE_FIRST to its client area.
    if (!m_view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
      return -1;
    if (m_options.withBar) {
      if (!m_bar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) || !m_bar.InsertMenuBar(128))
        return -1;
      m_bar.SetBarStyle(m_bar.GetBarStyle() | CBRS_SIZE_FIXED);
    }
    return 0;
  }
  void OnOne() { g_log.push_back("frame 1"); }
  void OnTwo() { g_log.push_back("frame 2"); }
  const afx::MessageMapBase* GetMessageMap() const override { return &messageMap; }
  static const afx::MessageMap<CTestFrame> messageMap;

  CTestView m_view;
  CCommandBar m_bar;
  FrameOptions m_options;
};
// Command 1 is shadowed by the view's entry; command 2 shadows the application's.
const afx::MessageMap<CTestFrame> CTestFrame::messageMap{&CFrameWnd::messageMap, {
    afx::Message<WM_CREATE>(&CTestFrame::OnCreate),
    afx::Command(1, &CTestFrame::OnOne),
    afx::Command(2, &CTestFrame::OnTwo),
}};

// Runs a test's own start-up code through onInit. Without one InitInstance returns FALSE, so
// AfxWinMain would not enter the message loop.
class CTestApp : public CWinApp {
 public:
  void OnOne() { g_log.push_back("app 1"); }
  void OnTwo() { g_log.push_back("app 2"); }
  void OnThree() { g_log.push_back("app 3"); }
  void OnEditDates() {
    g_log.push_back("app 401");
    // Ends the message loop once the command has arrived, so the test needs no further input.
    // Posting lets this handler return before the frame is destroyed.
    m_pMainWnd->PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
  }
  BOOL InitInstance() override { return onInit ? onInit(*this) : FALSE; }
  std::function<BOOL(CTestApp&)> onInit;
  const afx::MessageMapBase* GetMessageMap() const override { return &messageMap; }
  static const afx::MessageMap<CTestApp> messageMap;
};
const afx::MessageMap<CTestApp> CTestApp::messageMap{&CWinApp::messageMap, {
    afx::Command(1, &CTestApp::OnOne),
    afx::Command(2, &CTestApp::OnTwo),
    afx::Command(3, &CTestApp::OnThree),
    afx::Command(401, &CTestApp::OnEditDates),
}};

class Frames : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    g_log.clear();
  }
  RECT WindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
  }
};

TEST_F(Frames, CommandsGoToTheViewThenTheFrameThenTheApplication) {
  CTestApp app;
  bool deleted = false;
  auto* frame = new CTestFrame({false, false, &deleted});
  app.m_pMainWnd = frame;
  ASSERT_TRUE(frame->LoadFrame(128));
  struct Case {
    UINT id;
    std::vector<std::string> log;
  } cases[] = {{1, {"view 1"}}, {2, {"frame 2"}}, {3, {"app 3"}}, {4, {}}};
  for (const Case& c : cases) {
    g_log.clear();
    // Sent, not posted, so the log is complete when the call returns. Command 4 is in no table and
    // must leave it empty.
    SendMessage(frame->m_hWnd, WM_COMMAND, c.id, 0);
    EXPECT_EQ(g_log, c.log) << "command " << c.id;
  }
  frame->DestroyWindow();
  EXPECT_TRUE(deleted) << "a frame deletes itself when its window is gone";
  // The application's pointer is cleared along with the frame; otherwise it would dangle.
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(Frames, LoadFrameTakesTheTitlesFirstLineAndTheWorkArea) {
  CTestApp app;
  auto* frame = new CTestFrame({});
  app.m_pMainWnd = frame;
  ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
  // String 128 is "Test Frame\nDocument"; the part after the line break stays out of the caption,
  // even with FWS_ADDTOTITLE.
  EXPECT_EQ(WindowText(frame->m_hWnd), u"Test Frame");
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const RECT r = WindowRect(frame->m_hWnd);
  EXPECT_EQ(r.top, work.top);
  EXPECT_EQ(r.bottom, work.bottom);
  RECT client{}, pane{};
  frame->GetClientRect(&client);
  frame->m_view.GetClientRect(&pane);
  EXPECT_EQ(pane.right, client.right) << "the pane fills the client area";
  EXPECT_EQ(pane.bottom, client.bottom);
  frame->DestroyWindow();
}

TEST_F(Frames, TheMenuBarSitsAtTheBottomAndTheFrameEndsAboveIt) {
  CTestApp app;
  auto* frame = new CTestFrame({false, true, nullptr});
  app.m_pMainWnd = frame;
  ASSERT_TRUE(frame->LoadFrame(128));
  const HWND bar = frame->m_bar.GetSafeHwnd();
  ASSERT_NE(bar, nullptr);
  const RECT barRect = WindowRect(bar);
  EXPECT_EQ(barRect.left, 0);
  EXPECT_EQ(barRect.right, 240);
  EXPECT_EQ(barRect.bottom, 320);
  EXPECT_EQ(barRect.top, 320 - 26);
  EXPECT_EQ(WindowRect(frame->m_hWnd).bottom, barRect.top);
  RECT pane{};
  frame->m_view.GetClientRect(&pane);
  // Client coordinates start at 0, so the pane's bottom is its height; it must equal the distance
  // from the frame's top to the bar's.
  EXPECT_EQ(pane.bottom, barRect.top - WindowRect(frame->m_hWnd).top) << "the pane was laid out again";
  EXPECT_EQ(frame->m_bar.GetBarStyle(), CBRS_TOP | CBRS_SIZE_FIXED);

  // The left soft key's command travels the frame's routing to the application? 401 is nobody's:
  // the view, frame and application ignore it; the bar itself survives.
  frame->DestroyWindow();
  EXPECT_FALSE(IsWindow(bar)) << "the bar dies with its owner";
}

TEST_F(Frames, AFrameThatRefusesCreationIsDeletedAndForgotten) {
  CTestApp app;
  bool deleted = false;
  // OnCreate returns -1 while the window is being made, so the frame is deleted inside LoadFrame;
  // afterwards the test reads the flag, not the frame.
  auto* frame = new CTestFrame({true, false, &deleted});
  app.m_pMainWnd = frame;
  EXPECT_FALSE(frame->LoadFrame(128));
  EXPECT_TRUE(deleted);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(Frames, TheExitCommandClosesTheFrameAndEndsTheLoop) {
  CTestApp app;
  bool deleted = false;
  bool sawExitBeforeReturn = false;
  app.onInit = [&](CTestApp& self) -> BOOL {
    auto* frame = new CTestFrame({false, false, &deleted});
    self.m_pMainWnd = frame;
    if (!frame->LoadFrame(128)) return FALSE;
    frame->ShowWindow(SW_SHOW);
    // Posted, as the program's exit command does: handled by the loop.
    frame->PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
    // Still false here: the posted command waits in the queue until AfxWinMain runs the loop after
    // InitInstance.
    sawExitBeforeReturn = deleted;
    return TRUE;
  };
  // AfxWinMain is given no application object; it finds the CTestApp constructed above. The exit
  // command destroys the frame, and that ends the loop with code 0.
  EXPECT_EQ(AfxWinMain(module_, nullptr, nullptr, SW_SHOW), 0);
  EXPECT_FALSE(sawExitBeforeReturn);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_FALSE(frontEnd.ranOut) << "the loop ended by WM_QUIT, not by running out of input";
}

TEST_F(Frames, TheLeftSoftKeyReachesTheApplicationThroughTheFramesBar) {
  CTestApp app;
  app.onInit = [&](CTestApp& self) -> BOOL {
    auto* frame = new CTestFrame({false, true, nullptr});
    self.m_pMainWnd = frame;
    if (!frame->LoadFrame(128)) return FALSE;
    frame->ShowWindow(SW_SHOW);
    // The injected key is handled once the loop runs. Menu bar 128 gives its left soft key command
    // 401, which neither view nor frame maps, so it reaches OnEditDates, and that posts the exit.
    core::InjectKey(VK_F1, true);
    core::InjectKey(VK_F1, false);
    return TRUE;
  };
  EXPECT_EQ(AfxWinMain(module_, nullptr, nullptr, SW_SHOW), 0);
  EXPECT_EQ(g_log, std::vector<std::string>{"app 401"});
  EXPECT_FALSE(frontEnd.ranOut);
}

TEST_F(Frames, TheMessageBoxIsCaptionedWithTheProgramName) {
  CTestApp app;
  std::u16string caption;
  int answer = 0;
  app.onInit = [&](CTestApp&) -> BOOL {
    // The step must be queued before AfxMessageBox, which blocks in its own modal loop until the
    // Return key picks OK.
    ScriptStep([&] {
      caption = WindowText(GetActiveWindow());
      core::InjectKey(VK_RETURN, true);
      core::InjectKey(VK_RETURN, false);
    });
    answer = AfxMessageBox(400, MB_OK | MB_ICONEXCLAMATION);
    // FALSE skips the message loop, as there is no main window whose closing could end it.
    return FALSE;
  };
  AfxWinMain(module_, nullptr, nullptr, SW_SHOW);
  EXPECT_EQ(std::u16string(app.m_pszAppName), u"AfxTest");
  EXPECT_EQ(caption, u"AfxTest");
  EXPECT_EQ(answer, IDOK);
}

}  // namespace
}  // namespace afx_test
