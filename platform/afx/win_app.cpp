// CWinApp, the program entry AfxWinMain, and the application-wide handles.
#include "platform/afx/win_app.h"

#include <algorithm>

#include "platform/afx/module_state.h"
#include "platform/afx/wnd.h"
#include "platform/api/kernel.h"

const afx::MessageMap<CWinApp> CWinApp::messageMap{&CCmdTarget::messageMap, {
    afx::Command(ID_APP_EXIT, &CWinApp::OnAppExit),
}};

CWinApp::CWinApp(LPCWSTR appName) {
  afx::State().app = this;
  if (appName != nullptr) {
    m_appName = appName;
    m_pszAppName = m_appName.c_str();
  }
}

CWinApp::~CWinApp() {
  afx::ModuleState& s = afx::State();
  if (s.app == this) s.app = nullptr;
  s.DeleteTemporaries();
}

void CWinApp::TakeProgramNames(HINSTANCE instance) {
  WCHAR path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileName(instance, path, MAX_PATH);
  std::u16string name(path, std::min<DWORD>(length, MAX_PATH - 1));
  const size_t slash = name.find_last_of(u'\\');
  if (slash != std::u16string::npos) name.erase(0, slash + 1);
  const size_t dot = name.find_last_of(u'.');
  if (dot != std::u16string::npos) name.erase(dot);
  m_exeName = name;
  m_pszExeName = m_exeName.c_str();
  if (m_pszAppName == nullptr) {
    m_appName = name;
    m_pszAppName = m_appName.c_str();
  }
}

void CWinApp::SetRegistryKey(LPCWSTR company) {
  m_registryKey = company != nullptr ? company : u"";
  m_pszRegistryKey = m_registryKey.c_str();
  if (m_pszProfileName == nullptr && m_pszAppName != nullptr) {
    m_profileName = m_pszAppName;
    m_pszProfileName = m_profileName.c_str();
  }
}

namespace {

// The message's window and its parents, innermost first, each bound to a
// CWnd, may take the message before it is dispatched.
BOOL PreTranslateTree(MSG* msg) {
  HWND hwnd = msg->hwnd;
  for (int depth = 0; hwnd != nullptr && depth < 64; ++depth) {
    if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd); wnd != nullptr && wnd->PreTranslateMessage(msg)) return TRUE;
    if ((::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) == 0) break;   // the top-level window was the last
    hwnd = ::GetParent(hwnd);
  }
  return FALSE;
}

}  // namespace

int CWinApp::Run() {
  afx::ModuleState& s = afx::State();
  if (s.quitBeforeRun) {   // the main window is already gone: nothing to run
    s.quitBeforeRun = false;
    return m_exitCode = 0;
  }
  ++s.runDepth;
  MSG msg;
  BOOL got = FALSE;
  while ((got = ::GetMessage(&msg, nullptr, 0, 0)) != FALSE && got != -1) {
    if (PreTranslateTree(&msg)) {
      s.DeleteTemporaries();
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
    // No handler is running here: the temporaries of this message can go.
    s.DeleteTemporaries();
  }
  --s.runDepth;
  m_exitCode = got == FALSE ? static_cast<int>(msg.wParam) : -1;
  return m_exitCode;
}

int CWinApp::ExitInstance() { return m_exitCode; }

void CWinApp::OnAppExit() {
  if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE, 0, 0);
}

CWinApp* AfxGetApp() { return afx::State().app; }

CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_hInstance != nullptr) return app->m_hInstance;
  return ::GetModuleHandle(nullptr);
}

HINSTANCE AfxGetResourceHandle() {
  const HINSTANCE resources = afx::State().resourceHandle;
  return resources != nullptr ? resources : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE resources) { afx::State().resourceHandle = resources; }

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
  afx::ModuleState& s = afx::State();
  CWinApp* app = s.app;
  if (app == nullptr) return -1;   // a program without an application object
  s.shuttingDown = false;
  s.quitBeforeRun = false;
  app->m_hInstance = instance;
  app->m_lpCmdLine = commandLine;
  app->m_nCmdShow = showCommand;
  app->TakeProgramNames(instance);

  if (app->InitInstance()) {
    app->Run();
  } else {
    // The class library's rule: a failed start-up takes its main window with it.
    s.shuttingDown = true;
    if (app->m_pMainWnd != nullptr && app->m_pMainWnd->IsWindow()) app->m_pMainWnd->DestroyWindow();
  }
  s.shuttingDown = true;
  const int exitCode = app->ExitInstance();
  // A main window still alive (the device shut down under the loop) goes now,
  // while the program's code is still loaded; it posts no WM_QUIT.
  if (app->m_pMainWnd != nullptr && app->m_pMainWnd->IsWindow()) app->m_pMainWnd->DestroyWindow();
  s.DeleteTemporaries();
  s.quitBeforeRun = false;
  return exitCode;
}

namespace afx {

ModuleDescriptor ProgramDescriptor(const res::Table* resources) {
  ModuleDescriptor descriptor;
  descriptor.resources = resources;
  descriptor.winMain = &AfxWinMain;
  return descriptor;
}

}  // namespace afx
