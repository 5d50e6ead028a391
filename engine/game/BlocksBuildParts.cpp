// The last step of Blocks::build: the part builders' quads into the mesh's parts, whole or over
// a rebuilt region (game/BlocksBuild.h).
#include "game/BlocksBuild.h"

#include "math/Rounding.h"
#include "mesh/Mesh.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
constexpr UInt BlocksWeldFlag = VERTEX_POSITION | VERTEX_NORMAL | VERTEX_UV0 | VERTEX_COLOR;

// Whether the face with corners a, b, c whose first corner has normal n lies on a block of
// region: its centre moved half a block back against the normal, rounded down.
Bool BlocksFaceIn(const MeshBase &m, Int a, Int b, Int c, const BoxI &region) {
  Vec p = (m.position[a] + m.position[b] + m.position[c]) / 3.0f;
  if (m.normal) p -= m.normal[a] * 0.5f;
  Int x = Floor(p.x), y = Floor(p.y), z = Floor(p.z);
  return x >= region.min.x && x <= region.max.x && y >= region.min.y && y <= region.max.y && z >= region.min.z && z <= region.max.z;
}

// Removes the part's faces on blocks of region; true when any went.
Bool BlocksRemoveRegion(MeshBase &m, const BoxI &region) {
  if (!m.position) return false;
  Memc<Int> faces;
  for (Int i = 0; i < m.triCount; i++) {
    const VecI &t = m.triVertices[i];
    if (BlocksFaceIn(m, t.x, t.y, t.z, region)) faces.add(i);
  }
  for (Int i = 0; i < m.quadCount; i++) {
    const VecI4 &q = m.quadVertices[i];
    if (BlocksFaceIn(m, q.x, q.y, q.z, region)) faces.add(i | Int(0x80000000u));
  }
  if (!faces.elms()) return false;
  m.removeFaces(faces, true);
  return true;
}
}  // namespace

void BlocksPartBuilder::toMesh(MeshBase &mesh) const {
  mesh.create(vertices.elms(), 0, 0, quads.elms(), VERTEX_UV0 | VERTEX_COLOR);
  for (Int i = 0; i < vertices.elms(); i++) {
    const BlocksVertex &v = vertices[i];
    mesh.position[i] = v.pos;
    mesh.uv0[i] = v.uv;
    mesh.color[i] = v.color;
  }
  for (Int i = 0; i < quads.elms(); i++) mesh.quadVertices[i] = quads[i];
}

void BlocksSetParts(Mesh &mesh, const Memc<MaterialPtr> &palette, const Memc<BlocksPartBuilder> &builders, const BoxI *region,
                    Bool optimize, Flt optimize_distance) {
  Int parts = builders.elms();
  if (region && mesh.partCount() > parts) parts = mesh.partCount();
  while (mesh.partCount() > parts) mesh.remove(mesh.partCount() - 1, false);
  while (mesh.partCount() < parts) mesh.MeshLod::New();
  MeshBase fresh;
  for (Int i = builders.elms() - 1; i >= 0; i--) {
    if (i + 1 >= palette.elms()) continue;
    const BlocksPartBuilder &builder = builders[i];
    MeshPart &part = mesh.parts[size_t(i)];
    builder.toMesh(fresh);
    if (region) {
      Bool removed = BlocksRemoveRegion(part.base, *region);
      if (!removed && !builder.quads.elms()) continue;
      if (part.hasBase())
        part.base.add(fresh, 0xFFFFFFFF);
      else
        part.base.create(fresh, 0xFFFFFFFF);
    } else {
      part.base.create(fresh, 0xFFFFFFFF);
    }
    part.setMaterial(palette[i + 1]);
    part.base.setNormals().weldVtx(BlocksWeldFlag, 0.01f, 0.999f, false);
    if (optimize) {
      // The buffers come from the merged copy, swapped in only while they are made.
      MeshBase merged(part.base, 0xFFFFFFFF);
      merged.mergeCoplanarFaces(0.999f, -1, false, optimize_distance);
      Swap(part.base, merged);
      part.setRender();
      Swap(part.base, merged);
    } else {
      part.setRender();
    }
  }
  mesh.setBox();
}
}  // namespace XN
