#pragma once
// FBX models through an outside FBX import library, loaded at run time. The engine does not read
// FBX itself: the library reads the file and answers one block of bytes in the engine's own
// forms, which is read here like a file. The library lives at "Bin/FBX.so" beside the
// executable (FBXDllPath replaces the path before the first FBX import of the process); the
// project's own one is built from tools/fbx/. Without it every FBX import is false.
//
// The library's three C exports:
//   Int ImportFBXVer()                                      0 when it serves this engine
//   Ptr ImportFBXData(const char16_t *name, Int *size, UInt flags)   the block, null on failure
//   void ImportFBXFree(Ptr block)
// flags: 1 mesh, 2 skeleton, 4 animations, 8 materials, 16 part-material indexes (the outputs
// the caller keeps; the block holds every section anyway).
//
// The block: var-uint version 0; the mesh ("MESH" form, no base path); the skeleton ("SKEL"
// form); var-uint count and that many ImportAnimation records; var-uint count and that many
// ImportMaterial records; var-uint count and that many 4-byte part-material indexes.
#include "memory/Memp.h"
#include "file/DLL.h"
#include "mesh/ImportAnimation.h"
#include "mesh/ImportMaterial.h"
#include "thread/SyncLock.h"

namespace XN {
class File;
struct Mesh;
struct Skeleton;

// One FBX import library and its binding: the process's own serves ImportFBX (FBXImport);
// tests make others over their own libraries.
class FBXLibrary {
 public:
  explicit FBXLibrary(const Str &path) : path_(path) {}

  // The library's file; used only while no import has tried to bind it.
  void path(const Str &path);
  // The outputs as for Import (import/Import.h), each given one emptied first. Binds the
  // library at the first call (once, under the lock, also when threads import at once; a
  // library that is missing, lacks an export or answers a version other than 0 is never tried
  // again), asks it for the block and reads it with LoadFBXData, outputs not wanted into local
  // substitutes; the block is freed by the library every time. False without a library, when it
  // answers no block or a size below 1, or when the block does not read whole.
  Bool import(const Str &name, Mesh *mesh, Skeleton *skeleton, Memp<ImportAnimation> animations, Memp<ImportMaterial> materials,
              Memp<Int> part_materials);
  // How often binding was tried (0 before the first import, then 1).
  Int bindAttempts() const { return bind_attempts_; }

 private:
  using VerFunc = Int (*)();
  using DataFunc = Ptr (*)(const char16_t *name, Int *size, UInt flags);
  using FreeFunc = void (*)(Ptr block);

  // The first call loads the library and binds its exports; the caller holds lock_.
  void bind();

  SyncLock lock_;
  Str path_;
  DLL dll_;
  Bool tried_ = false;
  Int bind_attempts_ = 0;
  FreeFunc free_ = nullptr;
  DataFunc data_ = nullptr;  // set exactly when FBX import is available
};

// The process's library: "Bin/FBX.so" in the executable's folder.
FBXLibrary &FBXImport();

Bool ImportFBX(const Str &name, Mesh *mesh, Skeleton *skeleton, Memp<ImportAnimation> animations, Memp<ImportMaterial> materials,
               Memp<Int> part_materials);
// Replaces the process's library path; it counts only before the first FBX import.
void FBXDllPath(const Str &path);

// Reads one block into the outputs: true only when every section was read and the file reports
// no error. A list's count beyond what the bytes left can hold fails before anything is made; a
// list whose count or record fails is emptied; sections before the failing one keep what they
// read.
Bool LoadFBXData(File &f, Mesh &mesh, Skeleton &skeleton, Memp<ImportAnimation> animations, Memp<ImportMaterial> materials,
                 Memp<Int> part_materials);
}  // namespace XN
