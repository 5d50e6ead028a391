#include "import/MS3DModel.h"

#include <cmath>
#include <cstring>

#include "import/ImportBytes.h"
#include "string/TextCompare.h"

namespace XN::MS3D {
MS3DMatrix MS3DMatrix::Rotation(const Vec &angles, const Vec &translation) {
  Flt sx = std::sin(angles.x), cx = std::cos(angles.x), sy = std::sin(angles.y), cy = std::cos(angles.y), sz = std::sin(angles.z),
      cz = std::cos(angles.z);
  return MS3DMatrix{{{cy * cz, sx * sy * cz - cx * sz, cx * sy * cz + sx * sz, translation.x},
                     {cy * sz, sx * sy * sz + cx * cz, cx * sy * sz - sx * cz, translation.y},
                     {-sy, sx * cy, cx * cy, translation.z}}};
}

MS3DMatrix MS3DMatrix::operator*(const MS3DMatrix &b) const {
  MS3DMatrix r;
  for (Int i = 0; i < 3; i++) {
    for (Int j = 0; j < 4; j++) r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
    r.m[i][3] += m[i][3];
  }
  return r;
}

Vec MS3DMatrix::turn(const Vec &v) const {
  return Vec(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z, m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

void msModel::clear() { *this = msModel(); }

namespace {
constexpr Long MS3DVertexBytes = 15, MS3DMaterialBytes = 361, MS3DKeyBytes = 16;

Vec4 ReadMS3DColor(ImportBytes &b) {
  Flt r = b.f32(), g = b.f32(), bl = b.f32();
  return Vec4(r, g, bl, b.f32());
}

// count keys; those whose time in frames is not finite are dropped (they have no place in
// time order).
std::vector<MS3DKey> ReadMS3DKeys(ImportBytes &b, UInt count, Flt fps) {
  std::vector<MS3DKey> keys;
  keys.reserve(count);
  for (UInt i = 0; i < count; i++) {
    Flt time = b.f32() * fps;
    Vec value = b.vec();
    if (std::isfinite(time)) keys.push_back(MS3DKey{time, value});
  }
  return keys;
}

// The comments section (sub-version 1): group, material and joint comments, each stored with
// its record when the index names one, then the model's comment. False when it ends early.
template <typename Record> Bool ReadMS3DComments(ImportBytes &b, std::vector<Record> &records) {
  Int count = b.i32();
  if (count < 0 || !b.fits(Long(count) * 8)) return false;
  for (Int i = 0; i < count; i++) {
    Int index = b.i32(), length = b.i32();
    if (length < 0 || !b.fits(length)) return false;
    Str8 text = b.fixedText(length);
    if (UInt(index) < records.size()) records[size_t(index)].comment = text;
  }
  return !b.shortRead;
}
}  // namespace

Bool msModel::load(const Str &name) {
  clear();
  ImportBytes b;
  if (!b.readDisk(name) || !read(b)) {
    clear();
    return false;
  }
  file = std::move(b.data);  // the same bytes, where triangles reads them
  return true;
}

Bool msModel::read(ImportBytes &b) {
  if (!b.fits(14) || std::memcmp(b.data.get(), "MS3D000000", 10)) return false;
  b.pos = 10;
  if (b.i32() != 4) return false;

  UInt count = b.u16();
  const Byte *p = b.take(count * MS3DVertexBytes);
  if (!p) return false;
  // Each record filled as the list grows: the lists' memory is written in one pass.
  vertices.reserve(count);
  for (UInt i = 0; i < count; i++, p += MS3DVertexBytes) {
    MS3DVertex &v = vertices.emplace_back();
    v.flags = p[0];
    v.pos = ImportVec(p + 1);
    v.bone = SByte(p[13]);
    v.refs = p[14];
  }

  count = b.u16();
  p = b.take(count * MS3DTriangles::RecordBytes);
  if (!p) return false;
  triangles = MS3DTriangles(p, count);

  count = b.u16();
  if (!b.fits(count * 36)) return false;  // each group's fields but its triangle list
  groups.resize(count);
  for (MS3DGroup &g : groups) {
    g.flags = b.u8();
    g.name = b.fixedText(32);
    UInt tris = b.u16();
    const Byte *list = b.take(tris * 2 + 1);
    if (!list) return false;
    g.triangles.resize(tris);
    for (UInt i = 0; i < tris; i++) g.triangles[i] = ImportU16(list + 2 * i);
    g.material = SByte(list[tris * 2]);
  }

  count = b.u16();
  if (!b.fits(count * MS3DMaterialBytes)) return false;
  materials.resize(count);
  for (MS3DMaterial &m : materials) {
    m.name = b.fixedText(32);
    m.ambient = ReadMS3DColor(b);
    m.diffuse = ReadMS3DColor(b);
    m.specular = ReadMS3DColor(b);
    m.emissive = ReadMS3DColor(b);
    m.shininess = b.f32();
    m.transparency = b.f32();
    m.mode = b.u8();
    m.texture = b.fixedText(128);
    m.alpha_map = b.fixedText(128);
    m.ambient.w = m.diffuse.w = m.specular.w = m.emissive.w = m.transparency;
  }

  fps = b.f32();
  if (!(fps >= 1) || !std::isfinite(fps)) fps = 1;
  current_time = b.f32();
  total_frames = b.i32();

  count = b.u16();
  if (!b.fits(count * 93)) return false;  // each joint's fields but its keys
  joints.resize(count);
  for (MS3DJoint &j : joints) {
    j.flags = b.u8();
    j.name = b.fixedText(32);
    j.parent_name = b.fixedText(32);
    j.rotation = b.vec();
    j.position = b.vec();
    UInt rotations = b.u16(), positions = b.u16();
    if (!b.fits((rotations + positions) * MS3DKeyBytes)) return false;
    j.rotation_keys = ReadMS3DKeys(b, rotations, fps);
    j.position_keys = ReadMS3DKeys(b, positions, fps);
  }
  if (b.shortRead) return false;

  // The optional sections, each while bytes are left; one of another sub-version ends them.
  if (b.left() > 0) {
    if (b.i32() != 1) return !b.shortRead;
    if (!ReadMS3DComments(b, groups) || !ReadMS3DComments(b, materials) || !ReadMS3DComments(b, joints)) return false;
    if (b.i32() == 1) {
      Int length = b.i32();
      if (length < 0 || !b.fits(length)) return false;
      comment = b.fixedText(length);
    }
    if (b.shortRead) return false;
  }
  if (b.left() > 0) {
    Int version = b.i32();
    if (version != 1 && version != 2) return !b.shortRead;
    // The records read in place, checked once for the whole list.
    const Long stride = version == 2 ? 10 : 6;
    const Byte *p = b.take(Long(vertices.size()) * stride);
    if (!p) return false;
    for (MS3DVertex &v : vertices) {
      std::memcpy(v.extra_bones, p, 3);  // the bytes as they stand (ids are signed)
      std::memcpy(v.weights, p + 3, 3);
      if (version == 2) v.extra = ImportU32(p + 6);
      p += stride;
    }
  }
  if (b.left() > 0) {
    if (b.i32() != 1) return !b.shortRead;
    if (!b.fits(Long(joints.size()) * 12)) return false;
    for (MS3DJoint &j : joints) j.color = b.vec();
  }
  if (b.left() > 0) {
    if (b.i32() != 1) return !b.shortRead;
    joint_size = b.f32();
    transparency_mode = b.i32();
    alpha_ref = b.f32();
    if (b.shortRead) return false;
  }
  return true;
}

Bool msModel::setupJoints() {
  const Int n = Int(joints.size());
  for (MS3DJoint &j : joints) {
    j.parent = -1;
    if (j.parent_name.length())
      for (Int p = 0; p < n; p++)
        if (!Compare(joints[size_t(p)].name, j.parent_name, true)) {
          j.parent = p;
          break;
        }
    j.relative = MS3DMatrix::Rotation(j.rotation, j.position);
  }
  // Each joint after its parent: walk up to the first joint done, then fill the chain down.
  std::vector<Byte> state(size_t(n), 0);  // 0 not reached, 1 on the current walk, 2 done
  std::vector<Int> chain;
  for (Int i = 0; i < n; i++) {
    chain.clear();
    Int j = i;
    while (j >= 0 && state[size_t(j)] != 2) {
      if (state[size_t(j)] == 1) return false;  // a loop
      state[size_t(j)] = 1;
      chain.push_back(j);
      j = joints[size_t(j)].parent;
    }
    for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
      MS3DJoint &joint = joints[size_t(*c)];
      joint.absolute = joint.parent >= 0 ? joints[size_t(joint.parent)].absolute * joint.relative : joint.relative;
      state[size_t(*c)] = 2;
    }
  }
  return true;
}
}  // namespace XN::MS3D
