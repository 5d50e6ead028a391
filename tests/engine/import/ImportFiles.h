#pragma once
// What the import tests share: text fixtures written into a folder of the test's own, and the
// numbers of an imported mesh.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "animation/Skeleton.h"
#include "engine/file/FileTestSupport.h"
#include "geometry/Tri.h"
#include "memory/Memc.h"
#include "mesh/ImportAnimation.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"

namespace XNTest {
// Writes text (as it stands: no mark, LF lines unless it holds others) and gives its engine name.
inline XN::Str WriteText(const TempFolder &dir, const std::string &name, const std::string &text) {
  return dir.file(name, Bytes(text.begin(), text.end()));
}

// Every triangle's corner normals point along its face (within 0.999 of the face normal).
inline void ExpectFaceNormals(const XN::MeshBase &b) {
  ASSERT_NE(b.normal, nullptr);
  for (XN::Int t = 0; t < b.triCount; t++) {
    const XN::VecI &f = b.triVertices[t];
    XN::Vec n = XN::GetNormal(b.position[f.x], b.position[f.y], b.position[f.z]);
    for (XN::Int v : {f.x, f.y, f.z}) EXPECT_GT(XN::Dot(b.normal[v], n), 0.999f) << t;
  }
}

// Triangles and quads over every part of level 0.
inline XN::Int MeshTris(const XN::Mesh &m) {
  XN::Int n = 0;
  for (const XN::MeshPart &p : m.parts) n += p.base.triCount;
  return n;
}
inline XN::Int MeshQuads(const XN::Mesh &m) {
  XN::Int n = 0;
  for (const XN::MeshPart &p : m.parts) n += p.base.quadCount;
  return n;
}

// Writes bytes as the folder's file name over what it held and cuts it to their length, and gives
// its engine name. A file that only grows keeps its disk blocks: writing with a truncation to
// nothing frees and allocates them again, and a disk mounted with "discard" makes every free wait
// for the device (a test that rewrites a file byte by byte then mostly waits).
inline XN::Str WriteOver(const TempFolder &dir, const std::string &name, const Bytes &bytes) {
  const std::string path = dir / name;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  EXPECT_GE(fd, 0) << path;
  if (fd >= 0) {
    EXPECT_EQ(pwrite(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size())) << path;
    EXPECT_EQ(ftruncate(fd, off_t(bytes.size())), 0) << path;
    close(fd);
  }
  return Name(path);
}

// A file of a skinned format written as "model." + extension into a folder of its own, or over
// the file of the folder given (runs one after the other then share it), and read by reader with
// every output, each filled beforehand so that a failure shows it emptied.
using SkinnedReader = XN::Bool (*)(const XN::Str &name, XN::Mesh *mesh, XN::Skeleton *skeleton, XN::ImportAnimation *animation,
                                   XN::Memp<XN::ImportMaterial> materials, XN::Memp<XN::Int> part_materials);
struct ImportSkinnedRun {
  std::optional<TempFolder> own;
  const TempFolder &dir;
  XN::Mesh mesh;
  XN::Skeleton skeleton;
  XN::ImportAnimation animation;
  XN::Memc<XN::ImportMaterial> materials;
  XN::Memc<XN::Int> parts;
  XN::Bool ok = false;

  ImportSkinnedRun(SkinnedReader reader, const std::string &extension, const Bytes &file) : own(std::in_place), dir(*own) {
    read(reader, dir.file("model." + extension, file));
  }
  ImportSkinnedRun(SkinnedReader reader, const std::string &extension, const Bytes &file, const TempFolder &folder) : dir(folder) {
    read(reader, WriteOver(dir, "model." + extension, file));
  }
  XN::Bool empty() const { return !mesh.partCount() && !skeleton.bones.elms() && !materials.elms() && !parts.elms() && animation.fps == 0; }
  std::vector<XN::Int> partMaterials() const {
    std::vector<XN::Int> out;
    for (XN::Int i = 0; i < parts.elms(); i++) out.push_back(parts[i]);
    return out;
  }

 private:
  void read(SkinnedReader reader, const XN::Str &name) {
    materials.New();
    parts.New() = 7;
    skeleton.bones.New();
    animation.fps = 5;
    ok = reader(name, &mesh, &skeleton, &animation, materials, parts);
  }
};
}  // namespace XNTest
