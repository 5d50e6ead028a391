/*
 * Turns a stack into reports in stages: the raw code addresses are gathered first, then each is
 * resolved through dladdr and, when wanted, to a source line, and the filled entry goes to a
 * virtual report method. The default reports format text and send it through output to the
 * debugger; StackWalkerEx replaces the entry report to collect names instead. The first walk that
 * gets frames also reports the module list, which modulesLoaded keeps from being repeated.
 * GetCallStackFast drives one kept walker and sets its count and out before each walk, since the
 * override depends on both.
 */
#include "platform/StackWalker.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "memory/Memc.h"
#include "platform/CallStack.h"
#include "platform/Debugger.h"
#include "platform/OSInfo.h"
#include "platform/SourceLines.h"
#include "platform/ThreadFrames.h"
#include "string/Str.h"
#include "string/Str8.h"
#include "string/Utf8.h"

namespace XN {
namespace StackWalker {
namespace {
constexpr CChar8 *SymTypeTexts[] = {"-nosymbols-", "COFF", "CV", "PDB", "-exported-", "-deferred-", "SYM", "DIA", "Virtual"};
constexpr Int SymNone = 0, SymExported = 4;
// Frames read at most in one walk: past the recursion guard with room to spare.
constexpr Int FramesLimit = 1 << 16;

// Cuts the text to 511 characters and terminates it; null becomes the empty text, which
// reportEntry takes as a missing name.
void CopyText(Char8 (&dest)[512], CChar8 *text) {
  std::snprintf(dest, sizeof(dest), "%s", text ? text : "");
}

// Sends printf-formatted text of at most 511 characters to the walker's output.
template <typename... Args> void Report(StackWalker &walker, void (StackWalker::*out)(CChar8 *), CChar8 *format, Args... args) {
  Char8 text[512];
  std::snprintf(text, sizeof(text), format, args...);
  (walker.*out)(text);
}
}  // namespace

CChar8 *SymTypeText(Int type) { return type >= 0 && type < Elms(SymTypeTexts) ? SymTypeTexts[type] : nullptr; }

StackWalker::StackWalker(Int options, CChar8 *sym_path) : processId(UInt(getpid())), options(options) {
  if (sym_path) {
    sym_path_ = strdup(sym_path);
    this->options |= SymBuildPath;
  }
}

StackWalker::~StackWalker() { std::free(sym_path_); }

void StackWalker::loadModules() {
  Str8 user = UTF8(OSUserName());
  reportSymInit(sym_path_ ? sym_path_ : "", 0, user.length() ? static_cast<CChar8 *>(user) : "");
  dl_iterate_phdr(
      [](dl_phdr_info *info, size_t, void *walker) -> int {
        // The module's size is the highest end of its loadable segments, measured from the load
        // address: segments at 0 with 0x1000 bytes and at 0x2000 with 0x500 give 0x2500.
        ULong size = 0;
        for (Int i = 0; i < info->dlpi_phnum; i++)
          if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr + info->dlpi_phdr[i].p_memsz > size)
            size = info->dlpi_phdr[i].p_vaddr + info->dlpi_phdr[i].p_memsz;
        CChar8 *image = info->dlpi_name && info->dlpi_name[0] ? info->dlpi_name : "(main program)";
        CChar8 *slash = std::strrchr(image, '/');
        static_cast<StackWalker *>(walker)->reportModule(image, slash ? slash + 1 : image, ULong(info->dlpi_addr), UInt(size), 0,
                                                         SymTypeTexts[SymExported], image, 0);
        return 0;
      },
      this);
  modulesLoaded = true;
}

Bool StackWalker::walk(pthread_t thread) {
  Memc<void *> frames;
  Int count = 0;
  if (pthread_equal(thread, pthread_self())) {
    // A full buffer may mean a cut stack, so the stack is read again with four times the room:
    // 256, 1024, 4096, 16384 and at last 65536, where the count is accepted even when full.
    for (Int room = 256;; room *= 4) {
      frames.setNum(room);
      count = backtrace(frames.data(), room);
      if (count < room || room >= FramesLimit) break;
    }
  } else {
    if (!OtherThreadFrames(thread, frames)) return false;
    count = frames.elms();
  }
  if (count <= 0) return false;
  // The frames are read before this, so a failed walk reports nothing and leaves the module list
  // to a later one.
  if (!modulesLoaded) loadModules();
  std::unique_ptr<SourceLines> lines;
  // Made anew for each walk, as a session knows just the modules that were loaded when it was
  // made.
  if (!namesOnly && (options & RetrieveLine)) lines = std::make_unique<SourceLines>();
  CallstackEntry entry;
  Int repeats = 0;
  for (Int i = 0; i < count; i++) {
    if (i && frames[i] == frames[i - 1]) {
      // With maxRecursion 1000 the 1001st repeat ends the walk, after 1001 equal frames were
      // reported; 0 or less switches the guard off.
      if (maxRecursion >= 1 && ++repeats > maxRecursion) {
        reportError("StackWalk64-Endless-Callstack!", 0, ULong(uintptr_t(frames[i])));
        break;
      }
    } else {
      repeats = 0;
    }
    entry = CallstackEntry();
    entry.offset = ULong(uintptr_t(frames[i]));
    // Frame 0 is where the thread is; the others are return addresses, and one byte back lies
    // in the call, inside the calling function.
    CPtr code = static_cast<Byte *>(frames[i]) - (i ? 1 : 0);
    Dl_info info;
    // dladdr fails for code in no loaded module. It can also find the module but no symbol, so the
    // module fields are filled even for a nameless frame.
    if (dladdr(code, &info)) {
      if (info.dli_sname) {
        CopyText(entry.name, Demangled(info.dli_sname).c_str());
        // Measured from the return address, not from code: with the symbol at 0x1000 and a return
        // address of 0x1005, the look-up uses 0x1004 but the offset is 5.
        entry.offsetFromSmybol = entry.offset - ULong(uintptr_t(info.dli_saddr));
      } else {
        reportError("SymGetSymFromAddr64", 0, entry.offset);
      }
      if (!namesOnly) {
        CopyText(entry.undName, entry.name);
        CopyText(entry.undFullName, entry.name);
        CChar8 *slash = info.dli_fname ? std::strrchr(info.dli_fname, '/') : nullptr;
        CopyText(entry.moduleName, slash ? slash + 1 : info.dli_fname);
        CopyText(entry.loadedImageName, info.dli_fname);
        entry.baseOfImage = ULong(uintptr_t(info.dli_fbase));
      }
    } else {
      reportError("SymGetModuleInfo64", 0, entry.offset);
    }
    if (lines) {
      SourceLines::Place place;
      if (lines->find(code, place)) {
        CopyText(entry.lineFileName, place.file);
        entry.lineNumber = UInt(place.line);
      } else {
        reportError("SymGetLineFromAddr64", 0, entry.offset);
      }
    }
    entry.symType = entry.name[0] ? SymExported : SymNone;
    entry.symTypeString = SymTypeText(entry.symType);
    reportEntry(i ? nextEntry : firstEntry, entry);
  }
  // entry still holds the last frame reported, also after the recursion guard broke off; the
  // default reportEntry prints nothing for lastEntry.
  reportEntry(lastEntry, entry);
  return true;
}

void StackWalker::reportSymInit(CChar8 *search_path, UInt sym_options, CChar8 *user_name) {
  Report(*this, &StackWalker::output, "SymInit: Symbol-SearchPath: '%s', symOptions: %u, UserName: '%s'\n", search_path, sym_options,
         user_name);
  VecI4 ver = OSVerNumber();
  Report(*this, &StackWalker::output, "OS-Version: %d.%d.%d (%s) 0x%x-0x%x\n", ver.x, ver.y, ver.z, "", 0, 0);
}

void StackWalker::reportModule(CChar8 *image, CChar8 *module, ULong base, UInt size, UInt result, CChar8 *sym_type,
                               CChar8 *pdb_name, ULong file_version) {
  CChar8 *type = sym_type ? sym_type : "-unknown-";
  if (!file_version) {
    Report(*this, &StackWalker::output, "%s:%s (%p), size: %u (result: %u), SymType: '%s', PDB: '%s'\n", image, module,
           reinterpret_cast<void *>(base), size, result, type, pdb_name);
    return;
  }
  // The version packs four 16-bit parts, highest first: 0x0001000200030004 prints as 1.2.3.4.
  Report(*this, &StackWalker::output, "%s:%s (%p), size: %u (result: %u), SymType: '%s', PDB: '%s', fileVersion: %u.%u.%u.%u\n",
         image, module, reinterpret_cast<void *>(base), size, result, type, pdb_name, UInt(file_version >> 48),
         UInt((file_version >> 32) & 0xFFFF), UInt((file_version >> 16) & 0xFFFF), UInt(file_version & 0xFFFF));
}

void StackWalker::reportEntry(CallstackEntryType type, CallstackEntry &entry) {
  if (type == lastEntry || !entry.offset) return;
  CChar8 *name = entry.undFullName[0] ? entry.undFullName : entry.undName[0] ? entry.undName : entry.name[0] ? entry.name : "(function-name not available)";
  if (entry.lineFileName[0]) {
    Report(*this, &StackWalker::output, "%s (%u): %s\n", entry.lineFileName, entry.lineNumber, name);
    return;
  }
  Report(*this, &StackWalker::output, "%p (%s): %s: %s\n", reinterpret_cast<void *>(entry.offset),
         entry.moduleName[0] ? entry.moduleName : "(module-name not available)", "(filename not available)", name);
}

void StackWalker::reportError(CChar8 *function, UInt error, ULong address) {
  Report(*this, &StackWalker::output, "ERROR: %s, GetLastError: %u (Address: %p)\n", function, error, reinterpret_cast<void *>(address));
}

void StackWalker::output(CChar8 *text) { DebugOutput(FromUTF8(text)); }

StackWalkerEx::StackWalkerEx() : StackWalker(OptionsAll, nullptr) {}

void StackWalkerEx::reportEntry(CallstackEntryType, CallstackEntry &entry) {
  // The count goes up before the other tests, so nameless frames use up the two skipped places
  // too; it must be reset before each walk.
  if (++count <= 2 || !out || !entry.name[0] || CallStackStartRoutine(entry.name)) return;
  out->line();
  *out += FromUTF8(entry.name);
}
}  // namespace StackWalker

std::unique_ptr<StackWalker::StackWalkerEx> NewStackWalker() { return std::make_unique<StackWalker::StackWalkerEx>(); }

// The report skips two frames, meant for walk and this function; noinline keeps this function a
// frame of its own, so that no real caller is skipped in its place.
__attribute__((noinline)) Bool GetCallStackFast(Str &out) {
  static std::unique_ptr<StackWalker::StackWalkerEx> holder = NewStackWalker();
  StackWalker::StackWalkerEx &walker = *holder;
  walker.namesOnly = true;
  out.clear();
  walker.count = 0;
  walker.out = &out;
  Bool walked = walker.walk();
  // The walker outlives this call, so it must not keep pointing at the caller's text.
  walker.out = nullptr;
  return walked;
}
}  // namespace XN
