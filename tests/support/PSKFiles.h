#pragma once
// A writer of PSK and PSA files for tests: sections of a 32-byte header (20-byte identifier,
// type flag, record size, record count) and their records, little-endian, built from plain
// lists; and the offset of a section's header in written bytes, for tests that damage one.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "math/Quaternion.h"
#include "math/Vec.h"
#include "support/ByteWriter.h"

namespace XNTest {
struct PSKWedgeRecord {
  XN::UInt point;
  XN::Flt u, v;
  XN::Byte material = 0;
};
struct PSKFaceRecord {
  XN::UInt wedges[3];
  XN::Byte material;
};
struct PSKBoneRecord {
  std::string name;
  XN::Int parent;
  XN::Quaternion orientation = XN::Quaternion(0, 0, 0, 1);
  XN::Vec position = XN::Vec(0, 0, 0);
};
struct PSKWeightRecord {
  XN::Flt weight;
  XN::Int point, bone;
};
struct PSAInfoRecord {
  std::string name;
  XN::Int bones;
  XN::Flt track_time, rate;
  XN::Int first, frames;
};
struct PSAKeyRecord {
  XN::Vec position = XN::Vec(0, 0, 0);
  XN::Quaternion orientation = XN::Quaternion(0, 0, 0, 1);
  XN::Flt time = 1;
};

// The section identifiers the writers use.
inline const char *const PSKSectionIds[] = {"ACTRHEAD", "PNTS0000", "VTXW0000", "FACE0000", "MATT0000", "REFSKELT", "RAWWEIGHTS"};
inline const char *const PSASectionIds[] = {"ANIMHEAD", "BONENAMES", "ANIMINFO", "ANIMKEYS"};

inline void PSKHeader(ByteWriter &w, const char *id, XN::Int record_size, size_t count) {
  char name[20] = {};
  std::memcpy(name, id, std::min(std::strlen(id), sizeof(name)));
  w.raw(name, sizeof(name)).i32(0x1E83B9).i32(record_size).i32(XN::Int(count));
}
inline void PSKName(ByteWriter &w, const std::string &name, size_t size) {
  std::vector<char> field(size, 0);
  std::memcpy(field.data(), name.data(), std::min(name.size(), size));
  w.raw(field.data(), size);
}
inline void PSKVec(ByteWriter &w, const XN::Vec &v) { w.flts({v.x, v.y, v.z}); }
inline void PSKQuaternion(ByteWriter &w, const XN::Quaternion &q) { w.flts({q.x, q.y, q.z, q.w}); }

inline void PSKBones(ByteWriter &w, const char *id, const std::vector<PSKBoneRecord> &bones) {
  PSKHeader(w, id, 120, bones.size());
  for (const PSKBoneRecord &b : bones) {
    PSKName(w, b.name, 64);
    w.i32(0).i32(0).i32(b.parent);
    PSKQuaternion(w, b.orientation);
    PSKVec(w, b.position);
    w.flts({1, 0, 0, 0});
  }
}

struct PSKFile {
  std::vector<XN::Vec> points;
  std::vector<PSKWedgeRecord> wedges;
  std::vector<PSKFaceRecord> faces;
  std::vector<std::string> materials;
  std::vector<PSKBoneRecord> bones;
  std::vector<PSKWeightRecord> weights;

  Bytes bytes() const {
    ByteWriter w;
    PSKHeader(w, PSKSectionIds[0], 0, 0);
    PSKHeader(w, PSKSectionIds[1], 12, points.size());
    for (const XN::Vec &p : points) PSKVec(w, p);
    PSKHeader(w, PSKSectionIds[2], 16, wedges.size());
    for (const PSKWedgeRecord &e : wedges) {
      w.raw(&e.point, 2).raw("\0\0", 2).flts({e.u, e.v}).byte(e.material).raw("\0\0\0", 3);
    }
    PSKHeader(w, PSKSectionIds[3], 12, faces.size());
    for (const PSKFaceRecord &f : faces) w.raw(&f.wedges[0], 2).raw(&f.wedges[1], 2).raw(&f.wedges[2], 2).byte(f.material).byte(0).u32(1);
    PSKHeader(w, PSKSectionIds[4], 88, materials.size());
    for (const std::string &m : materials) {
      PSKName(w, m, 64);
      for (int i = 0; i < 6; i++) w.i32(0);
    }
    PSKBones(w, PSKSectionIds[5], bones);
    PSKHeader(w, PSKSectionIds[6], 12, weights.size());
    for (const PSKWeightRecord &x : weights) w.flt(x.weight).i32(x.point).i32(x.bone);
    return w.b;
  }
};

struct PSAFile {
  std::vector<PSKBoneRecord> bones;
  std::vector<PSAInfoRecord> infos;
  std::vector<PSAKeyRecord> keys;

  Bytes bytes() const {
    ByteWriter w;
    PSKHeader(w, PSASectionIds[0], 0, 0);
    PSKBones(w, PSASectionIds[1], bones);
    PSKHeader(w, PSASectionIds[2], 168, infos.size());
    for (const PSAInfoRecord &i : infos) {
      PSKName(w, i.name, 64);
      PSKName(w, "group", 64);
      w.i32(i.bones).i32(1).i32(0).i32(0).flt(0).flt(i.track_time).flt(i.rate).i32(0).i32(i.first).i32(i.frames);
    }
    PSKHeader(w, PSASectionIds[3], 32, keys.size());
    for (const PSAKeyRecord &k : keys) {
      PSKVec(w, k.position);
      PSKQuaternion(w, k.orientation);
      w.flt(k.time);
    }
    return w.b;
  }
};

// A small chain for seed files: a root, an arm turned about y and a nub at its end.
inline std::vector<PSKBoneRecord> PSKChainBones() {
  return {{"Root", 0}, {"Arm", 0, XN::Quaternion(0, 0.6f, 0, 0.8f), XN::Vec(0, 0, 1)}, {"Hand Nub", 1, XN::Quaternion(0, 0, 0, 1), XN::Vec(0, 0, 1)}};
}

// The offset of the header of the section with that identifier (the first one), or npos.
inline size_t PSKSectionAt(const Bytes &b, const char *id) {
  size_t n = std::strlen(id);
  for (size_t i = 0; i + 32 <= b.size(); i++)
    if (!std::memcmp(&b[i], id, n) && b[i + n] == 0) return i;
  return std::string::npos;
}
// Sets the Int32 at offset to v.
inline void PSKPatch(Bytes &b, size_t offset, XN::Int v) { std::memcpy(&b[offset], &v, 4); }
}  // namespace XNTest
