// The "SKEL" file of skeletons: versions 0-5 read, 5 written. Records are moved field by field
// between the structures and the file's bytes (in place for a memory file, else through a
// buffer), in the layout each version gives them; names from files are terminated in their
// last byte. Counts are checked against the bytes left before anything is allocated.
#include <bit>
#include <cstddef>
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
// The records' fields at their file offsets (the types are not standard-layout, but their
// layout is the plain one of their members in order, which these pin).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(SkelBone, dir) == 0 && offsetof(SkelBone, pos) == 24 && offsetof(SkelBone, name) == 36 && offsetof(SkelBone, parent) == 68 &&
              offsetof(SkelBone, childrenOffset) == 69 && offsetof(SkelBone, childrenNum) == 70 && offsetof(SkelBone, flag) == 71 &&
              offsetof(SkelBone, type) == 72 && offsetof(SkelBone, typeIndex) == 73 && offsetof(SkelBone, typeSub) == 74 &&
              offsetof(SkelBone, reserved) == 75 && offsetof(SkelBone, length) == 76 && offsetof(SkelBone, width) == 80 &&
              offsetof(SkelBone, frac) == 84 && offsetof(SkelBone, offset) == 88 && offsetof(SkelBone, shape) == 100);
static_assert(offsetof(SkelPoint, dir) == 0 && offsetof(SkelPoint, pos) == 24 && offsetof(SkelPoint, name) == 36 && offsetof(SkelPoint, bone) == 68);
#pragma GCC diagnostic pop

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
  // Size bytes of fields from first on, which lie next to each other in the record and in the
  // file (their offsets are pinned above).
  template <Int Size, typename First> void run(First &first) { field(first, Size); }
  void skip(Int n) {
    if constexpr (!Reading) std::memset(at, 0, size_t(n));
    at += n;
  }
  // The name field of version V (32 bytes from version 2 on, the first 16 before) of a 32-byte
  // name: terminated in its last byte after reading (the bytes past a short field stay zero).
  template <UInt V, typename Name> void name(Name &name) {
    field(name, V >= 2 ? 32 : 16);
    if constexpr (Reading) name[31] = 0;
  }
};

constexpr Int BoneRecordSize(UInt version) { return version >= 5 ? 132 : version >= 3 ? 128 : version == 2 ? 84 : 68; }
constexpr Int PointRecordSize(UInt version) { return version >= 2 ? 72 : 56; }

// The fields of a bone record of version V, in order. Runs of fields move together: the
// structures keep them in the file's order without gaps (checked above).
template <UInt V, Bool Reading, typename Bone> void BoneFields(RecordBytes<Reading> &r, Bone &b) {
  r.template run<36>(b.dir);  // dir, perp, pos
  r.template name<V>(b.name);
  if constexpr (V >= 5) {
    r.template run<8>(b.parent);  // parent, children list, flag, classification, reserved
    if constexpr (Reading) b.reserved = 0;
  } else if constexpr (V == 4) {
    r.template run<4>(b.parent);  // parent, children list, flag
  } else {
    r.field(b.parent);
    r.field(b.flag);
    r.skip(2);
  }
  if constexpr (V >= 3)
    r.template run<56>(b.length);  // length, width, frac, offset, shape
  else
    r.template run<12>(b.length);  // length, width, frac
}

template <UInt V, Bool Reading, typename Point> void PointFields(RecordBytes<Reading> &r, Point &p) {
  r.template run<36>(p.dir);
  r.template name<V>(p.name);
  r.field(p.bone);
  r.skip(3);
}

// count records of record_size bytes from f into records (made anew); false when the file does
// not hold them. A record of the structure's own size has its layout (the offsets pinned above):
// such records come in one run, and finish then only clears what a reader must not trust (the
// name's last byte, the reserved bytes). Other layouts move field by field.
template <typename T, typename Fields, typename Finish>
Bool ReadRecords(File &f, Mems<T> &records, UInt count, Int record_size, Fields fields, Finish finish) {
  records.del();
  Long size = Long(count) * record_size;
  if (size > f.left() || size > 0x7FFFFFFF) return false;
  if (record_size == Int(sizeof(T))) {
    records.setNumUnconstructed(Int(count));
    if (!f.getRaw(records.data(), Int(size))) return false;
    for (T &record : records) finish(record);
    return true;
  }
  // Straight from a memory file's bytes, else through a buffer.
  Memt<Byte> buffer;
  const Byte *bytes = f.memRun(size);
  if (bytes) {
    f.getBytes(nullptr, Int(size));
  } else {
    buffer.setNum(Int(size));
    if (!f.getRaw(buffer.data(), buffer.elms())) return false;
    bytes = buffer.data();
  }
  records.setNum(Int(count));
  RecordBytes<true> r{bytes};
  for (T &record : records) fields(r, record);
  return true;
}

// The bone and point records of version V.
template <UInt V> Bool ReadSkeletonRecords(File &f, Skeleton &skel, UInt bones, UInt points) {
  return ReadRecords(
             f, skel.bones, bones, BoneRecordSize(V), [](RecordBytes<true> &r, SkelBone &b) { BoneFields<V>(r, b); },
             [](SkelBone &b) { b.name[31] = 0, b.reserved = 0; }) &&
         ReadRecords(
             f, skel.points, points, PointRecordSize(V), [](RecordBytes<true> &r, SkelPoint &p) { PointFields<V>(r, p); },
             [](SkelPoint &p) { p.name[31] = 0, p.reserved[0] = p.reserved[1] = p.reserved[2] = 0; });
}
using SkeletonRecordsReader = Bool (*)(File &f, Skeleton &skel, UInt bones, UInt points);
constexpr SkeletonRecordsReader SkeletonRecordsReaders[] = {ReadSkeletonRecords<0>, ReadSkeletonRecords<1>, ReadSkeletonRecords<2>,
                                                            ReadSkeletonRecords<3>, ReadSkeletonRecords<4>, ReadSkeletonRecords<5>};
static_assert(sizeof(SkeletonRecordsReaders) / sizeof(SkeletonRecordsReaders[0]) == SkelVersion + 1);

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
  WriteRecords(f, bones, BoneRecordSize(SkelVersion), [](RecordBytes<false> &w, const SkelBone &b) { BoneFields<SkelVersion>(w, b); });
  WriteRecords(f, points, PointRecordSize(SkelVersion), [](RecordBytes<false> &w, const SkelPoint &p) { PointFields<SkelVersion>(w, p); });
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
    ok = f.ok() && SkeletonRecordsReaders[version](f, *this, bone_count, point_count) && f.ok();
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
