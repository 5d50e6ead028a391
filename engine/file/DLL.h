#pragma once
// DLL: the engine's handle to a shared library (an ELF shared object), loaded by the system from
// a file, or from a block of memory so that a library can travel inside another file. A DLL is
// empty or holds one library. It owns what it loaded: load and loadMem release the previous
// library first, and the destructor releases it.
//
// Failures return false or null and leave the reason in LastError (LastError.h):
// 126 the file, or a library it needs, is not found; 193 it is not a library this process can
// load; 127 a function it imports, or one asked of getFunc, is missing; 14 memory or
// descriptors ran out; 1114 the system loader failed on a valid library for another reason.
#include "base/Types.h"
#include "string/Str8.h"

namespace XN {
class Str;

class DLL {
 public:
  DLL() = default;
  DLL(const DLL &) = delete;
  DLL &operator=(const DLL &) = delete;
  ~DLL() { del(); }

  // Loads a library file with every symbol bound at once. A name with a separator ('/' or '\')
  // is a path: a spelling the disk lacks is looked up without regard to case, and the file is
  // checked as loadMem checks memory before the loader opens it. A bare name ("libm.so.6") is a
  // system library, found by the system's search. A name ending in ".dll" stands for the
  // library "lib<name>.so" in the same folder ("Bin/FBX.dll": "Bin/libFBX.so").
  Bool load(const Str &name);
  // Loads a library from size bytes of data, through an in-memory file. Every header, offset
  // and size is checked against size before anything is loaded (ElfLibrary.h): anything else,
  // Windows "MZ" images included, fails with 193. Null data or size <= 0 fail with the DLL
  // left empty.
  Bool loadMem(CPtr data, Int size);
  // Releases the reference this DLL took; afterwards it is empty.
  void del();
  // del, then true (and LastError 0) when the library has left the process, false when other
  // holders keep it loaded. Their references, other DLLs' included, are never released: code
  // holding addresses in the library stays valid.
  Bool delForce();
  // The address of a function or variable the library itself defines, by its exact
  // (case-sensitive) name; null with 127 when it has none. Null for an empty DLL.
  Ptr getFunc(CChar8 *name) const;

  Bool loaded() const { return handle_ != nullptr; }

 private:
  Bool open(CChar8 *system_name);
  Bool release();

  Ptr handle_ = nullptr;
  Str8 system_name_;    // the name the system loader knows the library by (UTF-8)
  int memory_fd_ = -1;  // the in-memory file of a library loaded from memory
};
}  // namespace XN
