/*
 * Turns a member's declared type and byte size into a layout, then reads and writes the member
 * through that layout. LayoutOf comes first: it matches the type against the sizes it accepts and
 * answers kind NONE for a mismatch. The readers and WriteComponent trust the layout they are given
 * and do not check it against the memory, so it must come from the same type and size as the
 * member. They take the member's address, not the record's. Numeric components are mostly moved
 * with memcpy, which lets them lie unaligned, and integers rely on little-endian order. No state
 * is kept between calls.
 */
#include "gui/MemberLayout.h"

#include <cmath>
#include <climits>
#include <cstring>

#include "gui/MemberDesc.h"
#include "image/ImagePtr.h"
#include "input/KeyShortcut.h"
#include "math/HalfConvert.h"
#include "platform/DateTime.h"
#include "platform/UID.h"

namespace XN {
namespace {
// count and comp_size are narrowed to Byte; the callers here pass at most 4 components of at most
// 8 bytes.
MemberLayout NumbersLayout(Int count, CompType comp, Int comp_size, Bool byte_color = false) {
  MemberLayout l;
  l.kind = MemberKind::NUMBERS, l.comp = comp, l.count = Byte(count), l.comp_size = Byte(comp_size);
  l.byte_color = byte_color;
  return l;
}

MemberLayout KindLayout(MemberKind kind) {
  MemberLayout l;
  l.kind = kind;
  return l;
}

// A float vector of count components: Flt, Dbl or (halves) Half layouts.
MemberLayout RealLayout(Int count, Int size, Bool halves) {
  // The size alone tells the formats apart: with three components 12 bytes are Flt, 24 are Dbl
  // and, if halves is set, 6 are Half. Another size, such as 16, gives kind NONE.
  if (size == count * 4) return NumbersLayout(count, CompType::REAL, 4);
  if (size == count * 8) return NumbersLayout(count, CompType::REAL, 8);
  if (halves && size == count * 2) return NumbersLayout(count, CompType::HALF, 2);
  return {};
}

Bool IntegerSize(Int size) { return size == 1 || size == 2 || size == 4 || size == 8; }

// The nearest Long, halves away from zero, saturated; NaN gives 0.
Long RoundLong(Dbl v) {
  if (!(v == v)) return 0;
  // Adding half and then truncating rounds away from zero: -2.5 becomes -3.0 and then -3.
  v = v >= 0 ? v + 0.5 : v - 0.5;
  // The limits are checked before the cast, which is undefined outside Long's range. As a Dbl the
  // constant is 2^63, already one too many, hence >=.
  if (v >= 9223372036854775807.0) return LLONG_MAX;
  if (v <= -9223372036854775808.0) return LLONG_MIN;
  return Long(v);
}

// v truncated towards zero to a Long, saturated; NaN gives 0.
Long TruncLong(Dbl v) {
  if (!(v == v)) return 0;
  if (v >= 9223372036854775807.0) return LLONG_MAX;
  if (v <= -9223372036854775808.0) return LLONG_MIN;
  return Long(v);
}

ULong TruncULong(Dbl v) {
  // Zero, negatives and NaN go through the signed conversion: -1 becomes all one bits and NaN
  // becomes 0.
  if (!(v > 0)) return ULong(TruncLong(v));
  return v >= 18446744073709551615.0 ? ~0ull : ULong(v);
}
}  // namespace

MemberLayout LayoutOf(Int type, Int size, Bool halves) {
  constexpr Int ptr = Int(sizeof(void *));
  switch (type) {
    // Inline texts accept whatever size they are given, since the size is their room; MemberText16
    // and MemberText8 need it passed again.
    case DATA_CHAR: return KindLayout(MemberKind::CHARS);
    case DATA_CHAR8: return KindLayout(MemberKind::CHARS8);
    case DATA_CHAR_PTR: return size == ptr ? KindLayout(MemberKind::CHARS_PTR) : MemberLayout{};
    case DATA_CHAR8_PTR: return size == ptr ? KindLayout(MemberKind::CHARS8_PTR) : MemberLayout{};
    case DATA_STR: return size == Int(sizeof(Str)) ? KindLayout(MemberKind::STR) : MemberLayout{};
    case DATA_STR8: return size == Int(sizeof(Str8)) ? KindLayout(MemberKind::STR8) : MemberLayout{};
    case DATA_BOOL: return size == 1 ? NumbersLayout(1, CompType::UNSIGNED, 1) : MemberLayout{};
    case DATA_INT: return IntegerSize(size) ? NumbersLayout(1, CompType::SIGNED, size) : MemberLayout{};
    case DATA_UINT: return IntegerSize(size) ? NumbersLayout(1, CompType::UNSIGNED, size) : MemberLayout{};
    case DATA_REAL: return RealLayout(1, size, false);
    case DATA_PTR:
      if (size != ptr) return {};
      {
        MemberLayout l = NumbersLayout(1, CompType::UNSIGNED, ptr);
        // Changing just the kind keeps numbers() true, so ReadNumbers can fetch the address, while
        // WriteNumbers, which asks for NUMBERS, leaves the pointer alone.
        l.kind = MemberKind::PTR;
        return l;
      }
    case DATA_VEC2: return RealLayout(2, size, halves);
    case DATA_VEC: return RealLayout(3, size, halves);
    case DATA_VEC4: return RealLayout(4, size, halves);
    case DATA_VECI2: return size == 8 ? NumbersLayout(2, CompType::SIGNED, 4) : MemberLayout{};
    case DATA_VECI:
      // Three bytes mean unsigned byte components and 12 mean signed Ints. byte_color stays false,
      // so these bytes are not taken for a colour.
      if (size == 3) return NumbersLayout(3, CompType::UNSIGNED, 1);
      return size == 12 ? NumbersLayout(3, CompType::SIGNED, 4) : MemberLayout{};
    case DATA_VECI4:
      if (size == 4) return NumbersLayout(4, CompType::UNSIGNED, 1);
      return size == 16 ? NumbersLayout(4, CompType::SIGNED, 4) : MemberLayout{};
    case DATA_COLOR:
      // For bytes the size is also the component count: 4 includes alpha, 3 does not. The real
      // formats divide it by the component size, so 32 bytes are four Dbl.
      if (size == 3 || size == 4) return NumbersLayout(size, CompType::UNSIGNED, 1, true);
      if (size == 12 || size == 16) return NumbersLayout(size / 4, CompType::REAL, 4);
      if (size == 24 || size == 32) return NumbersLayout(size / 8, CompType::REAL, 8);
      return {};
    case DATA_IMAGE: return size == Int(sizeof(Image)) ? KindLayout(MemberKind::IMAGE) : MemberLayout{};
    case DATA_IMAGE_PTR: return size == ptr ? KindLayout(MemberKind::IMAGE_PTR) : MemberLayout{};
    case DATA_IMAGEPTR: return size == Int(sizeof(ImagePtr)) ? KindLayout(MemberKind::IMAGE_REF) : MemberLayout{};
    case DATA_DATE_TIME: return size == Int(sizeof(DateTime)) ? KindLayout(MemberKind::DATE_TIME) : MemberLayout{};
    case DATA_UID:
      if (size != Int(sizeof(UID))) return {};
      {
        MemberLayout l = NumbersLayout(4, CompType::UNSIGNED, 4);
        l.kind = MemberKind::UID;
        return l;
      }
    case DATA_KEY_SHORTCUT: return size == Int(sizeof(KeyShortcut)) ? KindLayout(MemberKind::KEY) : MemberLayout{};
    case DATA_CHECK: return size == 1 ? KindLayout(MemberKind::CHECK) : MemberLayout{};
    case DATA_SUBMENU: return size == 4 || size == ptr ? KindLayout(MemberKind::SUBMENU) : MemberLayout{};
  }
  return {};
}

Bool MemberNumbers::anyNonZero() const {
  // Bounded by n, so numbers from a layout without any give false. NaN differs from 0 and counts
  // as nonzero.
  for (Int k = 0; k < n; k++)
    if (v[k] != 0) return true;  // a negative zero is zero
  return false;
}

MemberNumbers ReadNumbers(const MemberLayout &l, CPtr member) {
  MemberNumbers out;
  // n = 0 and zeroed values tell the caller that there was nothing to read; asVec4 depends on
  // this.
  if (!l.numbers()) return out;
  out.n = l.count;
  out.real = l.real();
  const Byte *p = static_cast<const Byte *>(member);
  for (Int k = 0; k < l.count; k++, p += l.comp_size) {
    Long bits = 0;
    Dbl v = 0;
    switch (l.comp) {
      case CompType::SIGNED: {
        // Going through a signed type of the same width extends the sign: bytes FF FF give -1
        // here, but 65535 in the unsigned branch.
        if (l.comp_size == 1) bits = static_cast<const SByte *>(static_cast<CPtr>(p))[0];
        else if (l.comp_size == 2) { Short s; std::memcpy(&s, p, 2); bits = s; }
        else if (l.comp_size == 4) { Int s; std::memcpy(&s, p, 4); bits = s; }
        else std::memcpy(&bits, p, 8);
        v = Dbl(bits);
      } break;
      case CompType::UNSIGNED: {
        // Must start at 0, because the copy fills just comp_size bytes and the rest would be left
        // undefined.
        ULong u = 0;
        std::memcpy(&u, p, l.comp_size);  // little-endian: the low bytes
        bits = Long(u);
        // Converted from u and not from bits: an 8-byte value of 2^63 or more is negative as a
        // Long but must stay positive as a real.
        v = Dbl(u);
      } break;
      case CompType::REAL:
        if (l.comp_size == 4) { Flt f; std::memcpy(&f, p, 4); v = f; }
        else std::memcpy(&v, p, 8);
        break;
      case CompType::HALF: {
        Half h;
        std::memcpy(&h, p, 2);
        v = F32From16(h);
      } break;
    }
    // For real components bits is still 0, so first carries nothing and callers must use v.
    if (k == 0) out.first = bits;
    out.v[k] = v;
  }
  return out;
}

void WriteComponent(const MemberLayout &l, Ptr member, Int k, Dbl value, Bool integer_source) {
  // k is not checked; it must be below l.count or the write lands outside the member.
  Byte *p = static_cast<Byte *>(member) + k * l.comp_size;
  switch (l.comp) {
    case CompType::REAL:
      if (l.comp_size == 4) {
        const Flt f = Flt(value);
        std::memcpy(p, &f, 4);
      } else {
        std::memcpy(p, &value, 8);
      }
      return;
    case CompType::HALF: {
      const Half h = F16From32(Flt(value));
      std::memcpy(p, &h, 2);
      return;
    }
    case CompType::SIGNED:
    case CompType::UNSIGNED: break;
  }
  ULong bits;
  // Through Long first, so that negatives keep their two's complement bits: -1 in two bytes is FF
  // FF. There is no range check, so the source must fit a Long; Ints, Bools and colour bytes do.
  if (integer_source) bits = ULong(Long(value));
  else if (l.count > 1) bits = ULong(RoundLong(value));
  else if (l.comp_size == 8) bits = l.comp == CompType::SIGNED ? ULong(TruncLong(value)) : TruncULong(value);
  else if (l.comp == CompType::SIGNED) bits = ULong(RoundLong(value));
  else bits = ULong(TruncLong(value + 0.5));
  std::memcpy(p, &bits, l.comp_size);  // little-endian: the low bytes
}

namespace {
// An inline text of room characters: itself when a 0 ends it there, else its characters copied
// into temp.
template <typename C, typename S> const C *BoundedText(CPtr member, Int room, S &temp) {
  const C *text = static_cast<const C *>(member);
  // Looks no further than room, since the bytes after it belong to other members. A text that ends
  // inside is returned in place and temp is left untouched.
  for (Int i = 0; i < room; i++)
    if (!text[i]) return text;
  temp.clear();
  for (Int i = 0; i < room; i++) temp += text[i];
  // The result points into temp, so it lasts only while the caller keeps temp alive and unchanged.
  return temp;
}

template <typename C> const C *PointedText(CPtr member) {
  const C *text;
  // Copies out the pointer, not the characters; the result can be null and the caller must test
  // it.
  std::memcpy(&text, member, sizeof(text));
  return text;
}
}  // namespace

CChar *MemberText16(const MemberLayout &l, CPtr member, Int size, Str &temp) {
  switch (l.kind) {
    // size is in bytes and a Char takes two, so 16 bytes have room for 8 characters.
    case MemberKind::CHARS: return BoundedText<Char>(member, size / 2, temp);
    case MemberKind::CHARS_PTR: return PointedText<Char>(member);
    case MemberKind::STR: return *static_cast<const Str *>(member);
    default: return nullptr;
  }
}

CChar8 *MemberText8(const MemberLayout &l, CPtr member, Int size, Str8 &temp) {
  switch (l.kind) {
    case MemberKind::CHARS8: return BoundedText<Char8>(member, size, temp);
    case MemberKind::CHARS8_PTR: return PointedText<Char8>(member);
    case MemberKind::STR8: return *static_cast<const Str8 *>(member);
    default: return nullptr;
  }
}
}  // namespace XN
