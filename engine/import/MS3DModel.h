#pragma once
// A MilkShape 3D model as read from its binary file ("MS3D000000", version 4, with the optional
// trailing sections: comments, vertex extras with bone weights, joint extras, model extras),
// before ImportMS3D turns it into engine objects (import/ImportMS3D.cpp). Records hold the file's
// fields in file order (little-endian, read field by field: the file's records are packed), but
// the triangles, which are read in place from the file's bytes the model keeps; indexes are kept
// as read and checked where they are used. Owned by the import call.
#include <memory>
#include <vector>

#include "import/ImportBytes.h"
#include "math/Vec.h"
#include "math/Vec4.h"
#include "string/Str8.h"

namespace XN {
class Str;

namespace MS3D {
// A joint frame as the file's tools keep it: a 3 x 3 rotation acting on column vectors, with
// the translation in the fourth column.
struct MS3DMatrix {
  Flt m[3][4];

  // The rotation of Euler angles (x, y, z) in radians, about x first, then y, then z.
  static MS3DMatrix Rotation(const Vec &angles, const Vec &translation);
  MS3DMatrix operator*(const MS3DMatrix &b) const;  // b applied first
  Vec column(Int c) const { return Vec(m[0][c], m[1][c], m[2][c]); }
  Vec turn(const Vec &v) const;  // the 3 x 3 part times the column vector v
};

struct MS3DVertex {
  Byte flags = 0, refs = 0;
  Vec pos = Vec(0, 0, 0);
  // The skin's bytes side by side, so that two vertices' are compared at once.
  SByte bone = -1;
  SByte extra_bones[3] = {-1, -1, -1};  // from the vertex extras
  Byte weights[3] = {};                 // percent, from the vertex extras
  UInt extra = 0;                       // vertex extras version 2
};

// The triangle records, read in place from the file's bytes (70 bytes each: flags, three vertex
// indexes, three normals, three s and three t coordinates, smoothing group, group), which the
// model holds: the importer reads each field once, where it uses it.
class MS3DTriangles {
 public:
  static constexpr UInt RecordBytes = 70;
  // Where corner k's vertex index (16 bits), normal (three floats), s and t lie in a record.
  static constexpr UInt VertexAt(Int k) { return 2 + 2 * UInt(k); }
  static constexpr UInt NormalAt(Int k) { return 8 + 12 * UInt(k); }
  static constexpr UInt SAt(Int k) { return 44 + 4 * UInt(k); }
  static constexpr UInt TAt(Int k) { return 56 + 4 * UInt(k); }

  MS3DTriangles() = default;
  MS3DTriangles(const Byte *records, UInt count) : records_(records), count_(count) {}
  UInt size() const { return count_; }
  // The RecordBytes bytes of triangle t < size().
  const Byte *record(UInt t) const { return records_ + size_t(t) * RecordBytes; }

 private:
  const Byte *records_ = nullptr;
  UInt count_ = 0;
};

struct MS3DGroup {
  Byte flags = 0;
  Str8 name;
  std::vector<UInt> triangles;
  SByte material = -1;
  Str8 comment;
};

struct MS3DMaterial {
  Str8 name;
  Vec4 ambient, diffuse, specular, emissive;  // the fourth component is the transparency
  Flt shininess = 0, transparency = 1;
  Byte mode = 0;
  Str8 texture, alpha_map;
  Str8 comment;
};

struct MS3DKey {
  Flt time;  // in frames (the file's seconds times fps); keys whose time is not finite are dropped
  Vec value;
};

struct MS3DJoint {
  Byte flags = 0;
  Str8 name, parent_name;
  Vec rotation = Vec(0, 0, 0), position = Vec(0, 0, 0);  // the rest pose: Euler angles and offset
  std::vector<MS3DKey> rotation_keys, position_keys;
  Str8 comment;
  Vec color = Vec(0, 0, 0);
  // Made by setupJoints.
  Int parent = -1;
  MS3DMatrix relative, absolute;
};

class msModel {
 public:
  std::vector<MS3DVertex> vertices;
  MS3DTriangles triangles;  // in file's bytes
  std::vector<MS3DGroup> groups;
  std::vector<MS3DMaterial> materials;
  Flt fps = 24, current_time = 1;
  Int total_frames = 30;
  std::vector<MS3DJoint> joints;
  Str8 comment;
  Flt joint_size = 1;
  Int transparency_mode = 0;
  Flt alpha_ref = 0.5f;
  std::unique_ptr<Byte[]> file;  // the file's bytes, which triangles reads

  void clear();  // empty lists and the defaults above

  // Reads the disk file (never the archives) whole. False, with the model cleared, when it
  // cannot be opened, its identifier or version differ, a count needs more bytes than are left,
  // or the file ends inside a record; the optional sections are read while bytes are left (a
  // section of another sub-version ends them). An fps below 1 is read as 1.
  Bool load(const Str &name);
  // Each joint's parent (the first joint named by its parent name; none for an empty name) and
  // its relative and absolute matrices, parents first whatever the order of the file. False
  // when the parents form a loop.
  Bool setupJoints();

 private:
  Bool read(ImportBytes &b);  // load's reading, into a cleared model
};
}  // namespace MS3D
}  // namespace XN
