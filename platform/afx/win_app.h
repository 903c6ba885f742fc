// CWinApp: the program's one application object, and the entry that runs it.
//
// The program defines exactly one static object of a class derived from
// CWinApp; its constructor makes it the object AfxGetApp returns. The
// program's module descriptor names AfxWinMain as its winMain (see
// afx::ProgramDescriptor), which runs InitInstance, then Run when it
// returned TRUE, then ExitInstance, whose result is the program's exit code.
//
// The application object is also a command target: the frame offers it the
// commands that neither the view nor the frame handled (its own table, e.g.
// Command(401, &CMyApp::OnEditDates)). Its base table maps ID_APP_EXIT to
// OnAppExit, which closes the main window.
#pragma once

#include <string>

#include "platform/afx/cmd_target.h"
#include "platform/afx/ids.h"
#include "platform/api/module.h"

class CWnd;

class CWinApp : public CCmdTarget {
 public:
  // appName null: the program file's name without its extension, taken when
  // the program starts.
  explicit CWinApp(LPCWSTR appName = nullptr);
  ~CWinApp() override;

  // Start-up; FALSE ends the program (Run is skipped).
  virtual BOOL InitInstance() { return TRUE; }
  // The message loop: until WM_QUIT; returns its exit code.
  virtual int Run();
  // The end; returns the program's exit code (by default the WM_QUIT code).
  virtual int ExitInstance();

  // Profile settings go under HKEY_CURRENT_USER\Software\<company>\<profile name>.
  void SetRegistryKey(LPCWSTR company);

  CWnd* GetMainWnd() const { return m_pMainWnd; }

  // ID_APP_EXIT: asks the main window to close (WM_CLOSE).
  void OnAppExit();

  const afx::MessageMapBase* GetMessageMap() const override { return &messageMap; }
  static const afx::MessageMap<CWinApp> messageMap;

  CWnd* m_pMainWnd = nullptr;        // cleared when that window is destroyed
  HINSTANCE m_hInstance = nullptr;
  LPWSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = 0;
  LPCWSTR m_pszAppName = nullptr;    // settable; the framework's own text otherwise
  LPCWSTR m_pszExeName = nullptr;
  LPCWSTR m_pszRegistryKey = nullptr;
  LPCWSTR m_pszProfileName = nullptr;   // settable (point it at text that outlives the app)

 private:
  friend int AfxWinMain(HINSTANCE, HINSTANCE, LPWSTR, int);
  void TakeProgramNames(HINSTANCE instance);

  std::u16string m_appName;
  std::u16string m_exeName;
  std::u16string m_registryKey;
  std::u16string m_profileName;
  int m_exitCode = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// Where dialogs, menus, menu bars and strings are loaded from; the program's
// own instance until AfxSetResourceHandle names another module.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resources);

int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);

namespace afx {
// The module descriptor of a program built on these classes:
//   extern "C" const ModuleDescriptor* PocketPCModule() {
//     static const ModuleDescriptor descriptor = afx::ProgramDescriptor(&kResources);
//     return &descriptor;
//   }
ModuleDescriptor ProgramDescriptor(const res::Table* resources);
// Deletes the temporary CWnd/CDC/GDI/menu wrappers (done by Run when idle).
void DeleteTemporaryObjects();
}  // namespace afx
