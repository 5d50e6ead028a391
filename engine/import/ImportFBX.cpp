// The bridge to the outside FBX import library: its binding, the call for the block and the
// block's reading.
#include "import/ImportFBX.h"

#include "animation/Skeleton.h"
#include "file/File.h"
#include "import/Import.h"
#include "memory/Memc.h"
#include "mesh/Mesh.h"
#include "platform/ExecutablePath.h"
#include "platform/PathSplit.h"

namespace XN {
namespace {
// Fewest bytes a record of the block can take: an animation's version, empty name, "ANIM" and
// version; a material's fixed fields and 13 empty texts; an index.
constexpr Int FBXAnimationBytes = 7, FBXMaterialBytes = 60, FBXIndexBytes = 4;

// One list of the block: its count, then the records. A count the bytes left cannot hold fails
// before the list grows; any failure leaves the list empty.
template <typename T, typename Read> Bool FBXReadList(File &f, Memp<T> list, Int least_bytes, Read read) {
  // The list length is untrusted until it is checked against the bytes that remain after the count
  // itself.
  const UInt count = f.getVarUInt();
  // Dividing the bytes left avoids a product that could overflow: with 20 bytes left and 7 per
  // animation, 20 / 7 = 2, so a count of 3 fails here.
  if (!f.ok() || count > UInt(f.left() / least_bytes)) {
    list.clear();
    return false;
  }
  list.setNum(Int(count));
  for (Int i = 0; i < Int(count); i++)
    if (!read(*list[i])) {
      list.clear();
      return false;
    }
  return true;
}
}  // namespace

// Each section starts where the one before it ended, so the order is fixed and the first failure
// has to stop the reading.
Bool LoadFBXData(File &f, Mesh &mesh, Skeleton &skeleton, Memp<ImportAnimation> animations, Memp<ImportMaterial> materials,
                 Memp<Int> part_materials) {
  if (f.getVarUInt() != 0 || !f.ok()) return false;
  if (!mesh.load(f, nullptr) || !skeleton.load(f)) return false;
  if (!FBXReadList(f, animations, FBXAnimationBytes, [&](ImportAnimation &a) { return a.load(f); })) return false;
  if (!FBXReadList(f, materials, FBXMaterialBytes, [&](ImportMaterial &m) { return m.load(f); })) return false;
  if (!FBXReadList(f, part_materials, FBXIndexBytes, [&](Int &i) { return f.get(i); })) return false;
  return f.ok();
}

void FBXLibrary::path(const Str &path) {
  // The same lock guards bind, so a path cannot change while a library is being loaded from it.
  SyncLocker locker(lock_);
  if (!tried_) path_ = path;
}

void FBXLibrary::bind() {
  if (tried_) return;
  // Set before the load, so that each early return below also counts as the one attempt.
  tried_ = true;
  bind_attempts_++;
  if (!dll_.load(path_)) return;
  const auto version = reinterpret_cast<VerFunc>(dll_.getFunc("ImportFBXVer"));
  if (!version || version() != 0) return;
  const auto release = reinterpret_cast<FreeFunc>(dll_.getFunc("ImportFBXFree"));
  if (!release) return;
  const auto data = reinterpret_cast<DataFunc>(dll_.getFunc("ImportFBXData"));
  if (!data) return;
  // Stored only once all three exports have passed, so a non-null data_ implies a non-null free_;
  // import relies on this when it releases the block.
  free_ = release;
  data_ = data;
}

Bool FBXLibrary::import(const Str &name, Mesh *mesh, Skeleton *skeleton, Memp<ImportAnimation> animations, Memp<ImportMaterial> materials,
                        Memp<Int> part_materials) {
  ImportClear(mesh, skeleton, animations, materials, part_materials);
  DataFunc data;
  FreeFunc release;
  {
    // The lock covers only the binding and the copying of the pointers. The library call runs
    // outside it, so imports on several threads can be inside the library at once.
    SyncLocker locker(lock_);
    bind();
    data = data_;
    release = free_;
  }
  if (!data) return false;

  const Bool want_animations = ImportWanted(animations), want_materials = ImportWanted(materials), want_parts = ImportWanted(part_materials);
  // A caller wanting only the mesh and the materials sends 1 | 8 = 9.
  const UInt flags = (mesh ? 1u : 0u) | (skeleton ? 2u : 0u) | (want_animations ? 4u : 0u) | (want_materials ? 8u : 0u) | (want_parts ? 16u : 0u);
  Int size = 0;
  const Ptr block = data(static_cast<CChar *>(name), &size, flags);
  if (!block) return false;

  // Sections that are not wanted must still be read to reach those after them, so they go into
  // these locals.
  Mesh own_mesh;
  Skeleton own_skeleton;
  Memc<ImportAnimation> own_animations;
  Memc<ImportMaterial> own_materials;
  Memc<Int> own_parts;
  Bool read = false;
  // An empty block skips the reading but still reaches the release below.
  if (size > 0) {
    File f(block, size);
    read = LoadFBXData(f, mesh ? *mesh : own_mesh, skeleton ? *skeleton : own_skeleton,
                       want_animations ? animations : Memp<ImportAnimation>(own_animations), want_materials ? materials : Memp<ImportMaterial>(own_materials),
                       want_parts ? part_materials : Memp<Int>(own_parts));
  }
  // The File over the block has gone out of scope by now, so nothing reads the memory once it is
  // freed.
  release(block);
  return read;
}

FBXLibrary &FBXImport() {
  // Built at the first call, with the path worked out once; an executable path without a folder
  // gives the relative "Bin/FBX.so".
  static FBXLibrary library([] {
    const Str folder = PathParent(ExecutablePath());
    return folder.length() ? folder + u"/Bin/FBX.so" : Str(u"Bin/FBX.so");
  }());
  return library;
}

Bool ImportFBX(const Str &name, Mesh *mesh, Skeleton *skeleton, Memp<ImportAnimation> animations, Memp<ImportMaterial> materials,
               Memp<Int> part_materials) {
  return FBXImport().import(name, mesh, skeleton, animations, materials, part_materials);
}

void FBXDllPath(const Str &path) { FBXImport().path(path); }
}  // namespace XN
