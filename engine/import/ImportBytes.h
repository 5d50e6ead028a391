#pragma once
// ImportBytes: a little-endian reader over a binary model file held whole in memory, for the
// importers that read records field by field (never through packed structs). Every read checks
// that its bytes lie before end; one that does not sets shortRead, reads nothing and gives 0 (an
// empty text), and so does every later read until the flag is cleared, so a record is checked
// once after its fields. end starts at the size of the data; chunked formats narrow it to the
// chunk being read and put it back. Owns its bytes; one thread at a time.
#include <cstring>
#include <memory>

#include "math/Vec.h"
#include "math/Vec2.h"
#include "string/Str8.h"

namespace XN {
class File;

// Little-endian values at p, for records whose bytes were checked to lie in the data as a whole
// (the compiler makes each one load).
inline UInt ImportU16(const Byte *p) { return UInt(p[0]) | UInt(p[1]) << 8; }
inline UInt ImportU32(const Byte *p) { return UInt(p[0]) | UInt(p[1]) << 8 | UInt(p[2]) << 16 | UInt(p[3]) << 24; }
inline Flt ImportF32(const Byte *p) {
  UInt u = ImportU32(p);
  Flt f;
  std::memcpy(&f, &u, 4);
  return f;
}
inline Vec ImportVec(const Byte *p) { return Vec(ImportF32(p), ImportF32(p + 4), ImportF32(p + 8)); }

struct ImportBytes {
  std::unique_ptr<Byte[]> data;  // the file's bytes (not zeroed first: every one is read in)
  Long size = 0;
  Long pos = 0;
  Long end = 0;
  Bool shortRead = false;

  // The rest of f from its position (false, with nothing held, when it cannot be read whole).
  Bool read(File &f);
  // The disk file of that name through the C runtime's buffered file (false when it cannot be
  // opened or read whole).
  Bool readDisk(const Str &name);

  Long left() const { return end - pos; }
  // Whether n more bytes lie before end; if not, shortRead is set.
  Bool fits(Long n) {
    if (shortRead || n < 0 || n > end - pos) shortRead = true;
    return !shortRead;
  }
  void skip(Long n) {
    if (fits(n)) pos += n;
  }
  // The next n bytes, passed over, for records read in place (null when they do not fit).
  const Byte *take(Long n) {
    if (!fits(n)) return nullptr;
    const Byte *p = data.get() + pos;
    pos += n;
    return p;
  }
  Byte u8() { return fits(1) ? data[size_t(pos++)] : 0; }
  UInt u16() {
    if (!fits(2)) return 0;
    const Byte *p = &data[size_t(pos)];
    pos += 2;
    return ImportU16(p);
  }
  UInt u32() {
    if (!fits(4)) return 0;
    const Byte *p = &data[size_t(pos)];
    pos += 4;
    return ImportU32(p);
  }
  Int i32() { return Int(u32()); }
  Flt f32() {
    if (!fits(4)) return 0;
    const Byte *p = &data[size_t(pos)];
    pos += 4;
    return ImportF32(p);
  }
  Vec vec() {
    Flt x = f32(), y = f32();
    return Vec(x, y, f32());
  }
  Vec2 vec2() {
    Flt x = f32();
    return Vec2(x, f32());
  }
  // A 0-terminated text, cut at end when it has no terminator there.
  Str8 text();
  // A field of n bytes holding a text up to its first 0 (all n bytes without one).
  Str8 fixedText(Int n);
};
}  // namespace XN
