#pragma once
// The fuzz run of a model importer. FuzzModelFile makes the file: with the low bit of the
// input's first byte clear, the rest of the input is the file as it stands; with it set, the
// input edits a valid seed file (SeedEdits.h), cut at the last position written when the first
// byte's bit 1 is set, so the reader meets nearly valid records and files cut anywhere. The
// file is written into a folder of the process's own. FuzzSkinnedImport runs a skinned model
// importer (B3D, MS3D, PSK) on it with every output: a failed import leaves every output empty;
// a successful one gives part materials and face indexes in range (ImportedMesh.h), a skeleton
// ordered parents first, bone bytes that name its bones and animation tracks with finite,
// ascending key times.
#include <cmath>
#include <filesystem>

#include "ImportedMesh.h"
#include "ProcessFolder.h"
#include "Require.h"
#include "SeedEdits.h"
#include "animation/Skeleton.h"
#include "mesh/ImportAnimation.h"
#include "string/Str8.h"
#include "support/Bytes.h"

using SkinnedImportReader = XN::Bool (*)(const XN::Str &name, XN::Mesh *mesh, XN::Skeleton *skeleton, XN::ImportAnimation *animation,
                                         XN::Memp<XN::ImportMaterial> materials, XN::Memp<XN::Int> part_materials);

inline void RequireAscendingTimes(const XN::AnimKeys &keys) {
  for (XN::Int i = 0; i < keys.orns.elms(); i++) Require(std::isfinite(keys.orns[i].time) && (!i || keys.orns[i - 1].time <= keys.orns[i].time));
  for (XN::Int i = 0; i < keys.poss.elms(); i++) Require(std::isfinite(keys.poss[i].time) && (!i || keys.poss[i - 1].time <= keys.poss[i].time));
}

inline std::filesystem::path FuzzModelFile(const uint8_t *data, size_t size, const XNTest::Bytes &seed, const FuzzProcessFolder &folder,
                                           const char *file_name) {
  XNTest::Bytes file;
  if (size && (data[0] & 1)) {
    file = seed;
    size_t last = EditSeed(file, data, size);
    if (data[0] & 2) file.resize(last);
  } else if (size) {
    file.assign(data + 1, data + size);
  }
  return folder.write(file_name, file.data(), file.size());
}

inline void FuzzSkinnedImport(const uint8_t *data, size_t size, const XNTest::Bytes &seed, const FuzzProcessFolder &folder, const char *file_name,
                              SkinnedImportReader reader) {
  using namespace XN;
  std::filesystem::path path = FuzzModelFile(data, size, seed, folder, file_name);
  Mesh mesh;
  Skeleton skeleton;
  ImportAnimation animation;
  Memc<ImportMaterial> materials;
  Memc<Int> parts;
  if (!reader(Str(Str8(path.c_str())), &mesh, &skeleton, &animation, materials, parts)) {
    Require(!mesh.partCount() && !skeleton.bones.elms() && !materials.elms() && !parts.elms() && !animation.animation.bones.elms());
    return;
  }
  RequireImportedMesh(mesh, materials, parts);
  Require(skeleton.bonesOrdered());
  for (const MeshPart &part : mesh.parts)
    for (Int v = 0; part.base.bones && v < part.base.vertexCount; v++) {
      const VecB4 &b = part.base.bones[v];
      for (Byte bone : {b.x, b.y, b.z, b.w}) Require(bone <= skeleton.bones.elms());
    }
  for (const AnimBone &bone : animation.animation.bones) RequireAscendingTimes(bone.keys);
}
