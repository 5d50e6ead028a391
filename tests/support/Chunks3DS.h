#pragma once
// A writer of 3D Studio mesh files for tests: chunks (16-bit id, 32-bit length counting the
// 6-byte header, data, sub-chunks), little-endian, and builders for the chunks the importer
// reads: objects with vertices, faces, material groups, mapping, smoothing and local matrix,
// materials with a colour and maps, and the keyframer's object nodes with pivots.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "math/Matrix.h"
#include "support/Bytes.h"

namespace XNTest {
struct Chunk3DS {
  XN::UInt id;
  Bytes data;
  std::vector<Chunk3DS> subs;

  Bytes bytes() const {
    Bytes body = data;
    for (const Chunk3DS &c : subs) {
      Bytes b = c.bytes();
      body.insert(body.end(), b.begin(), b.end());
    }
    Bytes out;
    Put16(out, id);
    Put32(out, XN::UInt(body.size() + 6));
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
  static void Put16(Bytes &b, XN::UInt v) { b.insert(b.end(), {XN::Byte(v), XN::Byte(v >> 8)}); }
  static void Put32(Bytes &b, XN::UInt v) { b.insert(b.end(), {XN::Byte(v), XN::Byte(v >> 8), XN::Byte(v >> 16), XN::Byte(v >> 24)}); }
  static void PutF(Bytes &b, XN::Flt f) {
    XN::UInt u;
    std::memcpy(&u, &f, 4);
    Put32(b, u);
  }
  static void PutVec(Bytes &b, const XN::Vec &v) {
    PutF(b, v.x);
    PutF(b, v.y);
    PutF(b, v.z);
  }
  static void PutText(Bytes &b, const std::string &s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
  }
};

inline Chunk3DS Vertices3DS(const std::vector<XN::Vec> &vertices) {
  Chunk3DS c{0x4110, {}, {}};
  Chunk3DS::Put16(c.data, XN::UInt(vertices.size()));
  for (const XN::Vec &v : vertices) Chunk3DS::PutVec(c.data, v);
  return c;
}
// Faces of three vertex indexes with their sub-chunks (groups, smoothing).
inline Chunk3DS Faces3DS(const std::vector<std::array<XN::UInt, 3>> &faces, std::vector<Chunk3DS> subs = {}) {
  Chunk3DS c{0x4120, {}, std::move(subs)};
  Chunk3DS::Put16(c.data, XN::UInt(faces.size()));
  for (const auto &f : faces) {
    for (XN::UInt i : f) Chunk3DS::Put16(c.data, i);
    Chunk3DS::Put16(c.data, 7);
  }
  return c;
}
inline Chunk3DS Group3DS(const std::string &material, const std::vector<XN::UInt> &faces) {
  Chunk3DS c{0x4130, {}, {}};
  Chunk3DS::PutText(c.data, material);
  Chunk3DS::Put16(c.data, XN::UInt(faces.size()));
  for (XN::UInt f : faces) Chunk3DS::Put16(c.data, f);
  return c;
}
inline Chunk3DS Smoothing3DS(const std::vector<XN::UInt> &bits) {
  Chunk3DS c{0x4150, {}, {}};
  for (XN::UInt b : bits) Chunk3DS::Put32(c.data, b);
  return c;
}
inline Chunk3DS Mapping3DS(const std::vector<XN::Vec2> &uvs) {
  Chunk3DS c{0x4140, {}, {}};
  Chunk3DS::Put16(c.data, XN::UInt(uvs.size()));
  for (const XN::Vec2 &uv : uvs) {
    Chunk3DS::PutF(c.data, uv.x);
    Chunk3DS::PutF(c.data, uv.y);
  }
  return c;
}
inline Chunk3DS Matrix3DS(const XN::Matrix &m) {
  Chunk3DS c{0x4160, {}, {}};
  for (const XN::Vec &v : {m.x, m.y, m.z, m.pos}) Chunk3DS::PutVec(c.data, v);
  return c;
}
// A named object holding one triangle object of the given chunks.
inline Chunk3DS Object3DS(const std::string &name, std::vector<Chunk3DS> mesh) {
  Chunk3DS c{0x4000, {}, {Chunk3DS{0x4100, {}, std::move(mesh)}}};
  Chunk3DS::PutText(c.data, name);
  return c;
}
// A material of a name and 8-bit colour, with maps (kind chunk id, file name).
inline Chunk3DS Material3DS(const std::string &name, std::array<XN::Byte, 3> rgb, const std::vector<std::pair<XN::UInt, std::string>> &maps = {}) {
  Chunk3DS named{0xA000, {}, {}};
  Chunk3DS::PutText(named.data, name);
  Chunk3DS c{0xAFFF, {}, {named, Chunk3DS{0xA020, {}, {Chunk3DS{0x0011, {rgb[0], rgb[1], rgb[2]}, {}}}}}};
  for (const auto &[kind, file] : maps) {
    Chunk3DS file_chunk{0xA300, {}, {}};
    Chunk3DS::PutText(file_chunk.data, file);
    c.subs.push_back(Chunk3DS{kind, {}, {file_chunk}});
  }
  return c;
}
// A keyframer object node naming an object, with its pivot.
inline Chunk3DS Node3DS(const std::string &object, const XN::Vec &pivot = XN::Vec(0, 0, 0)) {
  Chunk3DS header{0xB010, {}, {}};
  Chunk3DS::PutText(header.data, object);
  Chunk3DS::Put16(header.data, 0);
  Chunk3DS::Put16(header.data, 0);
  Chunk3DS::Put16(header.data, 0xFFFF);
  Chunk3DS pivot_chunk{0xB013, {}, {}};
  Chunk3DS::PutVec(pivot_chunk.data, pivot);
  return Chunk3DS{0xB002, {}, {header, pivot_chunk}};
}
// The main chunk: the scene's objects and materials, then the keyframer's nodes (none: no
// keyframer chunk at all).
inline Bytes File3DS(std::vector<Chunk3DS> scene, std::vector<Chunk3DS> nodes) {
  Chunk3DS main{0x4D4D, {}, {Chunk3DS{0x3D3D, {}, std::move(scene)}}};
  if (!nodes.empty()) main.subs.push_back(Chunk3DS{0xB000, {}, std::move(nodes)});
  return main.bytes();
}
}  // namespace XNTest
