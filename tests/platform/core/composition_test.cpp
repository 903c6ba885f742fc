// The screen is composed from windows clipped to their visible areas: these
// tests look at pixels after overlapping, hiding, moving and destroying.
#include "core_test_support.h"
#include "platform/gdi/services.h"

namespace core_test {
namespace {

class Composition : public CoreTest {};

TEST_F(Composition, UpperSiblingCoversLowerOneAndHidingItExposesTheLowerAgain) {
  HWND lower = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
  // The lower window covers 10 to 109 in both directions and the upper one 60 to 159, so they
  // share 60 to 109.
  HWND upper = Make(WS_POPUP | WS_VISIBLE, 60, 60, 100, 100);
  SetColor(lower, kRed);
  SetColor(upper, kBlue);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Pixel(30, 30), kRed);
  EXPECT_EQ(Pixel(70, 70), kBlue);   // the overlap belongs to the upper window
  EXPECT_EQ(Pixel(109, 109), kBlue);
  EXPECT_EQ(Pixel(159, 159), kBlue);
  EXPECT_NE(Pixel(160, 160), kBlue);  // right and bottom edges are outside

  // Painting the lower window again must not draw over the upper one.
  InvalidateRect(lower, nullptr, TRUE);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Pixel(70, 70), kBlue);

  ShowWindow(upper, SW_HIDE);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Pixel(70, 70), kRed);
  EXPECT_EQ(Pixel(109, 109), kRed);
  // This point was covered by the upper window alone, so hiding it must bring back the desktop and
  // not leave blue behind.
  EXPECT_EQ(Pixel(150, 150), gdi::SystemColor(COLOR_BACKGROUND));
}

TEST_F(Composition, BringingAWindowToTheFrontBringsTheWindowsItOwnsAlong) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND bar = Make(WS_POPUP | WS_VISIBLE, 0, 80, 100, 20, frame);   // owned by the frame
  HWND other = Make(WS_POPUP | WS_VISIBLE, 0, 0, 120, 120);        // covers both
  SetColor(frame, kRed);
  SetColor(bar, kBlue);
  SetColor(other, kGreen);
  ASSERT_TRUE(core::RunUntilIdle());
  // Confirms that the bar starts out hidden; otherwise the blue expected later could have been
  // there all along.
  ASSERT_EQ(Pixel(50, 90), kGreen);

  // The two flags make the zero position and size ignored, so only the stacking order changes.
  SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ASSERT_TRUE(core::RunUntilIdle());
  // The desktop's first child is the topmost window, and GW_HWNDNEXT goes one down, so the
  // expected order is bar, frame, then other.
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), bar);
  EXPECT_EQ(GetWindow(bar, GW_HWNDNEXT), frame);
  EXPECT_EQ(Pixel(50, 50), kRed);
  EXPECT_EQ(Pixel(50, 90), kBlue);   // the owned bar is above its owner again
  // The frame ends at 99, so the larger window still shows here although it is now at the bottom.
  EXPECT_EQ(Pixel(110, 110), kGreen);
}

TEST_F(Composition, ChildIsClippedToItsParentAndParentPaintsAroundIt) {
  HWND parent = Make(WS_POPUP | WS_VISIBLE, 20, 40, 100, 100);
  // Positions are relative to the parent's client area. The child would reach 149 there, but the
  // parent ends at 99, so half of its width and height is cut off.
  HWND child = Make(WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, parent);
  SetColor(parent, kRed);
  SetColor(child, kGreen);
  ASSERT_TRUE(core::RunUntilIdle());
  // Written as the parent's screen origin (20, 40) plus a client offset.
  EXPECT_EQ(Pixel(20 + 10, 40 + 10), kRed);
  EXPECT_EQ(Pixel(20 + 60, 40 + 60), kGreen);
  EXPECT_EQ(Pixel(20 + 99, 40 + 99), kGreen);
  EXPECT_EQ(Pixel(20 + 100, 40 + 60), gdi::SystemColor(COLOR_BACKGROUND));   // beyond the parent
  // A repaint of the parent leaves the child's pixels alone.
  InvalidateRect(parent, nullptr, TRUE);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Pixel(20 + 60, 40 + 60), kGreen);
}

TEST_F(Composition, MovingAChildRepaintsTheAreaItLeft) {
  HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, parent);
  SetColor(parent, kRed);
  SetColor(child, kBlue);
  ASSERT_TRUE(core::RunUntilIdle());
  ASSERT_EQ(Pixel(15, 15), kBlue);
  MoveWindow(child, 100, 100, 30, 30, TRUE);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Pixel(15, 15), kRed);
  // The child covered 10 to 39, so this is the last pixel it left, and the whole old area must be
  // repainted, not just a part of it.
  EXPECT_EQ(Pixel(39, 39), kRed);
  EXPECT_EQ(Pixel(105, 105), kBlue);
}

TEST_F(Composition, DestroyingATopLevelWindowRepaintsWhatWasBelow) {
  HWND below = Make(WS_POPUP | WS_VISIBLE, 0, 0, 240, 320);
  HWND above = Make(WS_POPUP | WS_VISIBLE, 50, 50, 50, 50);
  SetColor(below, kRed);
  SetColor(above, kBlue);
  ASSERT_TRUE(core::RunUntilIdle());
  ASSERT_EQ(Pixel(60, 60), kBlue);
  DestroyWindow(above);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Pixel(60, 60), kRed);
}

TEST_F(Composition, BorderIsDrawnOutsideTheShrunkenClientArea) {
  HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND framed = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 20, 20, parent);
  SetColor(parent, kRed);
  SetColor(framed, kGreen);
  ASSERT_TRUE(core::RunUntilIdle());
  RECT client;
  GetClientRect(framed, &client);
  // One border pixel on each side leaves 20 - 2 = 18.
  EXPECT_EQ(client.right, 18);
  EXPECT_EQ(client.bottom, 18);
  POINT origin{0, 0};
  ClientToScreen(framed, &origin);
  // The client area starts one border pixel inside the window: 10 + 1.
  EXPECT_EQ(origin.x, 11);
  EXPECT_EQ(origin.y, 11);
  // The window spans 10 to 29, so these are its four corners and one point along the top edge.
  for (auto [x, y] : {std::pair{10, 10}, {29, 10}, {10, 29}, {29, 29}, {20, 10}}) {
    EXPECT_EQ(Pixel(x, y), kBlack) << x << "," << y;
  }
  EXPECT_EQ(Pixel(11, 11), kGreen);
  // The last client pixel: 11 + 18 - 1 = 28. The border follows at 29 and the parent at 30.
  EXPECT_EQ(Pixel(28, 28), kGreen);
  EXPECT_EQ(Pixel(30, 30), kRed);
}

TEST_F(Composition, EraseUsesTheClassBrushAndPaintStructCoversTheUpdate) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);   // no colour: DefWindowProc paints
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Pixel(50, 50), RGB(255, 255, 255));
  RECT part{10, 20, 30, 40};
  InvalidateRect(w, &part, FALSE);
  RECT update;
  // Read before the loop runs again, since handling WM_PAINT would validate the area and leave
  // nothing to see.
  ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_EQ(update.left, 10);
  EXPECT_EQ(update.bottom, 40);
  PAINTSTRUCT ps;
  BeginPaint(w, &ps);
  EXPECT_EQ(ps.rcPaint.top, 20);
  EXPECT_EQ(ps.rcPaint.right, 30);
  // The area was invalidated with FALSE, so no erase is pending.
  EXPECT_FALSE(ps.fErase);
  EndPaint(w, &ps);
  // BeginPaint validated the update area, so nothing is left to paint.
  EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
}

TEST_F(Composition, InvalidatingACoveredAreaAsksForNoPaint) {
  HWND lower = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  // The same rectangle as the lower window, made later and thus above it, so no pixel of the lower
  // one stays visible.
  Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  ASSERT_TRUE(core::RunUntilIdle());
  // Drops the messages of creation and first painting, so the count below covers only the new
  // invalidation.
  HeardLog().clear();
  InvalidateRect(lower, nullptr, TRUE);
  ASSERT_TRUE(core::RunUntilIdle());
  EXPECT_EQ(Count(lower, WM_PAINT), 0);
}

TEST_F(Composition, ScreenIsPresentedBeforeTheLoopWaits) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  SetColor(w, kBlue);
  // Stays -1 if the scripted step never runs, which then fails the check below.
  int presentsSeen = -1;
  // Runs when GetMessage finds nothing to do and waits. By then the window must have been painted
  // and presented at least once; the quit message ends the loop.
  frontEnd.steps.push_back([&] {
    presentsSeen = frontEnd.presents;
    PostQuitMessage(0);
  });
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
  EXPECT_GE(presentsSeen, 1);
  EXPECT_EQ(Pixel(10, 10), kBlue);
}

}  // namespace
}  // namespace core_test
