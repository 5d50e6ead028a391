#pragma once
// A writer of MilkShape 3D model files (version 4) for tests: the records as plain lists, then
// bytes() writes them field by field, little-endian, with the optional trailing sections asked
// for (comments, vertex extras of sub-version 1 or 2, joint extras, model extras).
#include <array>
#include <string>
#include <vector>

#include "math/Vec2.h"
#include "math/Vec4.h"
#include "support/ByteWriter.h"

namespace XNTest {
struct FileMS3D {
  struct Vertex {
    XN::Vec pos = XN::Vec(0, 0, 0);
    XN::Int bone = -1;
    std::array<XN::Int, 3> extra_bones = {-1, -1, -1};
    std::array<XN::Int, 3> weights = {0, 0, 0};
  };
  struct Triangle {
    std::array<XN::UInt, 3> vertices = {};
    XN::Vec normal = XN::Vec(0, 0, 1);  // of all three corners
    std::array<XN::Vec2, 3> uvs = {XN::Vec2(0, 0), XN::Vec2(1, 0), XN::Vec2(0, 1)};
    std::vector<XN::Vec> normals = {};  // per corner when three are given, in place of normal
  };
  struct Group {
    std::string name = {};
    std::vector<XN::UInt> triangles = {};
    XN::Int material = -1;
  };
  struct Material {
    std::string name = {};
    XN::Vec4 diffuse = XN::Vec4(1, 1, 1, 1), specular = XN::Vec4(0, 0, 0, 1), emissive = XN::Vec4(0, 0, 0, 1);
    XN::Flt transparency = 1;
    std::string texture = {}, alpha_map = {};
  };
  struct Key {
    XN::Flt seconds;
    XN::Vec value;
  };
  struct Joint {
    std::string name = {}, parent = {};
    XN::Vec rotation = XN::Vec(0, 0, 0), position = XN::Vec(0, 0, 0);
    std::vector<Key> rotation_keys = {}, position_keys = {};
  };

  std::vector<Vertex> vertices = {};
  std::vector<Triangle> triangles = {};
  std::vector<Group> groups = {};
  std::vector<Material> materials = {};
  XN::Flt fps = 24;
  XN::Int total_frames = 30;
  std::vector<Joint> joints = {};
  bool comments = false;
  XN::Int vertex_extras = 0;  // sub-version: 0 none, 1, 2
  bool joint_extras = false, model_extras = false;

  // The file; ends (when given) gets the sizes at which the file may end: after the joints and
  // after each optional section.
  Bytes bytes(std::vector<size_t> *ends = nullptr) const {
    ByteWriter w;
    w.raw("MS3D000000", 10).i32(4);
    u16(w, vertices.size());
    for (const Vertex &v : vertices) w.byte(0).flts({v.pos.x, v.pos.y, v.pos.z}).byte(XN::Byte(v.bone)).byte(1);
    u16(w, triangles.size());
    for (const Triangle &t : triangles) {
      u16(w, 0);
      for (XN::UInt v : t.vertices) u16(w, v);
      for (size_t k = 0; k < 3; k++) {
        const XN::Vec &n = t.normals.size() == 3 ? t.normals[k] : t.normal;
        w.flts({n.x, n.y, n.z});
      }
      for (const XN::Vec2 &uv : t.uvs) w.flt(uv.x);
      for (const XN::Vec2 &uv : t.uvs) w.flt(uv.y);
      w.byte(1).byte(0);
    }
    u16(w, groups.size());
    for (const Group &g : groups) {
      fixed(w.byte(0), g.name, 32);
      u16(w, g.triangles.size());
      for (XN::UInt t : g.triangles) u16(w, t);
      w.byte(XN::Byte(g.material));
    }
    u16(w, materials.size());
    for (const Material &m : materials) {
      fixed(w, m.name, 32);
      for (const XN::Vec4 &c : {XN::Vec4(0.2f, 0.2f, 0.2f, 1), m.diffuse, m.specular, m.emissive}) w.flts({c.x, c.y, c.z, c.w});
      w.flt(8).flt(m.transparency).byte(0);
      fixed(w, m.texture, 128);
      fixed(w, m.alpha_map, 128);
    }
    w.flt(fps).flt(1).i32(total_frames);
    u16(w, joints.size());
    for (const Joint &j : joints) {
      fixed(fixed(w.byte(0), j.name, 32), j.parent, 32);
      w.flts({j.rotation.x, j.rotation.y, j.rotation.z, j.position.x, j.position.y, j.position.z});
      u16(w, j.rotation_keys.size());
      u16(w, j.position_keys.size());
      for (const auto *keys : {&j.rotation_keys, &j.position_keys})
        for (const Key &k : *keys) w.flts({k.seconds, k.value.x, k.value.y, k.value.z});
    }
    auto end = [&] {
      if (ends) ends->push_back(w.b.size());
    };
    end();
    if (!comments) return w.b;
    w.i32(1);
    w.i32(1).i32(0).str32("group comment");
    w.i32(1).i32(5).str32("no such material");  // an index out of range is passed over
    w.i32(0);
    w.i32(1).str32("model comment");
    end();
    if (!vertex_extras) return w.b;
    w.i32(vertex_extras);
    for (const Vertex &v : vertices) {
      for (XN::Int b : v.extra_bones) w.byte(XN::Byte(b));
      for (XN::Int p : v.weights) w.byte(XN::Byte(p));
      if (vertex_extras == 2) w.u32(7);
    }
    end();
    if (!joint_extras) return w.b;
    w.i32(1);
    for (size_t j = 0; j < joints.size(); j++) w.flts({1, 0.5f, 0});
    end();
    if (!model_extras) return w.b;
    w.i32(1).flt(2).i32(1).flt(0.25f);
    end();
    return w.b;
  }

 private:
  static ByteWriter &u16(ByteWriter &w, size_t v) { return w.byte(XN::Byte(v)).byte(XN::Byte(v >> 8)); }
  static ByteWriter &fixed(ByteWriter &w, const std::string &s, size_t n) {
    std::string field = s.substr(0, n);
    field.resize(n, '\0');
    return w.raw(field.data(), n);
  }
};
}  // namespace XNTest
