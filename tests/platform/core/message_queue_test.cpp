// Order, delivery counts, timers on virtual time, nested loops, quit and
// shutdown.
#include "core_test_support.h"
#include "platform/api/kernel.h"
#include "platform/kernel/services.h"

namespace core_test {
namespace {

class MessageQueue : public CoreTest {};

TEST_F(MessageQueue, PostedComeBeforeInputBeforePaintBeforeTimer) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  // Takes the first paint out of the way, so that only the four messages set up below can appear.
  ASSERT_TRUE(core::RunUntilIdle());
  // The four sources are filled in the reverse of the expected order, timer first and posted
  // message last, so order of arrival alone could not give the right result.
  SetTimer(w, 1, 10, nullptr);
  kernel::AdvanceClock(10);
  InvalidateRect(w, nullptr, TRUE);
  core::InjectStylus(core::StylusAction::Down, 5, 5);
  PostMessage(w, WM_APP, 0, 0);
  std::vector<UINT> order;
  MSG msg;
  while (order.size() < 4 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    // Dispatching is needed for WM_PAINT: it comes back as long as the window has an invalid area,
    // and the timer behind it would never get its turn.
    DispatchMessage(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_APP, WM_LBUTTONDOWN, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageQueue, SentIsCalledAtOncePostedIsDeliveredOnce) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  ASSERT_TRUE(core::RunUntilIdle());
  HeardLog().clear();
  PostMessage(w, WM_APP + 1, 1, 2);
  // The posted message waits for a loop to fetch it, while the sent one below has run the window
  // procedure by the time SendMessage returns.
  EXPECT_EQ(Count(w, WM_APP + 1), 0);
  SendMessage(w, WM_APP + 2, 3, 4);
  EXPECT_EQ(Count(w, WM_APP + 2), 1);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Count(w, WM_APP + 1), 1);
  EXPECT_EQ(Count(w, WM_APP + 2), 1);
}

TEST_F(MessageQueue, NothingReachesADeadWindow) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  // Posted while the window still lives, so it is queued and has to vanish with the window.
  PostMessage(w, WM_APP, 0, 0);
  DestroyWindow(w);
  // Drops what the window heard while it was created and destroyed; whatever is logged after this
  // came to a dead window.
  HeardLog().clear();
  EXPECT_EQ(SendMessage(w, WM_APP, 0, 0), 0);
  EXPECT_FALSE(PostMessage(w, WM_APP, 0, 0));
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_TRUE(HeardLog().empty());
}

TEST_F(MessageQueue, InvalidationsCoalesceIntoOnePaint) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  ASSERT_TRUE(core::RunUntilIdle());
  HeardLog().clear();
  RECT a{0, 0, 10, 10};
  RECT b{50, 50, 60, 60};
  // Only the first call asks for an erase. The later ones pass FALSE but do not take that request
  // back, so the single paint still erases once.
  InvalidateRect(w, &a, TRUE);
  InvalidateRect(w, &b, FALSE);
  InvalidateRect(w, nullptr, FALSE);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Count(w, WM_PAINT), 1);
  EXPECT_EQ(Count(w, WM_ERASEBKGND), 1);
}

TEST_F(MessageQueue, TimersFollowVirtualTimeAndFireOnceWhenOverdue) {
  HWND w = Make(WS_POPUP, 0, 0, 10, 10);
  ASSERT_EQ(SetTimer(w, 7, 100, nullptr), 7u);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Count(w, WM_TIMER), 0);
  // With a period of 100 the timer is silent at 99 and fires at 100. The jump to 450 passes 200,
  // 300 and 400 but brings one message, and the step to 550 brings the next.
  kernel::AdvanceClock(99);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Count(w, WM_TIMER), 0);
  kernel::AdvanceClock(1);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Count(w, WM_TIMER), 1);
  kernel::AdvanceClock(350);   // three periods overdue: still one message
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Count(w, WM_TIMER), 2);
  kernel::AdvanceClock(100);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Count(w, WM_TIMER), 3);
  EXPECT_TRUE(KillTimer(w, 7));
  kernel::AdvanceClock(1000);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Count(w, WM_TIMER), 3);
  // The timer is gone after the first call, so there is nothing left to kill.
  EXPECT_FALSE(KillTimer(w, 7));
}

// A timer procedure is a plain function and has no access to the fixture, so it counts in a global
// that the test sets to zero first.
int g_timerProcCalls = 0;
void CountingTimerProc(HWND, UINT, UINT_PTR, DWORD) { ++g_timerProcCalls; }

TEST_F(MessageQueue, TimerProcIsCalledInsteadOfTheWindowAndDiesWithTheWindow) {
  g_timerProcCalls = 0;
  HWND w = Make(WS_POPUP, 0, 0, 10, 10);
  SetTimer(w, 1, 50, CountingTimerProc);
  kernel::AdvanceClock(50);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(g_timerProcCalls, 1);
  EXPECT_EQ(Count(w, WM_TIMER), 0);
  DestroyWindow(w);
  // Ten more periods pass, and the count stays at one because the timer went with its window.
  kernel::AdvanceClock(500);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(g_timerProcCalls, 1);
}

TEST_F(MessageQueue, GetMessageWaitsThroughTheFrontEndUntilATimerIsDue) {
  HWND w = Make(WS_POPUP, 0, 0, 10, 10);
  SetTimer(w, 1, 250, nullptr);
  ASSERT_TRUE(core::RunUntilIdle());   // the desktop's first paint
  // The step runs when GetMessage finds nothing to deliver and has to wait. It moves the clock to
  // the due time, so one wait is enough.
  frontEnd.steps.push_back([] { kernel::AdvanceClock(250); });
  MSG msg;
  ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(msg.hwnd, w);
  EXPECT_EQ(frontEnd.waits, 1);
}

// A nested loop as a modal window runs it: until done, passing WM_QUIT on.
bool g_done = false;
// 1 means that g_done ended the loop, -1 that GetMessage did, and 0 that it has not returned yet.
int g_nestedResult = 0;
void NestedLoop() {
  MSG msg;
  while (!g_done) {
    BOOL got = GetMessage(&msg, nullptr, 0, 0);
    // Zero stands for WM_QUIT or a shutdown, and a negative value for an error.
    if (got <= 0) {
      g_nestedResult = -1;
      // This loop has used up the WM_QUIT, so it posts a new one with the same code for the loop
      // around it. After a shutdown that is not needed, since GetMessage then answers zero to each
      // loop that asks.
      if (got == 0 && !core::ShutdownRequested()) PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    DispatchMessage(&msg);
  }
  g_nestedResult = 1;
}

TEST_F(MessageQueue, NestedLoopReturnsWhenItsConditionHoldsAndOuterLoopGoesOn) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  g_done = false;
  g_nestedResult = 0;
  frontEnd.steps.push_back([&] { PostMessage(w, WM_APP, 0, 0); });          // runs the nested loop
  // The flag alone would not wake the nested loop, which is waiting inside GetMessage. The message
  // sent along gets it to dispatch once more and then test g_done.
  frontEnd.steps.push_back([&] { g_done = true; PostMessage(w, WM_APP + 1, 0, 0); });
  frontEnd.steps.push_back([&] { PostQuitMessage(3); });
  MSG msg;
  int outerMessages = 0;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_APP) NestedLoop();
    ++outerMessages;
    DispatchMessage(&msg);
  }
  EXPECT_EQ(msg.message, WM_QUIT);
  // GetMessage fills msg even when it returns zero, so the quit code can be read after the loop.
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(g_nestedResult, 1);
  EXPECT_FALSE(frontEnd.ranOut);
}

TEST_F(MessageQueue, QuitInANestedLoopEndsItAndThenTheOuterLoop) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  g_done = false;
  g_nestedResult = 0;
  frontEnd.steps.push_back([&] { PostMessage(w, WM_APP, 0, 0); });
  frontEnd.steps.push_back([&] { PostQuitMessage(9); });
  MSG msg;
  bool outerSawAnotherMessage = false;
  bool nestedReturned = false;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    // The quit posted again by the nested loop must be the very next thing the outer loop gets, so
    // this line may not be reached.
    if (nestedReturned) outerSawAnotherMessage = true;
    if (msg.message == WM_APP) {
      NestedLoop();
      nestedReturned = true;
    }
    DispatchMessage(&msg);
  }
  EXPECT_EQ(g_nestedResult, -1);
  EXPECT_FALSE(outerSawAnotherMessage);
  EXPECT_EQ(msg.wParam, 9u);
  // One wait brings WM_APP and the other the quit; the repeated quit is already queued and needs
  // no third.
  EXPECT_EQ(frontEnd.waits, 2);
}

TEST_F(MessageQueue, ShutdownEndsEveryLoop) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  g_done = false;
  g_nestedResult = 0;
  frontEnd.steps.push_back([&] { PostMessage(w, WM_APP, 0, 0); });
  // Runs while the nested loop waits. That loop leaves without posting a quit, and the outer
  // GetMessage then returns zero on its own.
  frontEnd.steps.push_back([] { core::RequestShutdown(); });
  MSG msg;
  int loops = 0;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_APP) NestedLoop();
    ++loops;
    DispatchMessage(&msg);
  }
  EXPECT_EQ(g_nestedResult, -1);
  EXPECT_TRUE(core::ShutdownRequested());
  // The shutdown stays in force, unlike a WM_QUIT, which is used up by the loop that takes it.
  EXPECT_FALSE(core::RunUntilIdle());
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), FALSE);
}

TEST_F(MessageQueue, GetMessagePosIsTheStylusPointOfTheLastMessage) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  ASSERT_TRUE(core::RunUntilIdle());
  core::InjectStylus(core::StylusAction::Down, 30, 40);
  core::InjectStylus(core::StylusAction::Up, 33, 44);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_LBUTTONDOWN);
  // The release at (33, 44) is already queued, but the position belongs to the message just taken.
  // x is in the low word and y in the high word.
  EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(30, 40)));
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(33, 44)));
  PostMessage(w, WM_APP, 0, 0);   // not a stylus message: the stylus's current place
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_APP);
  EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(33, 44)));
}

TEST_F(MessageQueue, PeekWithoutRemoveLeavesTheMessageAndFiltersWork) {
  HWND a = Make(WS_POPUP, 0, 0, 10, 10);
  HWND b = Make(WS_POPUP, 0, 0, 10, 10);
  ASSERT_TRUE(core::RunUntilIdle());   // the desktop's first paint
  PostMessage(a, WM_APP, 0, 0);
  PostMessage(b, WM_APP + 5, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  // A second look finds the same message, so the first one did not remove it.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.hwnd, a);
  // The window filter passes over the older message for a and leaves it in the queue.
  ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_APP + 5);
  // The message still queued is WM_APP, one below the start of this range, so nothing matches.
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_APP + 1, WM_APP + 9, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_APP, WM_APP, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, a);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
}  // namespace core_test
