// The language module "ENU.dll": a resource table and nothing else.
#include "lang/language_table.h"
#include "platform/api/module.h"

extern "C" __attribute__((visibility("default"))) const ModuleDescriptor* PocketPCModule() {
  static const res::Table table = lang::BuildLanguageTable(lang::EnglishTexts());
  static const ModuleDescriptor descriptor{&table, nullptr, nullptr, {}};
  return &descriptor;
}
