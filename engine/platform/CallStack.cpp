#include "platform/CallStack.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <cstring>

#include "platform/SourceLines.h"
#include "string/NumberText.h"
#include "string/Str.h"
#include "string/Utf8.h"

namespace XN {
namespace {
constexpr Int MaxFrames = 256;

CChar8 *FileName(CChar8 *path) {
  CChar8 *slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// The text of the function holding the code address; empty for a start routine.
Str FrameText(CPtr address, SourceLines &lines) {
  Dl_info info;
  SourceLines::Place place;
  Bool placed = lines.find(address, place);
  CChar8 *symbol = nullptr;
  Bool known = dladdr(address, &info);
  if (known) symbol = info.dli_sname;
  if (!symbol && placed) symbol = place.function;
  Str text;
  if (symbol) {
    if (CallStackStartRoutine(symbol)) return Str();
    text = FromUTF8(Demangled(symbol).c_str());
  } else if (known) {
    text = FromUTF8(FileName(info.dli_fname));
    text += "+0x";
    text += TextHex(ULong(uintptr_t(address) - uintptr_t(info.dli_fbase)));
  } else {
    text += "0x";
    text += TextHex(ULong(uintptr_t(address)));
  }
  if (placed) {
    text += " at ";
    text += FromUTF8(place.file);
    text += ':';
    text += place.line;
  }
  return text;
}
}  // namespace

Bool CallStackStartRoutine(CChar8 *name) {
  for (CChar8 *start : {"_start", "__libc_start_main", "__libc_start_call_main", "start_thread", "clone", "clone3"})
    if (!std::strcmp(name, start)) return true;
  return false;
}

std::string Demangled(CChar8 *symbol) {
  int status;
  char *demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
  std::string name = demangled ? demangled : symbol;
  std::free(demangled);
  return name;
}

__attribute__((noinline)) Bool GetCallStack(Str &stack) {
  stack.clear();
  void *frames[MaxFrames];
  Int count = backtrace(frames, MaxFrames);
  // The stack proper starts where this function returns to: before it come this function and,
  // in an instrumented build, the instrumentation's own backtrace frame.
  Int first = count > 1 ? 1 : count;
  for (Int i = 0; i < count; i++)
    if (frames[i] == __builtin_return_address(0)) {
      first = i;
      break;
    }
  SourceLines lines;
  // Return addresses: one byte back lies in the call itself, inside the calling function even
  // when the call was its last instruction.
  for (Int i = first; i < count; i++) {
    Str frame = FrameText(static_cast<Byte *>(frames[i]) - 1, lines);
    if (!frame.length()) continue;
    stack.line();
    stack += frame;
  }
  return first < count;
}
}  // namespace XN
