#pragma once
// MemberDesc: where one data member lies inside the records of a program's array (a byte offset
// and a byte size) and of which kind it is (DATA_TYPE), so that lists, menus and combo boxes
// can show, compare and edit any record type without knowing it. Every read converts the
// member to the requested type, every write converts a value into the member; or, when set,
// to_text and from_text convert the whole record to and from text instead.
//
// Member types and the sizes they accept (any other size of a type reads as no value: an empty
// text, 0, false, a zero vector; asIndex gives -1). Sizes are those of this build's types, so
// pointer members take sizeof(void *), texts sizeof(Str), dates sizeof(DateTime):
//   DATA_CHAR         16-bit text inside the record, size / 2 characters (any size)
//   DATA_CHAR_PTR     pointer to 16-bit text               DATA_CHAR8, DATA_CHAR8_PTR: 8-bit
//   DATA_STR          Str                                  DATA_STR8: Str8
//   DATA_BOOL         one byte                             DATA_INT, DATA_UINT: 1, 2, 4, 8
//   DATA_REAL         Flt or Dbl                           DATA_PTR: a pointer ("0x" + 16 digits)
//   DATA_VEC2         Vec2 or VecD2                        DATA_VEC: Vec or VecD
//   DATA_VEC4         Vec4 or VecD4                        DATA_VECI2: VecI2
//   DATA_VECI         VecB or VecI                         DATA_VECI4: VecB4 or VecI4
//   DATA_COLOR        VecB, Color, Vec, Vec4, VecD or VecD4 (bytes 0..255, reals 0..1)
//   DATA_IMAGE        an Image inside the record           DATA_IMAGE_PTR: Image *
//   DATA_IMAGEPTR     ImagePtr (counted)                   DATA_DATE_TIME: DateTime
//   DATA_UID          UID                                  DATA_KEY_SHORTCUT: KeyShortcut
//   DATA_CHECK        a Bool byte shown as a check mark    DATA_SUBMENU: an Int or a pointer
//                                                          shown as a sub-menu mark (read whole)
// Text forms (asText): texts as they are (8-bit widened), numbers in decimal, reals with the
// given precision (INT_MAX: 3 digits for a Flt, 9 for a Dbl; "NaN", "Inf", "-Inf"), vectors
// and colours their components joined by ", ", an image pointer its name in the image cache,
// dates with seconds, UIDs as 32 hexadecimal digits, key shortcuts as "Ctrl+Shift+A"; marks,
// images inside the record and DATA_NONE empty.
//
// compare gives -1, 0 or 1: texts ignore case (with compare_numbers digit runs order by their
// value, so "item2" sorts before "item10"); numbers and vectors (component after component, x
// first; the float vectors also accept half layouts of 4, 6 and 8 bytes) numerically, NaN equal
// to anything; images by size (width, height, depth) then address, a missing image first; dates
// and UIDs in time and numeric order; colours, key shortcuts and marks always equal.
//
// A null record reads as no value, compares equal and is never written. Plain data, any thread
// for the conversions (image names and writes go through the image cache's own lock).
#include <climits>

#include "base/Types.h"
#include "math/Color.h"
#include "string/Str.h"

namespace XN {
class Image;
class ListColumn;
struct UID;
struct Vec2;
struct Vec4;

enum DATA_TYPE : Int {
  DATA_NONE,
  DATA_CHAR,
  DATA_CHAR_PTR,
  DATA_CHAR8,
  DATA_CHAR8_PTR,
  DATA_STR,
  DATA_STR8,
  DATA_BOOL,
  DATA_INT,
  DATA_UINT,
  DATA_REAL,
  DATA_PTR,
  DATA_VEC2,
  DATA_VEC,
  DATA_VEC4,
  DATA_VECI2,
  DATA_VECI,
  DATA_VECI4,
  DATA_COLOR,
  DATA_IMAGE,
  DATA_IMAGE_PTR,
  DATA_IMAGEPTR,
  DATA_DATE_TIME,
  DATA_UID,
  DATA_KEY_SHORTCUT,
  DATA_CHECK,
  DATA_SUBMENU,
  DATA_NUM,
};

// The byte offset of a data member inside its class.
template <typename Record, typename T> Int MemberOffset(T Record::*member) {
  alignas(Record) static const Byte storage[sizeof(Record)] = {};
  const Record *record = reinterpret_cast<const Record *>(storage);
  return Int(reinterpret_cast<const Byte *>(&(record->*member)) - storage);
}

struct MemberDesc {
  Int type = DATA_NONE;
  Int offset = 0;  // of the member inside a record
  Int size = 0;    // of the member
  Bool compare_numbers = false;  // texts compare digit runs by value
  // When set, every read goes through the record's text, every write through from_text.
  Str (*to_text)(CPtr record) = nullptr;
  void (*from_text)(Ptr record, const Str &text) = nullptr;

  // The three fields, compare_numbers true and no text functions.
  MemberDesc &set(Int type, Int offset, Int size);

  Str asText(CPtr record, Int precision = INT_MAX) const;
  // Texts are true when they exist and do not start with '0' (an empty Str with storage is
  // true); with to_text a non-zero number or "true". Numbers, vectors, colours, UIDs: any
  // component non-zero; pointers: not null; key shortcuts: a key is set.
  Bool asBool(CPtr record) const;
  // Texts parsed; reals rounded half away from zero; 8-byte integers cut to their low 32 bits;
  // vectors and colours their first component; pointers and UIDs their first 32 bits; key
  // shortcuts 1 when set.
  Int asInt(CPtr record) const;
  // As asInt, but -1 for a null record and for types and sizes without an Int value.
  Int asIndex(CPtr record) const;
  // Texts parsed; vectors their first component; byte colours the first byte / 255; pointers
  // and key shortcuts 1 or 0; UIDs their first word.
  Flt asFlt(CPtr record) const;
  Dbl asDbl(CPtr record) const;
  // Scalars (pointers as 1 or 0) give (v, v); vectors and UIDs their first two components;
  // byte colours / 255.
  Vec2 asVec2(CPtr record) const;
  // A colour: Bool (b, b, b, b); float vectors of 3 and 4 components as they are, integer
  // vectors and byte colours / 255, three components with w = 1; texts only through to_text;
  // every other type zero.
  Vec4 asVec4(CPtr record) const;
  // Texts parsed as hexadecimal UID text; a UID copied; scalars their value in the first word.
  UID asUID(CPtr record) const;
  // DATA_IMAGE the member's address, the image pointers what they hold; else null.
  Image *image(CPtr record) const;
  Int compare(CPtr a, CPtr b) const;

  // Writes (nothing for a null record; with from_text the value's text goes to it): text
  // members take the value's text (Bool "1"/"0", Flt 3 digits, Dbl 9, vectors their component
  // form, UIDs hex; inline texts cut to their room, pointer texts never written); Bool members
  // value != 0; integers truncate an Int (8 bytes sign-extended) and round a real half away
  // from zero (unsigned: + 0.5, truncated); vectors take a scalar in every component and a
  // vector component by component, the missing ones 0; byte colours value * 255 clamped, a
  // missing blue 0 and alpha 1; UIDs a number in their first word. From text every member
  // parses with its own layout's reader. Pointers, images inside records, key shortcuts and
  // marks are never written.
  void fromBool(Ptr record, Bool value) const;
  void fromInt(Ptr record, Int value) const;
  void fromFlt(Ptr record, Flt value) const;
  void fromDbl(Ptr record, Dbl value) const;
  void fromVec2(Ptr record, const Vec2 &value) const;
  void fromVec4(Ptr record, const Vec4 &value) const;
  void fromUID(Ptr record, const UID &value) const;
  void fromText(Ptr record, const Str &text) const;

  // The member holds an integer (DATA_INT, DATA_UINT of a size they accept).
  Bool isInteger() const;
  // The member holds reals in double precision (DATA_REAL, DATA_VEC2, DATA_VEC, DATA_VEC4 and
  // DATA_COLOR of their Dbl layouts).
  Bool isDouble() const;

  // The mark image of a DATA_CHECK or DATA_SUBMENU cell of column: the skin's (the column's,
  // else the GUI's) menu check or sub-menu image with its colour in color; null for any other
  // type, a null record, an unset mark or no skin. A check column with a linked description
  // shows its mark when that description's asInt of the record is odd, at an eighth of the
  // colour's alpha when the byte is 0.
  Image *checkImage(CPtr record, const ListColumn &column, Color &color) const;

  static Bool isText(Int type) { return type >= DATA_CHAR && type <= DATA_STR8; }
  static Bool isImage(Int type) { return type >= DATA_IMAGE && type <= DATA_IMAGEPTR; }
  // -1 (cells aligned to their right side) for the number-like types 7..14 and key shortcuts,
  // else 1.
  static Int defaultAlign(Int type) {
    return (type >= DATA_BOOL && type <= DATA_VEC4) || type == DATA_KEY_SHORTCUT ? -1 : 1;
  }

 private:
  CPtr member(CPtr record) const { return static_cast<const Byte *>(record) + offset; }
  Ptr member(Ptr record) const { return static_cast<Byte *>(record) + offset; }
};
}  // namespace XN
