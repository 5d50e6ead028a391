#include "platform/CallStack.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <cstring>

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
Str FrameText(CPtr address) {
  Dl_info info;
  Str text;
  if (!dladdr(address, &info)) {
    text += "0x";
    text += TextHex(ULong(uintptr_t(address)));
    return text;
  }
  if (info.dli_sname) {
    if (CallStackStartRoutine(info.dli_sname)) return Str();
    int status;
    char *demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    text = FromUTF8(demangled ? demangled : info.dli_sname);
    std::free(demangled);
    return text;
  }
  text = FromUTF8(FileName(info.dli_fname));
  text += "+0x";
  text += TextHex(ULong(uintptr_t(address) - uintptr_t(info.dli_fbase)));
  return text;
}
}  // namespace

Bool CallStackStartRoutine(CChar8 *name) {
  for (CChar8 *start : {"_start", "__libc_start_main", "__libc_start_call_main", "start_thread", "clone", "clone3"})
    if (!std::strcmp(name, start)) return true;
  return false;
}

__attribute__((noinline)) Bool GetCallStack(Str &stack) {
  stack.clear();
  void *frames[MaxFrames];
  Int count = backtrace(frames, MaxFrames);
  // Frame 0 is this function. The others are return addresses: one byte back lies in the call
  // itself, inside the calling function even when the call was its last instruction.
  for (Int i = 1; i < count; i++) {
    Str frame = FrameText(static_cast<Byte *>(frames[i]) - 1);
    if (!frame.length()) continue;
    stack.line();
    stack += frame;
  }
  return count > 1;
}
}  // namespace XN
