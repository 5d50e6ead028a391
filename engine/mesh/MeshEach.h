#pragma once
// The order in which the level and mesh forms of the part operations run: every part of a level
// from the last to the first, every level of a mesh from the last to level 0. The function gets
// the part (or its base, or the level); the forms return what they ran over.
#include "mesh/Mesh.h"

namespace XN {
template <typename F> MeshLod &ForPartsLastFirst(MeshLod &lod, F f) {
  for (Int i = lod.partCount() - 1; i >= 0; i--) f(lod.parts[size_t(i)]);
  return lod;
}
// Only the parts that have geometry: a part holding only buffers is not touched.
template <typename F> MeshLod &ForBasesLastFirst(MeshLod &lod, F f) {
  return ForPartsLastFirst(lod, [&](MeshPart &p) {
    if (p.hasBase()) f(p.base);
  });
}
template <typename F> Mesh &ForLodsLastFirst(Mesh &mesh, F f) {
  for (Int i = mesh.lodCount() - 1; i >= 0; i--) f(mesh.lod(i));
  return mesh;
}
}  // namespace XN
