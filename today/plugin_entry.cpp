// "PeldaToday.dll": the library entry (attach and detach) and the item entry,
// exported by ordinal 240 only, through which the Today screen creates the
// item.
#include "today/item_layout.h"
#include "today/plugin_state.h"

namespace {

constexpr UINT IDI_ITEM_ICON = 128;
constexpr int ITEM_ICON_SIZE = 16;   // 96-dpi pixels
constexpr int INITIAL_WIDTH = 240;

BOOL Attach(HINSTANCE instance) {
  g_plugin.instance = instance;
  // The same choice of language library as the program's.
  const LanguageChoice language = LanguageForUi(GetUserDefaultUILanguage());
  g_plugin.uiCodePage = language.codePage;
  if (!MakeInstallPath(g_plugin.path, language.library)) return FALSE;
  g_plugin.languageLibrary = LoadLibrary(g_plugin.path);
  if (g_plugin.languageLibrary == nullptr) return FALSE;
  g_plugin.icon = static_cast<HICON>(LoadImage(g_plugin.languageLibrary, MAKEINTRESOURCE(IDI_ITEM_ICON), IMAGE_ICON,
                                                ScaleX(ITEM_ICON_SIZE), ScaleY(ITEM_ICON_SIZE), 0));
  // A class left behind by an earlier load must not keep its old procedure.
  UnregisterClass(PLUGIN_CLASS_NAME, instance);
  WNDCLASS wc;
  wc.style = 0;
  wc.lpfnWndProc = ItemWindowProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = instance;
  wc.hIcon = nullptr;
  wc.hCursor = nullptr;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = PLUGIN_CLASS_NAME;
  RegisterClass(&wc);
  g_plugin.itemWindow = nullptr;
  g_plugin.firstDay = 0;
  g_plugin.refreshPending = false;
  g_plugin.shellSeenReady = false;
  return TRUE;
}

void Detach() {
  // A Today screen that unloads the library with the item still up would
  // leave windows whose procedures are gone, and the font behind.
  if (g_plugin.itemWindow != nullptr) DestroyWindow(g_plugin.itemWindow);
  if (g_plugin.notificationWindow != nullptr) DestroyWindow(g_plugin.notificationWindow);
  DeleteItemFont();
  if (g_plugin.icon != nullptr) {
    DestroyIcon(g_plugin.icon);
    g_plugin.icon = nullptr;
  }
  UnregisterClass(PLUGIN_CLASS_NAME, g_plugin.instance);
  g_plugin.instance = nullptr;
  g_plugin.history.SetSize(0);
  if (g_plugin.languageLibrary != nullptr) {
    FreeLibrary(g_plugin.languageLibrary);
    g_plugin.languageLibrary = nullptr;
  }
}

BOOL PluginMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return Attach(instance);
  if (reason == DLL_PROCESS_DETACH) Detach();
  return TRUE;
}

HWND InitializeCustomItem(TODAYLISTITEM*, HWND parent) {
  g_plugin.itemWindow = CreateWindowEx(0, PLUGIN_CLASS_NAME, u"CHILD", WS_CHILD | WS_VISIBLE, CW_USEDEFAULT,
                                       CW_USEDEFAULT, INITIAL_WIDTH, 0, parent, nullptr, g_plugin.instance, nullptr);
  g_plugin.notificationWindow = CreateWindowEx(0, PLUGIN_CLASS_NAME, u"TOPLEVEL", 0, CW_USEDEFAULT, CW_USEDEFAULT,
                                               INITIAL_WIDTH, 0, nullptr, nullptr, g_plugin.instance, nullptr);
  SetWindowLong(g_plugin.itemWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ItemWindowProc));
  SetWindowLong(g_plugin.notificationWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(NotificationWindowProc));
  ShowWindow(g_plugin.itemWindow, SW_SHOWNORMAL);
  UpdateWindow(g_plugin.itemWindow);
  return g_plugin.itemWindow;
}

const ModuleDescriptor g_descriptor = {
    nullptr,
    PluginMain,
    nullptr,
    {{nullptr, ORDINAL_INITIALIZEITEM, reinterpret_cast<FARPROC>(InitializeCustomItem)}},
};

}  // namespace

extern "C" const ModuleDescriptor* PocketPCModule() { return &g_descriptor; }
