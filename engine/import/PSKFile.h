#pragma once
// The section files of the Unreal engine family's skeletal exports: PSK (a skinned mesh) and PSA
// (its animations). A file is a row of sections in a fixed order, each a 32-byte header (a
// 20-byte identifier, which is not compared, an Int32 type flag, the Int32 record size and the
// Int32 record count) followed by its records; every field little-endian, read one by one.
//
// PSKSections checks a section before any of its records is touched: a header that does not
// fit, a negative count, records of another size than the format's, or more records than the
// bytes left can hold make the section, and so the file, unreadable. Fields are read only inside
// a checked section, at their offsets in the record. Both formats share the bone record and the
// skeleton made from it.
#include <vector>

#include "import/ImportBytes.h"
#include "math/Quaternion.h"
#include "math/Vec.h"
#include "string/Str8.h"

namespace XN {
struct Skeleton;

// The bones a skinned mesh may have: their bytes (bone index + 1) and 255 for no parent must
// stay apart.
constexpr Int PSKMaxBones = 254;

class PSKSections {
 public:
  explicit PSKSections(ImportBytes &in) : in(in) {}

  // Steps over the file header, whose records (if it claims any) are not read; false when it
  // does not fit.
  Bool header();
  // Reads the next section's header: count gets its record count. False when the header does
  // not fit, the count is negative, records are there and their size is not record_size, or
  // the records pass the end of the file.
  Bool section(Int record_size, Int &count);
  // The next section's records into list, each made by read(bytes) from its record_size bytes in
  // the file (checked once for the whole section, then read in place); false as section is.
  template <typename T, typename Read> Bool records(Int record_size, std::vector<T> &list, Read read) {
    Int count;
    if (!section(record_size, count)) return false;
    const Byte *p = in.take(Long(count) * record_size);
    list.clear();
    list.reserve(size_t(count));
    for (Int i = 0; i < count; i++, p += record_size) list.push_back(read(p));
    return true;
  }
  // The next section's records left where they are in the file (see PSKRecordsInPlace); false as
  // section is.
  template <typename Records> Bool records(Records &list) {
    Int count;
    if (!section(Records::recordSize, count)) return false;
    list = Records(in.take(Long(count) * Records::recordSize), count);
    return true;
  }

  ImportBytes &in;  // the file, its fields read inside a checked section
};

// The records of a checked section read where they lie in the file's bytes (which must outlive
// the list), each made by Read from its bytes when it is looked at: for large sections read once
// or twice, which copying out first would make pass through memory twice more.
template <typename T, T (*Read)(const Byte *), Int Size> class PSKRecordsInPlace {
 public:
  static constexpr Int recordSize = Size;
  class Iterator {
   public:
    explicit Iterator(const Byte *p) : p_(p) {}
    T operator*() const { return Read(p_); }
    Iterator &operator++() {
      p_ += Size;
      return *this;
    }
    Bool operator!=(const Iterator &other) const { return p_ != other.p_; }

   private:
    const Byte *p_;
  };

  PSKRecordsInPlace() = default;
  PSKRecordsInPlace(const Byte *bytes, Int count) : bytes_(bytes), count_(size_t(count)) {}
  size_t size() const { return count_; }
  T operator[](size_t i) const { return Read(bytes_ + i * size_t(Size)); }
  Iterator begin() const { return Iterator(bytes_); }
  Iterator end() const { return Iterator(bytes_ + count_ * size_t(Size)); }

 private:
  const Byte *bytes_ = nullptr;
  size_t count_ = 0;
};

// A quaternion stored x, y, z, w at p.
Quaternion PSKQuaternion(const Byte *p);
// A text field of n bytes (at most 64) at p, up to its first 0 (all n bytes without one).
Str8 PSKText(const Byte *p, Int n);

// One bone record (120 bytes in the file).
struct PSKBone {
  Str8 name;  // 64 bytes in the file
  Int parent = 0;
  Quaternion orientation = Quaternion(0, 0, 0, 1);
  Vec position = Vec(0, 0, 0);
};
constexpr Int PSKBoneRecord = 120;

// The bone section: false when it is unreadable, holds more than PSKMaxBones bones, or a bone
// after the first names a parent outside the bones.
Bool ReadPSKBones(PSKSections &file, std::vector<PSKBone> &bones);

// One skeleton bone per record, in file order, in model space: the first bone is a root (its
// quaternion's w negated), every other one takes its record's parent and is carried by the
// parent's frame (parents met before their children are in model space already). Orientation
// from the quaternion's rotation (its z axis the direction, its y axis the perpendicular) and
// position from the record; names cut to 31 characters without trailing blanks. When all are
// made each bone's direction becomes its x axis, Cross(perpendicular, direction), and the
// lengths are set (Skeleton::setBoneLengths). The bones are left in file order.
void CreatePSKSkeleton(Skeleton &skeleton, const std::vector<PSKBone> &bones);
}  // namespace XN
