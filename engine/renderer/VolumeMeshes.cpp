/*
 * Builds and deletes the shared unit volume meshes, refilling one temporary mesh for each shape.
 */
#include "renderer/VolumeMeshes.h"

#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "graphics/VtxDecl.h"
#include "mesh/MeshBase.h"

namespace XN {
MeshRender VolumeBox, VolumeBoxInside, VolumeBall;

void VolumeMeshesCreate() {
  MeshBase mesh;
  mesh.create(Box(Vec(-1, -1, -1), Vec(1, 1, 1)), VTX_POS, -1);
  VolumeBox.create(mesh);
  // Reversing changes the mesh itself, so the outward box must be created first.
  VolumeBoxInside.create(mesh.reverse());
  mesh.create(Ball(1, Vec(0, 0, 0)), VTX_POS, 12);
  VolumeBall.create(mesh);
}

void VolumeMeshesDel() {
  VolumeBox.del();
  VolumeBoxInside.del();
  VolumeBall.del();
}
}  // namespace XN
