#include "platform/SourceLines.h"

#include <dwarf.h>
#include <elfutils/libdwfl.h>
#include <unistd.h>

#include <filesystem>

namespace XN {
namespace {
// Only a module's own file is read: no separate debug file is looked for, so a walk never
// reaches a path or a server that the environment names.
int OwnFileOnly(Dwfl_Module *, void **, const char *, Dwarf_Addr, const char *, const char *, GElf_Word, char **) { return -1; }

const Dwfl_Callbacks Callbacks = {dwfl_linux_proc_find_elf, OwnFileOnly, nullptr, nullptr};
}  // namespace

SourceLines::SourceLines() {
  dwfl_ = dwfl_begin(&Callbacks);
  if (!dwfl_) return;
  if (dwfl_linux_proc_report(dwfl_, getpid()) || dwfl_report_end(dwfl_, nullptr, nullptr)) {
    dwfl_end(dwfl_);
    dwfl_ = nullptr;
  }
}

SourceLines::~SourceLines() {
  if (dwfl_) dwfl_end(dwfl_);
}

Bool SourceLines::find(CPtr address, Place &place) {
  place = Place();
  if (!dwfl_) return false;
  Dwarf_Addr at = Dwarf_Addr(uintptr_t(address));
  Dwfl_Module *module = dwfl_addrmodule(dwfl_, at);
  Dwfl_Line *line = module ? dwfl_module_getsrc(module, at) : nullptr;
  int number = 0;
  CChar8 *file = line ? dwfl_lineinfo(line, nullptr, &number, nullptr, nullptr, nullptr) : nullptr;
  if (!file) return false;
  // A file compiled by a relative path is named relative to its unit's compile folder.
  std::filesystem::path path(file);
  Dwarf_Addr bias;
  Dwarf_Attribute folder;
  if (path.is_relative())
    if (Dwarf_Die *unit = dwfl_module_addrdie(module, at, &bias))
      if (CChar8 *compiled_in = dwarf_formstring(dwarf_attr(unit, DW_AT_comp_dir, &folder))) path = compiled_in / path;
  file_ = path.lexically_normal().string();
  place.file = file_.c_str();
  place.line = number;
  place.function = dwfl_module_addrname(module, at);
  return true;
}
}  // namespace XN
