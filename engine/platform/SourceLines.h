#pragma once
// The source file and line of code addresses in this process, read from the debug information
// (DWARF line tables) inside the loaded modules' own files, through elfutils' libdw. Separate
// debug files are not searched and nothing is fetched: a module built without debug information
// simply has no lines. One object is one look-up session over the modules loaded when it was
// made; it allocates, so it serves walks of a stack, never a signal handler. One thread at a time.
#include <string>

#include "base/Types.h"

struct Dwfl;

namespace XN {
class SourceLines {
 public:
  SourceLines();  // lists the process's modules
  ~SourceLines();
  SourceLines(const SourceLines &) = delete;
  SourceLines &operator=(const SourceLines &) = delete;

  struct Place {
    CChar8 *file = nullptr;      // the source file, its path without "." and ".." parts
    Int line = 0;
    CChar8 *function = nullptr;  // the (mangled) name in the module's symbol table, or null
  };
  // Where the code at address comes from; false when its module has no line for it. The texts
  // stay valid until the next look-up.
  Bool find(CPtr address, Place &place);

 private:
  Dwfl *dwfl_ = nullptr;
  std::string file_;
};
}  // namespace XN
