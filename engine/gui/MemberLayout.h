#pragma once
// How MemberDesc sees a member of a given type and size: its kind and, for the members made of
// numbers (Bool, integers, reals, vectors, colours, pointers, UIDs), the count, type and size
// of their components, with the reading and writing of those components. Internal to the
// member descriptions.
#include "base/Types.h"
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
enum class MemberKind : Byte {
  NONE,  // no value: DATA_NONE, an unknown type or a size the type does not accept
  CHARS,       // 16-bit text inside the record
  CHARS_PTR,   // pointer to 16-bit text
  CHARS8,      // 8-bit text inside the record
  CHARS8_PTR,  // pointer to 8-bit text
  STR,
  STR8,
  NUMBERS,  // Bool, integers, reals, vectors and colours
  PTR,      // one unsigned component of pointer size
  IMAGE,
  IMAGE_PTR,
  IMAGE_REF,  // ImagePtr
  DATE_TIME,
  UID,  // four unsigned 32-bit components
  KEY,
  CHECK,
  SUBMENU,
};

enum class CompType : Byte { SIGNED, UNSIGNED, REAL, HALF };

struct MemberLayout {
  MemberKind kind = MemberKind::NONE;
  CompType comp = CompType::SIGNED;
  Byte count = 0;      // components
  Byte comp_size = 0;  // bytes of one component
  Bool byte_color = false;  // a DATA_COLOR of bytes: 0..255 stands for 0..1

  Bool numbers() const { return kind == MemberKind::NUMBERS || kind == MemberKind::PTR || kind == MemberKind::UID; }
  Bool real() const { return comp == CompType::REAL || comp == CompType::HALF; }
};

// The layout of a member; halves: the float vectors also accept half-float layouts.
MemberLayout LayoutOf(Int type, Int size, Bool halves = false);

// The components of a numbers member: v as reals (unsigned 8-byte values through ULong), first
// the exact bits of the first one when it is an integer.
struct MemberNumbers {
  Int n = 0;
  Bool real = false;
  Long first = 0;
  Dbl v[4] = {};

  Bool anyNonZero() const;
};
MemberNumbers ReadNumbers(const MemberLayout &layout, CPtr member);

// Writes component k: an integer component gets value rounded half away from zero (unsigned
// scalars: value + 0.5 truncated, 8-byte ones the 64-bit conversion) and keeps its low bits;
// integer_source: value holds an Int, stored by truncation (8 bytes sign-extended).
void WriteComponent(const MemberLayout &layout, Ptr member, Int k, Dbl value, Bool integer_source);

// The 16-bit or 8-bit text of a text member (empty for other kinds): inline texts end at their
// first 0 or after their room. temp holds the characters when they must be copied.
CChar *MemberText16(const MemberLayout &layout, CPtr member, Int size, Str &temp);
CChar8 *MemberText8(const MemberLayout &layout, CPtr member, Int size, Str8 &temp);
}  // namespace XN
