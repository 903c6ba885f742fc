// Demo.exe: a small program of the device.
//
// Its main window fills the work area, white, with a 10 x 10 blue marker
// (first at client (20, 20)) and a line of text. A tap in the upper part moves
// the marker there, and posts WM_APP to the window itself; each WM_APP counts
// one in the title ("Demo 1", "Demo 2", ...). A tap in the lowest 60 pixels
// opens a green popup (60 x 40 at screen (90, 140), black border) and runs a
// modal loop until the popup is tapped. Escape closes the program, which then
// returns 7; Q quits at once (5), leaving its window for the device to close.
#include "platform/api/windows.h"

namespace {

constexpr int kMarkerSize = 10;
constexpr COLORREF kMarkerColor = RGB(0, 0, 255);
constexpr COLORREF kPopupColor = RGB(0, 160, 0);
constexpr int kModalBand = 60;

HINSTANCE g_instance = nullptr;
POINT g_marker{20, 20};
int g_appMessages = 0;
bool g_popupTapped = false;

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONUP) {
    g_popupTapped = true;
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The nested loop a modal window runs: it ends when the popup was tapped, or
// passes WM_QUIT on to the loop outside.
void RunPopupLoop(HWND owner) {
  HWND popup = CreateWindowEx(0, u"DemoPopup", u"", WS_POPUP | WS_BORDER | WS_VISIBLE, 90, 140, 60, 40, owner,
                              nullptr, g_instance, nullptr);
  if (popup == nullptr) return;
  EnableWindow(owner, FALSE);
  g_popupTapped = false;
  MSG msg;
  while (!g_popupTapped) {
    BOOL got = GetMessage(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  EnableWindow(owner, TRUE);
  DestroyWindow(popup);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HBRUSH marker = CreateSolidBrush(kMarkerColor);
  RECT r{g_marker.x, g_marker.y, g_marker.x + kMarkerSize, g_marker.y + kMarkerSize};
  FillRect(dc, &r, marker);
  DeleteObject(marker);
  WCHAR text[64];
  int n = LoadString(g_instance, 2, text, 64);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 10, 60, text, n);
  EndPaint(hwnd, &ps);
}

LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_LBUTTONDOWN: {
      RECT client;
      GetClientRect(hwnd, &client);
      int y = GET_Y_LPARAM(lParam);
      if (y >= client.bottom - kModalBand) {
        RunPopupLoop(hwnd);
        return 0;
      }
      RECT old{g_marker.x, g_marker.y, g_marker.x + kMarkerSize, g_marker.y + kMarkerSize};
      InvalidateRect(hwnd, &old, TRUE);
      g_marker = POINT{GET_X_LPARAM(lParam), y};
      RECT fresh{g_marker.x, g_marker.y, g_marker.x + kMarkerSize, g_marker.y + kMarkerSize};
      InvalidateRect(hwnd, &fresh, TRUE);
      PostMessage(hwnd, WM_APP, 0, 0);
      return 0;
    }
    case WM_APP: {
      WCHAR title[32];
      wsprintf(title, u"Demo %d", ++g_appMessages);
      SetWindowText(hwnd, title);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) DestroyWindow(hwnd);
      if (wParam == 'Q') PostQuitMessage(5);   // ends with its window still open
      return 0;
    case WM_DESTROY: PostQuitMessage(7); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

int DemoMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
  g_instance = instance;
  g_marker = POINT{20, 20};
  g_appMessages = 0;
  WNDCLASS wc;
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = u"DemoMain";
  if (!RegisterClass(&wc)) return 1;
  wc.lpfnWndProc = PopupProc;
  wc.hbrBackground = CreateSolidBrush(kPopupColor);
  wc.lpszClassName = u"DemoPopup";
  HBRUSH popupBrush = wc.hbrBackground;
  if (!RegisterClass(&wc)) return 1;
  WCHAR title[32];
  LoadString(instance, 1, title, 32);
  HWND main = CreateWindowEx(0, u"DemoMain", title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (main == nullptr) return 1;
  ShowWindow(main, show);
  UpdateWindow(main);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  DeleteObject(popupBrush);
  return static_cast<int>(msg.wParam);
}

const res::Table kResources = [] {
  res::Table t;
  t.strings = {{1, u"Demo"}, {2, u"Hello device"}, {3, u"0123456789"}};
  res::MenuItem popup;
  popup.text = u"File";
  popup.popup = {{u"Open", 201, 0, {}}, {u"", 0, MF_SEPARATOR, {}}, {u"Exit", 202, MF_GRAYED, {}}};
  t.menus = {{100, {popup}}};
  // An icon in two sizes, each a plain colour, so a test can tell which was picked.
  res::IconImage small{16, 16, std::vector<std::uint32_t>(16 * 16, 0xFFFF0000u)};
  res::IconImage large{32, 32, std::vector<std::uint32_t>(32 * 32, 0xFF0000FFu)};
  t.icons = {{5, {small, large}}};
  return t;
}();

const ModuleDescriptor kDescriptor = [] {
  ModuleDescriptor d;
  d.resources = &kResources;
  d.winMain = DemoMain;
  return d;
}();

}  // namespace

extern "C" const ModuleDescriptor* PocketPCModule() { return &kDescriptor; }
