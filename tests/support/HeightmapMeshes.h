#pragma once
// Terrain mesh test helpers: building with the tutorial's arguments, reading a part's vertices
// and triangles back from its buffers, and the whole mesh as comparable bytes.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "game/Heightmap.h"
#include "math/Color.h"
#include "math/Vec4.h"
#include "memory/Mems.h"
#include "mesh/Mesh.h"

namespace XNTest {
// The eight neighbours, in the order l, r, b, f, lb, lf, rb, rf (null for none).
struct TerrainSides {
  const XN::Heightmap *side[8] = {};
};

inline void BuildTerrain(const XN::Heightmap &h, XN::Mesh &mesh, XN::Int lod = 0, XN::Bool occlusion = true,
                         const TerrainSides &n = {}, XN::Bool keep_empty = false, XN::Mems<XN::Byte> *temp = nullptr) {
  const XN::Heightmap *const *s = n.side;
  h.build(mesh, lod, 6, occlusion, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], keep_empty, temp);
}

inline std::array<int, 4> Of(const XN::VecB4 &v) { return {v.x, v.y, v.z, v.w}; }

// One vertex of a part as the buffers hold it; absent components read as zeros.
struct TerrainVertex {
  XN::Vec pos;
  XN::VecB4 normal{0, 0, 0, 0}, weights{0, 0, 0, 0};
  XN::Color color{0, 0, 0, 0};
};

inline std::vector<TerrainVertex> TerrainVertices(const XN::MeshPart &part) {
  const XN::MeshRender &r = part.render;
  std::vector<TerrainVertex> out(size_t(r.vtxs()));
  const XN::Byte *v = r.vertexBuffer.lockRead();
  if (!v) return {};
  XN::Int pos = r.vtxOfs(XN::VERTEX_POSITION), nrm = r.vtxOfs(XN::VERTEX_NORMAL), w = r.vtxOfs(XN::VERTEX_MATERIAL),
          col = r.vtxOfs(XN::VERTEX_COLOR);
  for (XN::Int i = 0; i < r.vtxs(); i++, v += r.vtxSize()) {
    TerrainVertex &t = out[size_t(i)];
    std::memcpy(&t.pos, v + pos, 12);
    if (nrm >= 0) std::memcpy(&t.normal, v + nrm, 4);
    if (w >= 0) std::memcpy(&t.weights, v + w, 4);
    if (col >= 0) std::memcpy(&t.color, v + col, 4);
  }
  r.vertexBuffer.unlockRead();
  return out;
}

inline std::vector<XN::Int> TerrainIndices(const XN::MeshPart &part) {
  const XN::MeshRender &r = part.render;
  std::vector<XN::Int> out;
  const XN::Byte *ind = r.indexBuffer.lockRead();
  if (!ind) return out;
  for (XN::Int i = 0; i < r.indexBuffer.indNum; i++) {
    if (r.is16()) {
      XN::UShort s;
      std::memcpy(&s, ind + i * 2, 2);
      out.push_back(s);
    } else {
      XN::Int l;
      std::memcpy(&l, ind + i * 4, 4);
      out.push_back(l);
    }
  }
  r.indexBuffer.unlockRead();
  return out;
}

// Everything a build decides, as bytes: per level its distance and parts, per part its texture
// scale, material pointers, format, vertex bytes and indices.
inline std::vector<XN::Byte> TerrainMeshBytes(const XN::Mesh &mesh) {
  std::vector<XN::Byte> out;
  auto put = [&out](const void *p, size_t n) { out.insert(out.end(), static_cast<const XN::Byte *>(p), static_cast<const XN::Byte *>(p) + n); };
  for (XN::Int z = 0; z < mesh.lodCount(); z++) {
    const XN::MeshLod &level = mesh.lod(z);
    put(&level.dist, 4);
    for (const XN::MeshPart &part : level.parts) {
      const void *m[4] = {part.material(0).get(), part.material1.get(), part.material2.get(), part.material3.get()};
      put(m, sizeof(m));
      put(&part.vtxHeightmap, 4);
      put(&part.render.format, 4);
      const XN::Byte *v = part.render.vertexBuffer.lockRead();
      if (v) put(v, size_t(part.render.vtxs()) * size_t(part.render.vtxSize())), part.render.vertexBuffer.unlockRead();
      std::vector<XN::Int> ind = TerrainIndices(part);
      put(ind.data(), ind.size() * 4);
    }
  }
  put(&mesh.box, sizeof(mesh.box));
  return out;
}
}  // namespace XNTest
