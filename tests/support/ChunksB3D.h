#pragma once
// A writer of Blitz3D model files for tests: chunks (four-character tag, 32-bit length of the
// data that follows, data, sub-chunks), little-endian, and builders for the chunks the importer
// reads: textures, brushes, nodes with meshes (vertices, triangle groups), bones, key frames
// and animation timing.
#include <string>
#include <vector>

#include "math/Quaternion.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "support/ByteWriter.h"

namespace XNTest {
struct ChunkB3D {
  std::string tag = {};
  Bytes data = {};
  std::vector<ChunkB3D> subs = {};

  Bytes bytes() const {
    ByteWriter body;
    body.bytes(data);
    for (const ChunkB3D &c : subs) body.bytes(c.bytes());
    return ByteWriter().raw(tag.data(), 4).u32(XN::UInt(body.b.size())).bytes(body.b).b;
  }
};

inline ByteWriter &TextB3D(ByteWriter &w, const std::string &s) { return w.raw(s.c_str(), s.size() + 1); }

struct TextureB3D {
  std::string name = {};
  XN::Int flags = 1;
};
inline ChunkB3D TexsB3D(const std::vector<TextureB3D> &textures) {
  ByteWriter w;
  for (const TextureB3D &t : textures) TextB3D(w, t.name).i32(t.flags).i32(2).flts({0, 0, 1, 1, 0});
  return ChunkB3D{"TEXS", w.b, {}};
}

struct BrushB3D {
  std::string name = {};
  XN::Vec4 color = XN::Vec4(1, 1, 1, 1);
  XN::Flt shininess = 0;
  XN::Int fx = 0;
  std::vector<XN::Int> textures = {};  // exactly the chunk's texture count
};
inline ChunkB3D BrusB3D(XN::Int texture_count, const std::vector<BrushB3D> &brushes) {
  ByteWriter w;
  w.i32(texture_count);
  for (const BrushB3D &r : brushes) {
    TextB3D(w, r.name).flts({r.color.x, r.color.y, r.color.z, r.color.w, r.shininess}).i32(1).i32(r.fx);
    for (XN::Int id : r.textures) w.i32(id);
  }
  return ChunkB3D{"BRUS", w.b, {}};
}

// A node with its transform (rotation as a quaternion) and sub-chunks.
inline ChunkB3D NodeB3D(const std::string &name, std::vector<ChunkB3D> subs = {}, const XN::Vec &pos = XN::Vec(0, 0, 0),
                        const XN::Vec &scale = XN::Vec(1, 1, 1), const XN::Quaternion &rot = XN::Quaternion(0, 0, 0, 1)) {
  ByteWriter w;
  TextB3D(w, name).flts({pos.x, pos.y, pos.z, scale.x, scale.y, scale.z, rot.w, rot.x, rot.y, rot.z});
  return ChunkB3D{"NODE", w.b, std::move(subs)};
}
inline ChunkB3D MeshB3D(XN::Int brush, std::vector<ChunkB3D> subs) { return ChunkB3D{"MESH", ByteWriter().i32(brush).b, std::move(subs)}; }

// Vertices with positions, normals when given, and the coordinate sets given (each set of the
// given size: values past the first two are written as 9).
inline ChunkB3D VrtsB3D(const std::vector<XN::Vec> &positions, const std::vector<XN::Vec> &normals = {},
                        const std::vector<std::vector<XN::Vec2>> &sets = {}, XN::Int set_size = 2) {
  ByteWriter w;
  w.i32(normals.empty() ? 0 : 1).i32(XN::Int(sets.size())).i32(set_size);
  for (size_t v = 0; v < positions.size(); v++) {
    w.flts({positions[v].x, positions[v].y, positions[v].z});
    if (!normals.empty()) w.flts({normals[v].x, normals[v].y, normals[v].z});
    for (const auto &set : sets) {
      if (set_size >= 1) w.flt(set[v].x);
      if (set_size >= 2) w.flt(set[v].y);
      for (XN::Int k = 2; k < set_size; k++) w.flt(9);
    }
  }
  return ChunkB3D{"VRTS", w.b, {}};
}
inline ChunkB3D TrisB3D(XN::Int brush, const std::vector<XN::VecI> &tris) {
  ByteWriter w;
  w.i32(brush);
  for (const XN::VecI &t : tris) w.i32(t.x).i32(t.y).i32(t.z);
  return ChunkB3D{"TRIS", w.b, {}};
}
inline ChunkB3D BoneB3D(const std::vector<std::pair<XN::Int, XN::Flt>> &weights) {
  ByteWriter w;
  for (const auto &[vertex, weight] : weights) w.i32(vertex).flt(weight);
  return ChunkB3D{"BONE", w.b, {}};
}
struct KeyB3D {
  XN::Int frame;
  XN::Vec pos = XN::Vec(0, 0, 0);
  XN::Quaternion rot = XN::Quaternion(0, 0, 0, 1);
};
// Keys with positions (flag 1), scales (2, written as 1) and rotations (4).
inline ChunkB3D KeysB3D(XN::Int flags, const std::vector<KeyB3D> &keys) {
  ByteWriter w;
  w.i32(flags);
  for (const KeyB3D &k : keys) {
    w.i32(k.frame);
    if (flags & 1) w.flts({k.pos.x, k.pos.y, k.pos.z});
    if (flags & 2) w.flts({1, 1, 1});
    if (flags & 4) w.flts({k.rot.w, k.rot.x, k.rot.y, k.rot.z});
  }
  return ChunkB3D{"KEYS", w.b, {}};
}
inline ChunkB3D AnimB3D(XN::Int frames, XN::Flt fps) { return ChunkB3D{"ANIM", ByteWriter().i32(0).i32(frames).flt(fps).b, {}}; }

// The whole file: "BB3D", its length, version 1 and the chunks.
inline Bytes FileB3D(const std::vector<ChunkB3D> &chunks) { return ChunkB3D{"BB3D", ByteWriter().i32(1).b, chunks}.bytes(); }
}  // namespace XNTest
