// The "SKEL" file of skeletons: versions 0-5 read, 5 written. Records go through a byte buffer
// field by field, in the layout every version gives them; names from files are terminated in
// their last byte. Counts are checked against the bytes left before anything is allocated.
#include <bit>
#include <cstring>

#include "animation/Skeleton.h"
#include "file/File.h"
#include "file/FileCopy.h"
#include "memory/Memt.h"
#include "services/ErrorExit.h"
#include "services/Language.h"
#include "string/Str.h"

namespace XN {
namespace {
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(Vec) == 12 && sizeof(Capsule) == 32 && sizeof(OrientP) == 36);

constexpr UInt SkelMagic = 0x4C454B53;  // "SKEL"
constexpr UInt SkelVersion = 5;

// Moves the fields of a record between it and a byte buffer: Reading copies from the buffer,
// Writing into it. One description of each record layout serves both.
template <Bool Reading> struct RecordBytes {
  std::conditional_t<Reading, const Byte *, Byte *> at;

  template <typename T> void field(T &value, Int size = Int(sizeof(T))) {
    if constexpr (Reading)
      std::memcpy(&value, at, size_t(size));
    else
      std::memcpy(at, &value, size_t(size));
    at += size;
  }
  void skip(Int n) {
    if constexpr (!Reading) std::memset(at, 0, size_t(n));
    at += n;
  }
  // A name field of size bytes of a 32-byte name: terminated in its last byte after reading (the
  // bytes past a short field stay zero).
  template <typename Name> void name(Name &name, Int size) {
    field(name, size);
    if constexpr (Reading) name[31] = 0;
  }
};

Int BoneRecordSize(UInt version) { return version >= 5 ? 132 : version >= 3 ? 128 : version == 2 ? 84 : 68; }
Int PointRecordSize(UInt version) { return version >= 2 ? 72 : 56; }

template <Bool Reading, typename Bone> void BoneFields(RecordBytes<Reading> &r, Bone &b, UInt version) {
  r.field(b.dir);
  r.field(b.perp);
  r.field(b.pos);
  r.name(b.name, version >= 2 ? 32 : 16);
  r.field(b.parent);
  if (version >= 4) {
    r.field(b.childrenOffset);
    r.field(b.childrenNum);
    r.field(b.flag);
    if (version >= 5) {
      r.field(b.type);
      r.field(b.typeIndex);
      r.field(b.typeSub);
      r.skip(1);
    }
  } else {
    r.field(b.flag);
    r.skip(2);
  }
  r.field(b.length);
  r.field(b.width);
  r.field(b.frac);
  if (version >= 3) {
    r.field(b.offset);
    r.field(b.shape);
  }
}

template <Bool Reading, typename Point> void PointFields(RecordBytes<Reading> &r, Point &p, UInt version) {
  r.field(p.dir);
  r.field(p.perp);
  r.field(p.pos);
  r.name(p.name, version >= 2 ? 32 : 16);
  r.field(p.bone);
  r.skip(3);
}

// count records of record_size bytes from f into records (made anew), through one buffer; false
// when the file does not hold them.
template <typename T, typename Fields> Bool ReadRecords(File &f, Mems<T> &records, UInt count, Int record_size, Fields fields) {
  records.del();
  Long size = Long(count) * record_size;
  if (size > f.left() || size > 0x7FFFFFFF) return false;
  Memt<Byte> bytes;
  bytes.setNum(Int(count) * record_size);
  if (!f.getRaw(bytes.data(), bytes.elms())) return false;
  records.setNum(Int(count));
  RecordBytes<true> r{bytes.data()};
  for (T &record : records) fields(r, record);
  return true;
}

template <typename T, typename Fields> Bool WriteRecords(File &f, const Mems<T> &records, Int record_size, Fields fields) {
  Memt<Byte> bytes;
  bytes.setNum(records.elms() * record_size);
  RecordBytes<false> w{bytes.data()};
  for (const T &record : records) fields(w, record);
  return f.put(bytes.data(), bytes.elms());
}
}  // namespace

Bool Skeleton::save(File &f) const {
  const Byte head[5] = {'S', 'K', 'E', 'L', Byte(SkelVersion)};
  f.put(head, 5);
  f.putVarUInt(UInt(bones.elms())).putVarUInt(UInt(points.elms()));
  WriteRecords(f, bones, BoneRecordSize(SkelVersion), [](RecordBytes<false> &w, const SkelBone &b) { BoneFields(w, b, SkelVersion); });
  WriteRecords(f, points, PointRecordSize(SkelVersion), [](RecordBytes<false> &w, const SkelPoint &p) { PointFields(w, p, SkelVersion); });
  return f.ok();
}

Bool Skeleton::load(File &f) {
  skelAnims.clear();
  UInt version = 0, bone_count = 0, point_count = 0;
  Bool ok = f.getUInt() == SkelMagic && (version = f.getVarUInt()) <= SkelVersion && f.ok();
  if (ok) {
    if (version <= 2) {
      // Version 0 has one byte before the counts, version 1 two after them.
      UShort counts[2];
      Byte skipped[2];
      if (version == 0) f.get(skipped, 1);
      f.get(counts);
      if (version == 1) f.get(skipped, 2);
      bone_count = counts[0];
      point_count = counts[1];
    } else {
      bone_count = f.getVarUInt();
      point_count = f.getVarUInt();
    }
    ok = f.ok() && ReadRecords(f, bones, bone_count, BoneRecordSize(version), [version](RecordBytes<true> &r, SkelBone &b) { BoneFields(r, b, version); }) &&
         ReadRecords(f, points, point_count, PointRecordSize(version), [version](RecordBytes<true> &r, SkelPoint &p) { PointFields(r, p, version); }) && f.ok();
  }
  if (!ok) {
    del();
    return false;
  }
  // Older files are ordered and classified here; any file whose order is broken is repaired.
  if (version <= 3 || !bonesOrdered()) sortBones();
  if (version <= 4) setBoneTypes();
  if (version <= 2) setBoneShapes();
  return true;
}

Bool Skeleton::save(const Str &name) const {
  File data;
  if (!data.writeMem() || !save(data) || !data.pos(0)) return false;
  return SafeOverwrite(data, name, nullptr, nullptr, u"@new", nullptr);
}

Bool Skeleton::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f);
  del();
  return false;
}

void Skeleton::loadOrFail(const Str &name) {
  if (!load(name)) ErrorExit(LanguageText(Str("Can't load Skeleton \"") + name + "\"", LANG_POLISH, Str(u"Nie można wczytać Szkieletu \"") + name + "\""));
}
}  // namespace XN
