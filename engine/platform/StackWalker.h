#pragma once
// Call-stack walker objects: a walker reads a thread's stack, looks up each frame's function and
// module (glibc's backtrace and dladdr, linked in: nothing is loaded from a path that the
// environment or the working folder decides) and its source line (SourceLines.h), and hands
// every frame to a virtual report; the default reports write a trace to the debugger output
// (Debugger.h). StackWalkerEx collects the calling functions' names into a text, as the
// fatal-error report prints them.
//
// Frames carry what Linux gives: the code address, the (demangled) symbol name and its offset,
// the module's file and load address, and the source file and line where the module's file has
// debug information; symbol type "-exported-" for named frames and "-nosymbols-" for the others.
// Only exported functions have names. A walker lists the process's modules (dl_iterate_phdr) on
// its first walk. One walk at a time per walker. Another thread is walked in that thread, through
// a signal (ThreadFrames.h).
#include <pthread.h>

#include <memory>

#include "base/Types.h"

namespace XN {
class Str;

namespace StackWalker {
enum CallstackEntryType { firstEntry, nextEntry, lastEntry };

struct CallstackEntry {
  ULong offset = 0;  // the frame's code address
  Char8 name[512] = {};
  Char8 undName[512] = {};
  Char8 undFullName[512] = {};
  ULong offsetFromSmybol = 0;
  UInt offsetFromLine = 0;
  UInt lineNumber = 0;
  Char8 lineFileName[512] = {};
  Int symType = 0;
  CChar8 *symTypeString = nullptr;
  Char8 moduleName[512] = {};
  ULong baseOfImage = 0;
  Char8 loadedImageName[512] = {};
};

// The texts of symbol types 0..8; null (frames) or "-unknown-" (modules) for others.
CChar8 *SymTypeText(Int type);

class StackWalker {
 public:
  enum Options : Int {
    RetrieveSymbol = 1,
    RetrieveLine = 2,
    RetrieveModuleInfo = 4,
    RetrieveFileVersion = 8,
    SymBuildPath = 0x10,
    SymUseSymSrv = 0x20,
    OptionsAll = 63,
  };
  // An extra search path is kept (and sets SymBuildPath); nothing here searches it.
  explicit StackWalker(Int options = OptionsAll, CChar8 *sym_path = nullptr);
  virtual ~StackWalker();
  StackWalker(const StackWalker &) = delete;
  StackWalker &operator=(const StackWalker &) = delete;

  // Walks the thread: reports every frame, innermost first (for the calling thread the walk
  // itself, for another the instruction it was interrupted at), then the last one again as
  // lastEntry. Unless namesOnly, with RetrieveLine in options, frames get their source lines; a
  // frame without one reports the "SymGetLineFromAddr64" error. A frame that returns to itself
  // more than maxRecursion times in a row (when that is 1 or more) ends the walk with the
  // "StackWalk64-Endless-Callstack!" error. False when no frame is read (another thread that
  // has ended, blocks the signal or does not answer).
  Bool walk(pthread_t thread = pthread_self());

  Bool namesOnly = false;
  UInt processId = 0;
  Bool modulesLoaded = false;
  Int options = OptionsAll;
  Int maxRecursion = 1000;

 protected:
  virtual void reportSymInit(CChar8 *search_path, UInt sym_options, CChar8 *user_name);
  virtual void reportModule(CChar8 *image, CChar8 *module, ULong base, UInt size, UInt result, CChar8 *sym_type,
                            CChar8 *pdb_name, ULong file_version);
  virtual void reportEntry(CallstackEntryType type, CallstackEntry &entry);
  virtual void reportError(CChar8 *function, UInt error, ULong address);
  // Sends the text to the debugger output.
  virtual void output(CChar8 *text);

 private:
  void loadModules();

  Char8 *sym_path_ = nullptr;  // owned
};

// The engine's walker: the names of the calling functions into out, innermost first, one per
// line; the first two frames (the walk and its caller) and the process's and threads' start
// routines are left out.
class StackWalkerEx : public StackWalker {
 public:
  StackWalkerEx();
  Int count = 0;
  Str *out = nullptr;

 protected:
  void reportEntry(CallstackEntryType type, CallstackEntry &entry) override;
};
}  // namespace StackWalker

// A new StackWalkerEx, owned by the holder.
std::unique_ptr<StackWalker::StackWalkerEx> NewStackWalker();

// The calling thread's functions through one process-wide StackWalkerEx (names only), made by
// NewStackWalker on first use and kept, so the module list is read once. Not for two threads at once. Clears out;
// false when no frame was read.
Bool GetCallStackFast(Str &out);
}  // namespace XN
