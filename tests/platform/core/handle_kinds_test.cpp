// Every kind of handle names one object of one type: a handle of another
// type, or one kept after its object is gone, fails the call with the
// platform's failure value and last error.
#include <filesystem>
#include <functional>
#include <string>

#include "core_test_support.h"
#include "platform/api/kernel.h"

namespace core_test {
namespace {

class HandleKinds : public CoreTest {};

// Keeps the handle's value and changes only its static type, so a test can pass a handle of the
// wrong kind where the compiler would refuse it.
template <class To, class From>
To As(From handle) {
  return reinterpret_cast<To>(handle);
}

// One call on one handle, with the expected outcome. The call turns the function's own failure
// value, such as 0, -1 or an error code, into false, so one check serves them all.
struct Case {
  const char* what;
  std::function<bool()> call;   // true when the call answered with success
  bool succeeds;
  // Ignored when the call is expected to succeed.
  DWORD error;                  // the last error after a failure
};

void Check(const Case& c) {
  // Cleared first, so that an error left by the previous case cannot satisfy this one.
  SetLastError(0);
  // EXPECT and not ASSERT, so one wrong case does not hide the others; the text names the one that
  // failed.
  EXPECT_EQ(c.call(), c.succeeds) << c.what;
  if (!c.succeeds) {
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

TEST_F(HandleKinds, DeviceContextIsOfItsOwnTypeAndNeverADrawingObject) {
  HWND hwnd = Make(WS_VISIBLE, 0, 0, 50, 50);
  HDC dc = GetDC(hwnd);
  ASSERT_NE(dc, nullptr);
  // Once, the first DC's handle had the value of the white stock brush.
  EXPECT_EQ(GetObjectType(As<HGDIOBJ>(dc)), OBJ_DC);
  EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
  // Looks at the raw values: a DC sharing its value with a stock object could be mistaken for it
  // in any call that takes a drawing object.
  for (int index : {WHITE_BRUSH, BLACK_PEN, SYSTEM_FONT}) EXPECT_NE(As<HGDIOBJ>(dc), GetStockObject(index)) << index;
  EXPECT_FALSE(DeleteObject(As<HGDIOBJ>(dc)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetObjectType(As<HGDIOBJ>(dc)), OBJ_DC) << "DeleteObject left the DC alone";
  ReleaseDC(hwnd, dc);
  // The failed DeleteObject above left the same error code, so without this reset the last check
  // could pass on the old value.
  SetLastError(0);
  EXPECT_EQ(GetObjectType(As<HGDIOBJ>(dc)), 0u) << "a released DC is stale";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(HandleKinds, ValidStaleAndMistypedHandlesOfEveryKind) {
  HWND hwnd = Make(WS_VISIBLE, 0, 0, 50, 50);
  HWND goneWindow = Make(0, 0, 0, 10, 10);
  // The variable keeps the old value, which is what makes the handle stale. The other gone handles
  // below are made the same way.
  DestroyWindow(goneWindow);
  HMENU menu = CreatePopupMenu();
  HMENU goneMenu = CreatePopupMenu();
  DestroyMenu(goneMenu);
  HDC dc = GetDC(hwnd);
  // A second DC of the same window; releasing it must leave the first one usable.
  HDC goneDc = GetDC(hwnd);
  ReleaseDC(hwnd, goneDc);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HBRUSH brush = CreateSolidBrush(kGreen);
  HBRUSH goneBrush = CreateSolidBrush(kBlue);
  DeleteObject(goneBrush);
  HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Sans");
  HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE goneEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  CloseHandle(goneEvent);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\HandleKinds", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr),
            ERROR_SUCCESS);
  HKEY goneKey = nullptr;
  // Opens the same key again and closes only this second handle, so the first must stay valid for
  // its own case.
  RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\HandleKinds", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &goneKey, nullptr);
  RegCloseKey(goneKey);
  // Puts the program into the device's root folder, which the device itself sees as a backslash,
  // so the path given to LoadLibrary below finds it.
  std::filesystem::copy_file(std::string(PELDA_ROM_DIR) + "/Demo.exe", root_ + "/Demo.exe");
  HMODULE module = LoadLibrary(u"\\Demo.exe");
  ASSERT_NE(module, nullptr);
  RECT r{0, 0, 4, 4};
  WCHAR name[260];
  const DWORD kBadWindow = ERROR_INVALID_WINDOW_HANDLE;
  const DWORD kBadHandle = ERROR_INVALID_HANDLE;
  const DWORD kBadMenu = 1401;   // ERROR_INVALID_MENU_HANDLE

  // The cases run in this order and share their objects. The font case leaves its font selected in
  // the DC, and the key case closes the key, so it can succeed only once. GetMenuItemCount is
  // compared with -1 because 0 is a valid answer for an empty menu. The registry cases return
  // their error code, yet Check expects it as the last error too.
  const Case cases[] = {
      // Windows.
      {"window", [&] { return IsWindow(hwnd) != FALSE; }, true, 0},
      {"destroyed window", [&] { return GetWindowLong(goneWindow, GWL_STYLE) != 0; }, false, kBadWindow},
      {"menu as window", [&] { return GetWindowLong(As<HWND>(menu), GWL_STYLE) != 0; }, false, kBadWindow},
      {"DC as window", [&] { return GetWindowLong(As<HWND>(dc), GWL_STYLE) != 0; }, false, kBadWindow},
      // Menus.
      {"menu", [&] { return GetMenuItemCount(menu) == 0; }, true, 0},
      {"destroyed menu", [&] { return GetMenuItemCount(goneMenu) != -1; }, false, kBadMenu},
      {"window as menu", [&] { return GetMenuItemCount(As<HMENU>(hwnd)) != -1; }, false, kBadMenu},
      // Device contexts.
      {"DC", [&] { return SaveDC(dc) != 0; }, true, 0},
      {"released DC", [&] { return SaveDC(goneDc) != 0; }, false, kBadHandle},
      {"brush as DC", [&] { return SaveDC(As<HDC>(brush)) != 0; }, false, kBadHandle},
      {"window as DC", [&] { return SaveDC(As<HDC>(hwnd)) != 0; }, false, kBadHandle},
      {"DeleteObject of a DC", [&] { return DeleteObject(As<HGDIOBJ>(dc)) != FALSE; }, false, kBadHandle},
      {"GetObject of a DC", [&] { return GetObject(As<HGDIOBJ>(dc), 0, nullptr) != 0; }, false, kBadHandle},
      // Drawing objects.
      {"pen", [&] { return GetObjectType(pen) == OBJ_PEN; }, true, 0},
      {"brush", [&] { return FillRect(dc, &r, brush) != 0; }, true, 0},
      {"font", [&] { return SelectObject(dc, font) != nullptr; }, true, 0},
      {"pen as brush", [&] { return FillRect(dc, &r, pen) != 0; }, false, kBadHandle},
      {"font as brush", [&] { return FillRect(dc, &r, font) != 0; }, false, kBadHandle},
      {"deleted brush", [&] { return FillRect(dc, &r, goneBrush) != 0; }, false, kBadHandle},
      {"deleted brush selected", [&] { return SelectObject(dc, goneBrush) != nullptr; }, false, kBadHandle},
      {"DC selected into itself", [&] { return SelectObject(dc, As<HGDIOBJ>(dc)) != nullptr; }, false, kBadHandle},
      {"window as drawing object", [&] { return GetObjectType(As<HGDIOBJ>(hwnd)) != 0; }, false, kBadHandle},
      // Kernel objects.
      {"event", [&] { return SetEvent(event) != FALSE; }, true, 0},
      {"closed event", [&] { return SetEvent(goneEvent) != FALSE; }, false, kBadHandle},
      {"window as event", [&] { return SetEvent(As<HANDLE>(hwnd)) != FALSE; }, false, kBadHandle},
      {"CloseHandle of a brush", [&] { return CloseHandle(As<HANDLE>(brush)) != FALSE; }, false, kBadHandle},
      {"CloseHandle of a window", [&] { return CloseHandle(As<HANDLE>(hwnd)) != FALSE; }, false, kBadHandle},
      // Registry keys.
      {"key", [&] { return RegCloseKey(key) == ERROR_SUCCESS; }, true, 0},
      {"closed key", [&] { return RegCloseKey(goneKey) == ERROR_SUCCESS; }, false, kBadHandle},
      {"event as key", [&] { return RegCloseKey(As<HKEY>(event)) == ERROR_SUCCESS; }, false, kBadHandle},
      // Modules.
      {"module", [&] { return GetModuleFileName(module, name, 260) != 0; }, true, 0},
      {"window as module", [&] { return GetModuleFileName(As<HMODULE>(hwnd), name, 260) != 0; }, false, kBadHandle},
      {"menu as module", [&] { return FreeLibrary(As<HMODULE>(menu)) != FALSE; }, false, kBadHandle},
  };
  for (const Case& c : cases) Check(c);
  // Unloaded only now, since the module case in the table needs it loaded. Had this failed, the
  // stale case below would be testing a live module, so the test stops here.
  ASSERT_TRUE(FreeLibrary(module));
  Check({"unloaded module", [&] { return GetModuleFileName(module, name, 260) != 0; }, false, kBadHandle});

  // Every object is still what it was.
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(GetObjectType(As<HGDIOBJ>(dc)), OBJ_DC);
  // CloseHandle was tried on this brush above and must not have destroyed it.
  EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
  // Succeeds only if the event survived being passed to RegCloseKey.
  EXPECT_TRUE(CloseHandle(event));
  // The font is still selected from its case; it has to leave the DC before DeleteObject may
  // delete it.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  ReleaseDC(hwnd, dc);
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(font);
  DestroyMenu(menu);
}

}  // namespace
}  // namespace core_test
