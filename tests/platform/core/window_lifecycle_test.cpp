// Creation, destruction order, classes, window longs and text.
#include "core_test_support.h"
#include "platform/api/kernel.h"

namespace core_test {
namespace {

class WindowLifecycle : public CoreTest {};

// A window procedure is a plain function with no fixture at hand, so it records in globals, which
// SetUp resets before each test.
std::vector<HWND> g_destroyed;
HWND g_destroyAgain = nullptr;

LRESULT DestroyRecorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    g_destroyed.push_back(hwnd);
    // A procedure may destroy windows again from inside WM_DESTROY.
    if (g_destroyAgain != nullptr) DestroyWindow(g_destroyAgain);
    // The window is already being destroyed at this point, so this call must not send WM_DESTROY
    // again, or the procedure would call itself without end.
    DestroyWindow(hwnd);
  }
  if (message == WM_CREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    // Any creation parameter at all is the sign to refuse: -1 from WM_CREATE makes the creation
    // fail.
    if (cs->lpCreateParams != nullptr) return -1;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class DestroyOrder : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    WNDCLASS wc;
    wc.lpfnWndProc = DestroyRecorder;
    wc.hInstance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x5000));
    wc.lpszClassName = u"DestroyRecorder";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The class is registered for this instance only, so creating windows and unregistering must
    // both name the same one.
    instance_ = wc.hInstance;
    g_destroyed.clear();
    g_destroyAgain = nullptr;
  }
  // param reaches the procedure as lpCreateParams, so leaving it null lets the creation go
  // through.
  HWND Create(DWORD style, HWND parent, LPVOID param = nullptr) {
    return CreateWindowEx(0, u"DestroyRecorder", u"", style, 0, 0, 50, 50, parent, nullptr, instance_, param);
  }
  HINSTANCE instance_ = nullptr;
};

TEST_F(DestroyOrder, ParentHearsWmDestroyFirstThenChildrenEachOnceAndAllHandlesDie) {
  HWND top = Create(WS_POPUP | WS_VISIBLE, nullptr);
  HWND a = Create(WS_CHILD | WS_VISIBLE, top);
  HWND a1 = Create(WS_CHILD, a);
  HWND b = Create(WS_CHILD | WS_VISIBLE, top);
  g_destroyAgain = a;   // re-entrant: every WM_DESTROY handler also destroys a
  EXPECT_TRUE(DestroyWindow(top));
  // The handler for top already asks for a to be destroyed, yet b is heard before a. The nested
  // call must not start a round of its own for a window whose tree is already going down.
  ASSERT_EQ(g_destroyed.size(), 4u);
  EXPECT_EQ(g_destroyed[0], top);
  // Children in z-order (b was created last, so it is on top), each once.
  EXPECT_EQ(g_destroyed[1], b);
  EXPECT_EQ(g_destroyed[2], a);
  EXPECT_EQ(g_destroyed[3], a1);
  for (HWND h : {top, a, a1, b}) EXPECT_FALSE(IsWindow(h));
  // The handle died with the window, so a second call reports failure.
  EXPECT_FALSE(DestroyWindow(top));
  // The class has no windows left, so it can go.
  EXPECT_TRUE(UnregisterClass(u"DestroyRecorder", instance_));
}

TEST_F(DestroyOrder, OwnedWindowsAreDestroyedBeforeTheirOwner) {
  HWND owner = Create(WS_POPUP | WS_VISIBLE, nullptr);
  // With WS_POPUP the window passed as parent becomes the owner. GetParent answers with the owner
  // for such a window.
  HWND owned = Create(WS_POPUP | WS_VISIBLE, owner);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  EXPECT_EQ(GetParent(owned), owner);
  DestroyWindow(owner);
  ASSERT_EQ(g_destroyed.size(), 2u);
  // This is the reverse of the order for children, where the parent hears the message first.
  EXPECT_EQ(g_destroyed[0], owned);
  EXPECT_EQ(g_destroyed[1], owner);
}

TEST_F(DestroyOrder, CreateFailsWhenWmCreateAnswersMinusOne) {
  // Its value does not matter; only its address is used, as a parameter that is not null.
  int marker = 1;
  HWND top = Create(WS_POPUP | WS_VISIBLE, nullptr);
  EXPECT_EQ(Create(WS_CHILD | WS_VISIBLE, top, &marker), nullptr);
  // The refused child must not stay behind in the list of its parent.
  EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
  EXPECT_EQ(g_destroyed.size(), 1u);   // the failed window heard WM_DESTROY once
}

TEST_F(DestroyOrder, UnregisterClassRefusesWhileWindowsLive) {
  HWND w = Create(WS_POPUP, nullptr);
  // A live window still needs its class. The refusal changes nothing, so the same call succeeds
  // once the window is gone.
  EXPECT_FALSE(UnregisterClass(u"DestroyRecorder", instance_));
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass(u"DestroyRecorder", instance_));
  EXPECT_EQ(Create(WS_POPUP, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(WindowLifecycle, ClassesAreSeparatePerInstanceAndNamesIgnoreCase) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = u"Shared";
  wc.hInstance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x6000));
  ASSERT_NE(RegisterClass(&wc), 0);
  // Same name and same instance, so it is refused; with another instance below the name is free
  // again.
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  wc.hInstance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x7000));
  EXPECT_NE(RegisterClass(&wc), 0);
  WNDCLASS out;
  EXPECT_TRUE(GetClassInfo(wc.hInstance, u"SHARED", &out));
  // Nothing was registered for this instance, and the classes of the other two are not visible to
  // it.
  EXPECT_FALSE(GetClassInfo(reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x8000)), u"Shared", &out));
  // The system class registered with a null instance is seen from any module.
  EXPECT_TRUE(GetClassInfo(reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x8000)), u"CoreTestRecorder", &out));
}

TEST_F(WindowLifecycle, CwUseDefaultGivesChildrenNothingAndTopLevelWindowsTheWorkArea) {
  // The screen is 240 by 320 and its top 26 rows lie outside the work area, so the window runs
  // from y 26 to 320.
  HWND top = Make(WS_OVERLAPPED, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 26);
  EXPECT_EQ(r.right, 240);
  EXPECT_EQ(r.bottom, 320);
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.top, 26);
  HWND child = Make(WS_CHILD, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, top);
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 0);
  // The child is at (0, 0) in its parent, which is (0, 26) on the screen.
  EXPECT_EQ(r.top, 26);
  EXPECT_EQ(r.right - r.left, 0);
  EXPECT_EQ(r.bottom - r.top, 0);
}

TEST_F(WindowLifecycle, WindowLongsTextAndSubclassing) {
  HWND w = Make(WS_POPUP, 0, 0, 10, 10);
  // The answer is the value held before, which is zero in a new window.
  EXPECT_EQ(SetWindowLong(w, GWL_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLong(w, GWL_USERDATA), 1234);
  EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & WS_POPUP, static_cast<LONG_PTR>(WS_POPUP));
  EXPECT_EQ(GetWindowLong(w, 0), 0);   // no extra bytes in this class
  // Zero could also be a stored value, so it is the last error that shows the failure.
  EXPECT_EQ(GetLastError(), 1413u);
  EXPECT_TRUE(SetWindowText(w, u"Hello"));
  EXPECT_EQ(GetWindowTextLength(w), 5);
  WCHAR buffer[4];
  // Four elements hold three characters and the terminator.
  EXPECT_EQ(GetWindowText(w, buffer, 4), 3);
  EXPECT_EQ(std::u16string(buffer), u"Hel");
  // The procedure below may capture nothing if it is to convert to WNDPROC, so it works on
  // statics. A static is initialised once per process, hence the separate reset for repeated runs.
  static int subclassCalls = 0;
  subclassCalls = 0;
  static WNDPROC original = nullptr;
  WNDPROC sub = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    ++subclassCalls;
    return CallWindowProc(original, hwnd, message, wParam, lParam);
  };
  // original has to be set before sub gets its first message, because sub passes each one on
  // through it.
  original = reinterpret_cast<WNDPROC>(SetWindowLong(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(sub)));
  ASSERT_NE(original, nullptr);
  SendMessage(w, WM_APP, 0, 0);
  EXPECT_EQ(subclassCalls, 1);
  // The recorder behind the new procedure still heard the message, so it was passed on.
  EXPECT_EQ(Count(w, WM_APP), 1);
}

TEST_F(WindowLifecycle, ExtraWindowBytesAreCheckedSlots) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = u"WithExtra";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND w = CreateWindowEx(0, u"WithExtra", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  // An address needs the full width of a pointer. It is read back only after the slots beside it
  // are written, so an overlap would show.
  auto pointerValue = reinterpret_cast<LONG_PTR>(&wc);
  SetWindowLong(w, DWL_DLGPROC, pointerValue);
  SetWindowLong(w, DWL_MSGRESULT, 5);
  SetWindowLong(w, DWL_USER, 6);
  EXPECT_EQ(GetWindowLong(w, DWL_DLGPROC), pointerValue);   // pointer-wide, not overlapped
  EXPECT_EQ(GetWindowLong(w, DWL_MSGRESULT), 5);
  EXPECT_EQ(GetWindowLong(w, DWL_USER), 6);
  // Offsets count from zero, so the size of the extra bytes is itself the first offset outside
  // them.
  EXPECT_EQ(SetWindowLong(w, DLGWINDOWEXTRA, 1), 0);   // past the end
  EXPECT_EQ(GetWindowLong(w, -100), 0);
  // The window goes first, since a class with live windows cannot be unregistered.
  DestroyWindow(w);
  UnregisterClass(u"WithExtra", nullptr);
}

TEST_F(WindowLifecycle, RelationsZOrderAndFindWindow) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  SetWindowText(top, u"Main");
  HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 11);
  HWND b = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 12);
  // A new child is placed on top of its siblings, so b comes first and a after it.
  EXPECT_EQ(GetWindow(top, GW_CHILD), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDPREV), b);
  // The two flags make the zero position and size count for nothing; only the order changes.
  SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetParent(a), top);
  EXPECT_TRUE(IsChild(top, a));
  EXPECT_FALSE(IsChild(a, top));
  // The id is the last argument given to Make above.
  EXPECT_EQ(GetWindowLong(a, GWL_ID), 11);
  EXPECT_EQ(FindWindow(u"CoreTestRecorder", u"Main"), top);
  // A null class name matches windows of any class.
  EXPECT_EQ(FindWindow(nullptr, u"Main"), top);
  EXPECT_EQ(FindWindow(u"CoreTestRecorder", u"Other"), nullptr);
  WCHAR name[32];
  // The answer counts the characters of "CoreTestRecorder" without the terminator.
  EXPECT_EQ(GetClassName(a, name, 32), 16);
  int enumerated = 0;
  // The callback captures nothing, so the counter travels as the LPARAM. Returning TRUE keeps the
  // enumeration going.
  EnumChildWindows(top, [](HWND, LPARAM p) -> BOOL { ++*reinterpret_cast<int*>(p); return TRUE; },
                   reinterpret_cast<LPARAM>(&enumerated));
  EXPECT_EQ(enumerated, 2);
  POINT p{5, 5};
  // A null target means screen coordinates. Both a and its parent start at the screen's origin, so
  // the point keeps its value.
  MapWindowPoints(a, nullptr, &p, 1);
  EXPECT_EQ(p.x, 5);
  ShowWindow(top, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(a));   // visible only when every ancestor is
}

TEST_F(WindowLifecycle, ProcessRecordsAndCreateProcessCheckTheFile) {
  EXPECT_TRUE(core::RunningProcesses().empty());
  PROCESS_INFORMATION info;
  // The missing file is noticed in this call, so no start is queued that would fail later in the
  // device loop.
  EXPECT_FALSE(CreateProcess(u"\\Nothing.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  EXPECT_FALSE(core::HasPendingProgramStart());
}

}  // namespace
}  // namespace core_test
