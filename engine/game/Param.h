#pragma once
// Param: one named, typed value of a game object description (Object.h). Eleven value types;
// every reader works on every type through one conversion table (ParamConvert.cpp), setType
// changes the type in place converting the value, and parameters order by name and then by
// type and value (objects keep them sorted that way and binary-search them by name).
//
// Identifier lists (PARAM_ID_ARRAY) are kept in text: 8 UTF-16 units (the 16 bytes) per UID,
// so the text length is 8 x count; the units may be 0.
//
// Record (ParamFile.cpp), written as version 4, read in versions 0-4:
//   byte version, byte type; type 4: the enumeration as a compact reference into "Enum";
//   the name; the value (1 byte for bool; 4 for int, float and colour; 8, 12, 16 for the
//   vectors; 16 for an id; the text for a string; 16-byte UID and text for an enumeration
//   value; var-uint count and count x 16 bytes for an id list).
// Older versions use other string forms and smaller type limits; the fixed-field form of the
// oldest object files reads 40- and 256-byte 8-bit fields, each forced to end in a 0.
#include "cache/Enum.h"
#include "math/Color.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "platform/UID.h"
#include "string/Str.h"

namespace XN {
class File;

enum PARAM_TYPE : Int {
  PARAM_BOOL,
  PARAM_INT,
  PARAM_FLT,
  PARAM_STR,
  PARAM_ENUM,
  PARAM_VEC2,
  PARAM_VEC,
  PARAM_VEC4,
  PARAM_COLOR,
  PARAM_ID,
  PARAM_ID_ARRAY,
  PARAM_NUM,
};

class Param {
 public:
  Int type = PARAM_BOOL;
  Enum *enum_type = nullptr;  // type 4: the element of "Enums" the value belongs to (not counted)
  Str name;
  union Value {
    Bool b;
    Int i;
    Flt f;
    Vec2 v2;
    Vec v;
    Vec4 v4;
    Color c;
    UID id;
    Byte raw[16];
  } value;
  Str text;  // type 3: the text; 4: the element name; 10: the identifiers

  Param() { del(); }

  Param &del();         // type 0, no enumeration, empty name and text, value zeroed
  Param &clearValue();  // the current type's zero value; type, name and enumeration kept
  Param &copyValue(const Param &src);  // type, enumeration, value and text; the name stays

  Bool asBool() const;
  Int asInt() const;
  Flt asFlt() const;
  Vec2 asVec2() const;
  Vec asVec() const;
  Vec4 asVec4() const;
  Color asColor() const;
  UID asUID() const;
  // Type 1: the int; type 4 with an enumeration: the element by UID, else by text; else -1.
  Int asEnumIndex() const;
  // Identifier i of type 9 (i 0) or 10; the zero UID otherwise.
  UID asID(Int i) const;
  Int idCount() const;  // 1 for type 9, the list's count for 10, else 0
  // Decimal for 0 and 1, precision digits for the reals, the text for 3 and 4, Color::asText,
  // 32 hex digits per identifier (one per line for 10); empty for other types.
  Str asText(Int precision = -6) const;

  // Converts the value into type (0-10; others ignored); e is the enumeration of type 4.
  Param &setType(Int type, Enum *e = nullptr);
  // Converts src's value into this parameter's own type.
  Param &setValue(const Param &src);
  Param &fromText(const Str &text);
  Param &fromInt(Int v);
  // Type 9 holding the one identifier when single and there is one, else type 10 of them all.
  Param &setIDs(const UID *ids, Int count, Bool single = true);

  Bool save(File &f) const;                // version 4; the file's ok flag
  Bool load(File &f, CChar *path = nullptr);  // versions 0-4; del and false on failure
  // The fixed-field form of object files version 0; a short read or a type above 10 leaves the
  // parameter cleared.
  void loadFixed(File &f);

 private:
  void idsFromText(const Str &text);
  void enumFromText(const Str &text, Enum *e);
  void enumFromUID(const UID &id, const Str &text, Enum *e);
};

// -1, 0 or 1: by type, then by value.
Int ParamValueCompare(const Param &a, const Param &b);
// -1, 0 or 1: by name (case-insensitive), then as ParamValueCompare.
Int ParamCompare(const Param &a, const Param &b);
}  // namespace XN
