// The program module "Pelda.exe": its entry is the framework's, and its own
// resources are the icon, the high-resolution marker and copies of the two
// menu-bar descriptors (the ones used at run time are the language
// library's).
#include "lang/calendar_icon.h"
#include "lang/menubar_descriptors.h"
#include "lang/resource_ids.h"
#include "platform/afx/afx.h"

namespace {

constexpr UINT RCDATA_TYPE = 10;

res::Table ProgramResources() {
  res::Table table;
  table.icons = {lang::CalendarIcon(IDI_PROGRAM)};
  std::vector<BYTE> aware;
  res::PutWord(aware, 1);
  // Tells the shell not to scale the program's windows: every length is
  // computed from the screen metrics.
  table.data = {{u"CEUX", u"HI_RES_AWARE", aware},
                {RCDATA_TYPE, IDR_MAINFRAME, lang::MainMenuBarDescriptor()},
                {RCDATA_TYPE, IDR_DIALOG_MENUBAR, lang::DialogMenuBarDescriptor()}};
  return table;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const ModuleDescriptor* PocketPCModule() {
  static const res::Table table = ProgramResources();
  static const ModuleDescriptor descriptor = afx::ProgramDescriptor(&table);
  return &descriptor;
}
