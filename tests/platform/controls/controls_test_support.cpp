/*
 * Runs the device for the control tests and turns what controls send to their parent into Report
 * records. SetUp starts the device, points g_current at the fixture's list and creates the parent
 * window; ParentProc then appends to that list until TearDown clears the pointer. The direct input
 * helpers inject events and run the device until idle, so a test can check the outcome on its next
 * line. The Script functions only queue steps, which must be in place before a modal loop starts.
 */
#include "controls_test_support.h"
#include "platform/kernel/services.h"
#include "platform/shell/device_reset.h"

namespace controls_test {
namespace {

std::vector<Report>* g_current = nullptr;   // the running test's reports, for the parent's procedure

// Command, notify and scroll messages are recorded and answered with 0; everything else gets the
// default handling. For UDN_DELTAPOS the 0 matters, because a nonzero answer would stop the change
// of position.
LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_current == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  Report r;
  r.message = message;
  switch (message) {
    case WM_COMMAND:
      r.id = LOWORD(wParam);
      r.code = HIWORD(wParam);
      r.from = reinterpret_cast<HWND>(lParam);
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      r.id = static_cast<int>(header->idFrom);
      r.code = header->code;
      r.from = header->hwndFrom;
      // The larger structures are read only for codes that carry them, since a plain NMHDR has no
      // such fields behind it.
      if (header->code == MCN_SELECT || header->code == MCN_SELCHANGE)
        r.selStart = reinterpret_cast<NMSELCHANGE*>(lParam)->stSelStart;
      if (header->code == UDN_DELTAPOS) {
        r.pos = reinterpret_cast<NMUPDOWN*>(lParam)->iPos;
        r.delta = reinterpret_cast<NMUPDOWN*>(lParam)->iDelta;
      }
      break;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      r.code = LOWORD(wParam);
      // The cast through SHORT keeps the sign: a high word of 0xFFFF becomes -1, not 65535.
      r.pos = static_cast<SHORT>(HIWORD(wParam));
      r.from = reinterpret_cast<HWND>(lParam);
      break;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
  g_current->push_back(r);
  return 0;
}

constexpr const char16_t* kParentClass = u"ControlsTestParent";

}  // namespace

void ControlsTest::SetUp() {
  device::Settings settings = test_support::VirtualClockSettings();
  settings.clockStart = test_support::Time(2009, 3, 17, 10, 0, 0, 2);
  ASSERT_TRUE(device_.Start("controls", settings));
  frontEnd.advanceTimersWithinMs = 5000;
  kernel::SetClock(*settings.clockStart);
  InitCommonControls();
  // Set before the parent window exists, so that nothing its controls report can be missed.
  g_current = &reports;
  WNDCLASS wc;
  wc.lpfnWndProc = ParentProc;
  wc.lpszClassName = kParentClass;
  // A system colour used as a class brush is given as its index plus one, which keeps colour 0
  // distinct from a null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_WINDOW + 1));
  WNDCLASS existing;
  // Registering a name twice fails, so a class that is already there is used as it is.
  if (!GetClassInfo(nullptr, kParentClass, &existing)) {
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  parent_ = CreateWindowEx(0, kParentClass, u"Parent", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent_, nullptr);
  core::RunUntilIdle();
}

void ControlsTest::TearDown() {
  // The device stops while g_current still points at the list, so a late report has somewhere to
  // go. The pointer is cleared afterwards because the list ends with the fixture.
  device_.Stop();
  g_current = nullptr;
}

HWND ControlsTest::CreateControl(const char16_t* className, const char16_t* text, DWORD style, int x, int y, int cx,
                                 int cy, int id, HWND parent) {
  HWND hwnd = CreateWindowEx(0, className, text, style | WS_CHILD | WS_VISIBLE, x, y, cx, cy,
                             parent ? parent : parent_, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)),
                             nullptr, nullptr);
  core::RunUntilIdle();
  return hwnd;
}

void ControlsTest::Down(int x, int y) {
  core::InjectStylus(core::StylusAction::Down, x, y);
  core::RunUntilIdle();
}
void ControlsTest::Move(int x, int y) {
  core::InjectStylus(core::StylusAction::Move, x, y);
  core::RunUntilIdle();
}
void ControlsTest::Up(int x, int y) {
  core::InjectStylus(core::StylusAction::Up, x, y);
  core::RunUntilIdle();
}
void ControlsTest::Tap(int x, int y) {
  Down(x, y);
  Up(x, y);
}
// Both events are queued before the device runs, unlike Tap, which lets it become idle between
// down and up.
void ControlsTest::Key(UINT vk) {
  core::InjectKey(vk, true);
  core::InjectKey(vk, false);
  core::RunUntilIdle();
}
void ControlsTest::Type(const std::u16string& text) {
  for (char16_t ch : text) core::InjectChar(ch);
  core::RunUntilIdle();
}

POINT ControlsTest::CentreOf(HWND hwnd) const {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void ControlsTest::TapWindow(HWND hwnd) {
  POINT p = CentreOf(hwnd);
  Tap(p.x, p.y);
}

void ControlsTest::ScriptTap(int x, int y) { device_.ScriptTap(x, y); }
void ControlsTest::ScriptKey(UINT vk) { device_.ScriptKey(vk); }
void ControlsTest::ScriptWaitIdle() {
  // The empty step still uses up one turn of the script, which is what separates the inputs around
  // it.
  frontEnd.steps.push_back([] {});
}

std::vector<Report> ControlsTest::Reports(UINT message, UINT code) const {
  std::vector<Report> out;
  for (const Report& r : reports) {
    if (r.message == message && r.code == code) out.push_back(r);
  }
  return out;
}

std::u16string TextOf(HWND hwnd) {
  // The 512 includes the terminator, so longer text is cut to 511 characters.
  WCHAR buffer[512] = {};
  int n = GetWindowText(hwnd, buffer, 512);
  return std::u16string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

COLORREF ScreenPixel(int x, int y) { return core::ScreenFramebuffer().ColorAt(x, y); }

}  // namespace controls_test
