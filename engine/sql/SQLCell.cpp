/*
 * Converts one SQLite value to the type a caller asks for. Each CellTo switches on the cell's
 * type; the number versions share CellNumber and pass it their own rules for integers, reals and
 * texts. The character buffer versions first convert to a string and then cut it. A null cell
 * falls to the failing branch.
 */
#include "sql/SQLCell.h"

#include "calc/TextValue.h"
#include "file/File.h"
#include "memory/Memory.h"
#include "string/NumberText.h"

namespace XN {
namespace {
// The first min(size, n) bytes of the blob as a little-endian value.
ULong BlobBits(const SQLCell &cell, Int n) {
  // Goes from the last byte down, so the first byte ends lowest: bytes 01 02 with n = 4 give
  // 0x0201 = 513. n must not exceed the 8 bytes of a ULong.
  ULong value = 0;
  const Int count = cell.b.elms() < n ? cell.b.elms() : n;
  for (Int i = count - 1; i >= 0; i--) value = value << 8 | cell.b[i];
  return value;
}

// Converts a cell to a number: `integer` and `real` take integer and real cells, `text` parses a
// text cell, and a blob gives its first sizeof(T) bytes.
template <typename T, typename FromInt, typename FromReal, typename FromText>
Bool CellNumber(const SQLCell &cell, T &out, FromInt integer, FromReal real, FromText text) {
  out = T(0);
  switch (cell.type) {
    case ColLong: out = integer(cell.l); return true;
    case ColDouble: out = real(cell.d); return true;
    case ColText: out = text(static_cast<CChar *>(cell.s)); return true;
    case ColBinary: {
      // The bytes are taken as the memory image of T, so for Flt and Dbl they are the bits of the
      // real, not an integer to convert. Missing high bytes are zero: a single FF read as Int
      // gives 255, not -1.
      const ULong bits = BlobBits(cell, Int(sizeof(T)));
      Copy(&out, &bits, Int(sizeof(T)));  // little-endian: the low bytes come first
      return true;
    }
    default: return false;
  }
}
}  // namespace

// The cast drops the fraction, so the half is added in the direction of the sign: -2.5 becomes
// -3.0 and gives -3, -2.4 becomes -2.9 and gives -2. The shifted value must fit an Int.
Int RoundHalfAway(Dbl x) { return Int(x >= 0 ? x + 0.5 : x - 0.5); }

Bool CellTo(const SQLCell &cell, Bool &out) {
  out = false;
  switch (cell.type) {
    case ColLong: out = cell.l != 0; return true;
    case ColDouble: out = cell.d != 0.0; return true;
    case ColText: out = TextBool(static_cast<CChar *>(cell.s)); return true;
    case ColBinary:
      // True when some byte is not zero; an empty blob gives false but still counts as converted.
      for (Byte b : cell.b) out |= b != 0;
      return true;
    default: return false;
  }
}

Bool CellTo(const SQLCell &cell, Byte &out) {
  // Larger values keep their low 8 bits: 300 gives 44.
  return CellNumber(cell, out, [](Long v) { return Byte(v); }, [](Dbl v) { return Byte(Long(v + 0.5)); },
                    [](CChar *t) { return Byte(TextUInt(t)); });
}
Bool CellTo(const SQLCell &cell, Int &out) {
  return CellNumber(cell, out, [](Long v) { return Int(v); }, RoundHalfAway, [](CChar *t) { return TextInt(t); });
}
Bool CellTo(const SQLCell &cell, UInt &out) {
  return CellNumber(cell, out, [](Long v) { return UInt(v); }, [](Dbl v) { return UInt(Long(v + 0.5)); },
                    [](CChar *t) { return TextUInt(t); });
}
Bool CellTo(const SQLCell &cell, Long &out) {
  // Reals lose their fraction here, while Int rounds: 2.7 gives 2 as Long and 3 as Int.
  return CellNumber(cell, out, [](Long v) { return v; }, [](Dbl v) { return Long(v); },
                    [](CChar *t) { return TextLong(t); });
}
Bool CellTo(const SQLCell &cell, ULong &out) {
  // C++ does not define turning a negative real into an unsigned type, so it goes through Long:
  // -1.0 gives the same bits as integer -1. Other values convert directly, since those above
  // Long's range still fit a ULong.
  return CellNumber(cell, out, [](Long v) { return ULong(v); }, [](Dbl v) { return v < 0 ? ULong(Long(v)) : ULong(v); },
                    [](CChar *t) { return TextULong(t); });
}
Bool CellTo(const SQLCell &cell, Flt &out) {
  return CellNumber(cell, out, [](Long v) { return Flt(v); }, [](Dbl v) { return Flt(v); },
                    [](CChar *t) { return TextFlt(t); });
}
Bool CellTo(const SQLCell &cell, Dbl &out) {
  return CellNumber(cell, out, [](Long v) { return Dbl(v); }, [](Dbl v) { return v; },
                    [](CChar *t) { return TextDbl(t); });
}

Bool CellTo(const SQLCell &cell, DateTime &out) {
  out.zero();
  if (cell.type == ColText) {
    out.fromText(cell.s);
    return true;
  }
  if (cell.type != ColBinary) return false;
  // The blob's byte order: second, minute, hour, day, month, then up to four bytes of year. A
  // shorter blob leaves the remaining fields zero.
  Byte *const fields[] = {&out.second, &out.minute, &out.hour, &out.day, &out.month};
  Int i = 0;
  for (; i < 5 && i < cell.b.elms(); i++) *fields[i] = cell.b[i];
  ULong year = 0;
  // Reads the year from byte 8 down to byte 5, low byte first: E8 07 00 00 gives 0x07E8 = 2024.
  // With five bytes or fewer the loop does not run and the year is 0.
  for (Int j = (cell.b.elms() < 9 ? cell.b.elms() : 9) - 1; j >= 5; j--) year = year << 8 | cell.b[j];
  out.year = Int(UInt(year));
  return true;
}

Bool CellTo(const SQLCell &cell, UID &out) {
  out.zero();
  switch (cell.type) {
    // A number fills the first half; the second stays zero from the call above.
    case ColLong: out.l[0] = ULong(cell.l); return true;
    case ColDouble: out.l[0] = cell.d < 0 ? ULong(Long(cell.d)) : ULong(cell.d); return true;
    case ColText: out.fromHex(cell.s); return true;
    case ColBinary: Copy(out.b, cell.b.data(), cell.b.elms() < 16 ? cell.b.elms() : 16); return true;
    default: return false;
  }
}

Bool CellTo(const SQLCell &cell, Str &out) {
  switch (cell.type) {
    case ColLong: out = TextInt(cell.l); return true;
    case ColDouble: out = TextDbl(cell.d, 9); return true;
    case ColText: out = cell.s; return true;
    case ColBinary: out = TextHex(cell.b.data(), cell.b.elms(), true); return true;
    default: out.clear(); return false;
  }
}

Bool CellTo(const SQLCell &cell, Str8 &out) {
  Str text;
  const Bool ok = CellTo(cell, text);
  out = text;
  return ok;
}

namespace {
template <typename C, typename S> Bool CellToBuffer(const SQLCell &cell, C *out, Int size) {
  if (size <= 0) return false;
  // Set before converting, so a failure leaves an empty text.
  out[0] = 0;
  S text;
  if (!CellTo(cell, text)) return false;
  const Int n = text.length() < size - 1 ? text.length() : size - 1;
  Copy(out, static_cast<const C *>(text), n * Int(sizeof(C)));
  out[n] = 0;
  return true;
}
}  // namespace

Bool CellTo(const SQLCell &cell, Char8 *out, Int size) { return CellToBuffer<Char8, Str8>(cell, out, size); }
Bool CellTo(const SQLCell &cell, Char *out, Int size) { return CellToBuffer<Char, Str>(cell, out, size); }

Bool CellTo(const SQLCell &cell, Mems<Byte> &out) {
  if (cell.type != ColBinary) {
    out.del();
    return false;
  }
  out = cell.b;
  return true;
}

Bool CellTo(const SQLCell &cell, File &out) {
  if (cell.type != ColBinary) return false;
  return out.put(cell.b.data(), cell.b.elms());
}

Bool CellTo(const SQLCell &cell, Ptr data, Int &size) {
  static constexpr Char no_text = 0;  // an empty text holds no characters, only the terminator
  CPtr from;
  Long have;
  switch (cell.type) {
    case ColLong: from = &cell.l, have = 8; break;
    case ColDouble: from = &cell.d, have = 8; break;
    case ColText:
      from = cell.s.length() ? static_cast<CChar *>(cell.s) : &no_text;
      // The terminator counts as data: "ab" takes (2 + 1) * 2 = 6 bytes. Computed as Long because
      // the byte count of a long text can exceed an Int.
      have = (Long(cell.s.length()) + 1) * Long(sizeof(Char));
      break;
    case ColBinary: from = cell.b.data(), have = cell.b.elms(); break;
    default: size = 0; return false;
  }
  // With room for 4 bytes, "ab" is copied without its terminator. A negative size counts as 0.
  size = Int(have < size ? have : (size > 0 ? size : 0));
  Copy(data, from, size);
  return true;
}
}  // namespace XN
