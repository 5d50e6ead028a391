#pragma once
// Random Blitz3D files for tests that compare import paths: nodes nested a few deep with moved,
// turned and scaled (also mirrored) transforms, meshes with or without normals and colours, 0 to
// 3 coordinate sets of 0 to 4 values, triangle groups naming missing vertices at both ends or
// leaving vertices unused (or neither), bones whose weights name missing vertices or give a
// vertex several weights, textures on the second set, keys and animation timing. Values include
// -0, infinities, NaN and denormals. The same seed gives the same model; the variations add to
// it what an importer must leave out: a last vertex no triangle or weight names, in every mesh,
// or a triangle naming missing vertices, in every group; or that vertex named by five weights of
// every bone of a node with a mesh (the node's own), so that the mesh has a vertex with more than
// four.
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/ChunksB3D.h"

namespace XNTest {
struct RandomB3DVariation {
  bool unused_vertex = false, missing_vertex_triangle = false, crowded_unused_vertex = false;
};

class RandomB3D {
 public:
  explicit RandomB3D(unsigned seed, RandomB3DVariation variation = {}) : rng_(seed), variation_(variation) {}

  Bytes file() {
    std::vector<ChunkB3D> chunks = {TexsB3D({{"a.png", 1}, {"b_lm.png", 0x10000}, {"c.png", 0x10003}}),
                                    BrusB3D(2, {{"p", XN::Vec4(1, 1, 1, 1), 0, 0, {0, 1}}, {"q", XN::Vec4(1, 1, 1, 1), 0, 0, {2, -1}}, {"r", XN::Vec4(1, 1, 1, 1), 0, 0, {1, 2}}})};
    for (int n = below(3) + 1; n-- > 0;) chunks.push_back(node(0));
    return FileB3D(chunks);
  }

 private:
  int below(int n) { return int(rng_() % unsigned(n)); }
  XN::Flt value() {
    switch (below(24)) {
      case 0: return -0.0f;
      case 1: return std::numeric_limits<XN::Flt>::infinity();
      case 2: return -std::numeric_limits<XN::Flt>::infinity();
      case 3: return std::numeric_limits<XN::Flt>::quiet_NaN();
      case 4: return 1e-40f;
      case 5: return 0;
      default: return std::uniform_real_distribution<XN::Flt>(-10, 10)(rng_);
    }
  }
  XN::Flt plain() { return std::uniform_real_distribution<XN::Flt>(-2, 2)(rng_); }

  ChunkB3D node(int depth) {
    std::vector<ChunkB3D> subs;
    int vertices = below(3) ? below(40) + 1 : 0;
    if (vertices || !below(3)) subs.push_back(mesh(vertices));
    if (!below(2)) subs.push_back(weights(vertices, !subs.empty()));
    if (!below(3)) subs.push_back(KeysB3D(below(8), {{0, XN::Vec(plain(), plain(), plain())}, {10, XN::Vec(plain(), plain(), plain()), XN::Quaternion(plain(), plain(), plain(), 1)}}));
    if (!below(4)) subs.push_back(AnimB3D(below(60), XN::Flt(below(3) * 15)));
    for (int c = depth < 3 ? below(3) : 0; c-- > 0;) subs.push_back(node(depth + 1));
    XN::Vec scale = below(4) ? XN::Vec(1, 1, 1) : XN::Vec(plain(), plain(), plain());
    XN::Quaternion turn = below(3) ? XN::Quaternion(0, 0, 0, 1) : XN::Quaternion(plain(), plain(), plain(), plain());
    XN::Vec pos = below(3) ? XN::Vec(0, 0, 0) : XN::Vec(plain(), plain(), plain());
    return NodeB3D("n" + std::to_string(names_++), std::move(subs), pos, scale, turn);
  }

  ChunkB3D mesh(int vertices) {
    int flags = below(4), sets = below(4), size = below(5);
    ByteWriter w;
    w.i32(flags).i32(sets).i32(size);
    const int values = 3 + (flags & 1 ? 3 : 0) + (flags & 2 ? 4 : 0) + sets * size;
    for (int v = 0; v < vertices; v++)
      for (int k = values; k-- > 0;) w.flt(value());
    // The first index past the vertices.
    const int past = vertices + (variation_.unused_vertex && vertices ? 1 : 0);
    if (past > vertices)
      for (int k = values; k-- > 0;) w.flt(7);
    std::vector<ChunkB3D> subs = {ChunkB3D{"VRTS", w.b, {}}};
    for (int g = below(3) + 1; g-- > 0;) {
      // Mostly every vertex in use and every index inside; else a vertex left out, or indexes
      // beyond the vertices (-1 and the count).
      int kind = below(3), unused = vertices > 1 ? below(vertices) : -1;
      std::vector<XN::VecI> tris;
      for (int t = below(30) + (kind ? 0 : vertices); t-- > 0;) {
        XN::VecI tri(below(vertices + 1), below(vertices + 1), below(vertices + 1));
        for (int *i : {&tri.x, &tri.y, &tri.z})
          if (*i == vertices) *i = kind == 2 ? (below(2) ? -1 : past) : 0;
        if (kind == 1 && (tri.x == unused || tri.y == unused || tri.z == unused)) continue;
        tris.push_back(tri);
      }
      if (!kind)
        for (int v = 0; v + 2 < vertices; v += 3) tris.push_back(XN::VecI(v, v + 1, v + 2));
      if (variation_.missing_vertex_triangle) tris.insert(tris.begin() + long(tris.size() / 2), XN::VecI(0, past, -1));
      subs.push_back(TrisB3D(below(5) - 1, tris));
    }
    return MeshB3D(below(4) - 1, std::move(subs));
  }

  // Weights on this node's bone: runs of neighbouring vertices with equal weights, vertices
  // named more than once, missing vertices at both ends. With own_mesh the weights name the
  // node's own mesh's vertices, of which the crowded variation's last gets five more.
  ChunkB3D weights(int vertices, bool own_mesh) {
    std::vector<std::pair<XN::Int, XN::Flt>> list;
    XN::Flt weight = plain();
    for (int n = below(3 * vertices + 4); n-- > 0;) {
      if (!below(4)) weight = below(6) ? plain() : value();
      int v = below(vertices + 6) - 3;
      list.push_back({v, weight});
    }
    if (variation_.crowded_unused_vertex && own_mesh)
      for (int k = 0; k < 5; k++) list.insert(list.begin() + long(list.size() / 2), {vertices, 0.25f});
    return BoneB3D(list);
  }

  std::mt19937 rng_;
  RandomB3DVariation variation_;
  int names_ = 0;
};
}  // namespace XNTest
