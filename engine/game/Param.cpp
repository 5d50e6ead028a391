/*
 * Changes a parameter's value by clearing, copying, parsing or converting it. The type field
 * decides which union member counts and whether text carries the value, so a change must keep them
 * in step. Conversions meet in setType, which reads a temporary copy of the old value through the
 * as... readers and writes into wiped fields; setValue runs setType on a temporary, so that the
 * target keeps its own type. Identifier lists parsed or converted here are stored by setIDs.
 */
#include "game/Param.h"

#include "calc/TextValue.h"
#include "game/ParamIDs.h"
#include "memory/Memc.h"
#include "memory/Memory.h"
#include "string/NumberText.h"

namespace XN {
namespace {
// Bytes of the value each type keeps in value; the text types keep none there but type 4's UID.
constexpr Int ValueBytes[PARAM_NUM] = {1, 4, 4, 0, 16, 8, 12, 16, 4, 16, 0};

void ZeroValue(Param::Value &value) { Zero(&value, Int(sizeof(value))); }
}  // namespace

Param &Param::del() {
  type = PARAM_BOOL;
  enum_type = nullptr;
  name.del();
  text.del();
  ZeroValue(value);
  return *this;
}

Param &Param::clearValue() {
  if (UInt(type) >= UInt(PARAM_NUM)) return *this;
  if (type == PARAM_STR || type == PARAM_ENUM || type == PARAM_ID_ARRAY) text.clear();
  // Zeroes just the type's own bytes, 8 for PARAM_VEC2, so the rest of the union may keep old
  // data.
  Zero(&value, ValueBytes[type]);
  return *this;
}

Param &Param::copyValue(const Param &src) {
  type = src.type;
  enum_type = src.enum_type;
  value = src.value;
  text = src.text;
  return *this;
}

Str Param::asText(Int precision) const {
  switch (type) {
    case PARAM_BOOL: return TextInt(Int(value.raw[0]));
    case PARAM_INT: return TextInt(value.i);
    case PARAM_FLT: return TextDbl(value.f, precision);
    case PARAM_STR:
    case PARAM_ENUM: return text;
    case PARAM_VEC2: return value.v2.asText(precision);
    case PARAM_VEC: return value.v.asText(precision);
    case PARAM_VEC4: return value.v4.asText(precision);
    case PARAM_COLOR: return value.c.asText();
    case PARAM_ID: return value.id.asHex();
    case PARAM_ID_ARRAY: {
      Int count = idCount();
      Str lines;
      if (!count) return lines;
      // Each identifier takes 32 digits, with a line break between two of them: 2 identifiers need
      // 33 * 2 - 1 = 65 characters. The empty list has returned already, as it would ask for -1.
      lines.reserve(33 * count - 1);
      for (Int i = 0; i < count; i++) {
        if (i) lines += Char('\n');
        lines += ParamIDAt(text, i).asHex();
      }
      return lines;
    }
    default: return Str();
  }
}

// Type 10 from lines of identifiers; lines that are no identifier are left out.
void Param::idsFromText(const Str &lines) {
  Memc<UID> ids;
  CChar *line = lines;
  // Running i up to the length itself closes the last line, which needs no line break after it. In
  // "A\nB", i = 1 ends the range 0 to 1 and i = 3 the range 2 to 3.
  for (Int start = 0, i = 0; i <= lines.length(); i++)
    if (i == lines.length() || lines[i] == '\n') {
      Str one;
      for (Int c = start; c < i; c++) one += line[c];
      UID id;
      if (id.fromText(one)) ids.add(id);
      start = i + 1;
    }
  setIDs(ids.data(), ids.elms(), false);
}

// Type 4 from an element name: the text kept, the UID that of e's element of that name or zero.
void Param::enumFromText(const Str &name, Enum *e) {
  // The name is kept even when no element matches, so a later setType with another enumeration can
  // still match it.
  text = name;
  value.id.zero();
  if (e)
    if (const EnumElm *elm = e->elm(e->find(static_cast<CChar *>(text)))) value.id = elm->id;
}

// Type 4 from a UID and a text as read or held: e's element of that UID names it, else the
// element named like the text gives the UID, else both stay.
void Param::enumFromUID(const UID &id, const Str &name, Enum *e) {
  value.id = id;
  text = name;
  if (!e) return;
  if (const EnumElm *elm = e->elm(e->find(id))) {
    // The UID wins over the text, so a renamed element gets its present name.
    text = elm->name;
  } else if (const EnumElm *elm = e->elm(e->find(static_cast<CChar *>(name)))) {
    value.id = elm->id;
  }
}

Param &Param::setType(Int new_type, Enum *e) {
  if (UInt(new_type) >= UInt(PARAM_NUM)) return *this;
  if (new_type == type && (type != PARAM_ENUM || e == enum_type)) return *this;
  // The readers choose by type and read the union that is about to be overwritten, so they need a
  // separate copy.
  Param old;
  old.copyValue(*this);
  ZeroValue(value);
  text.clear();
  enum_type = nullptr;
  type = new_type;
  switch (new_type) {
    case PARAM_BOOL: value.raw[0] = old.asBool(); break;
    case PARAM_INT: value.i = old.asInt(); break;
    case PARAM_FLT: value.f = old.asFlt(); break;
    case PARAM_VEC2: value.v2 = old.asVec2(); break;
    case PARAM_VEC: value.v = old.asVec(); break;
    case PARAM_VEC4: value.v4 = old.asVec4(); break;
    case PARAM_COLOR: value.c = old.asColor(); break;
    case PARAM_ID: value.id = old.asUID(); break;
    case PARAM_STR:
      // An element name is copied as it is. Other single values that read as false become empty
      // text: int 0 gives an empty string, int 5 gives "5".
      if (old.type == PARAM_ENUM) text = old.text;
      else if (old.type == PARAM_ID_ARRAY || old.asBool()) text = old.asText(-6);
      break;
    case PARAM_ENUM:
      enum_type = e;
      if (old.type == PARAM_STR) enumFromText(old.text, e);
      else if (old.type == PARAM_ENUM) enumFromUID(old.value.id, old.text, e);
      else if (old.type == PARAM_ID) enumFromUID(old.value.id, Str(), e);
      break;
    case PARAM_ID_ARRAY:
      // A single identifier becomes a list of one; single is false because setIDs would otherwise
      // switch the type back to PARAM_ID.
      if (old.type == PARAM_STR) idsFromText(old.text);
      else if (old.type == PARAM_ID) setIDs(&old.value.id, 1, false);
      break;
  }
  return *this;
}

Param &Param::setValue(const Param &src) {
  if (UInt(type) >= UInt(PARAM_NUM) || &src == this) return *this;
  if (src.type == type) {
    value = src.value;
    text = src.text;
    return *this;
  }
  Param converted;
  converted.copyValue(src);
  // Passing this parameter's enum_type makes a PARAM_ENUM look the converted value up in its own
  // enumeration.
  converted.setType(type, enum_type);
  value = converted.value;
  text = converted.text;
  return *this;
}

Param &Param::fromText(const Str &source) {
  Str t = source;  // source may be this parameter's own text
  switch (type) {
    case PARAM_BOOL: clearValue(); value.raw[0] = TextBool(t); break;
    case PARAM_INT: value.i = TextInt(t); break;
    case PARAM_FLT: value.f = TextFlt(t); break;
    case PARAM_STR: text = t; break;
    case PARAM_ENUM: {
      // Unlike in enumFromText, an unknown name is not kept: the text becomes empty and the UID
      // zero.
      const EnumElm *elm = enum_type ? enum_type->elm(enum_type->find(static_cast<CChar *>(t))) : nullptr;
      text = elm ? Str(elm->name) : Str();
      value.id = elm ? elm->id : UIDZero;
      break;
    }
    case PARAM_VEC2: value.v2 = TextVec2(t); break;
    case PARAM_VEC: value.v = TextVec(t); break;
    case PARAM_VEC4: value.v4 = TextVec4(t); break;
    case PARAM_COLOR: value.c = TextColor(t); break;
    case PARAM_ID:
      if (!value.id.fromText(t)) value.id.zero();
      break;
    case PARAM_ID_ARRAY: idsFromText(t); break;
  }
  return *this;
}

Param &Param::fromInt(Int v) {
  switch (type) {
    case PARAM_BOOL: value.raw[0] = v != 0; break;
    case PARAM_INT: value.i = v; break;
    case PARAM_FLT: value.f = Flt(v); break;
    case PARAM_STR: text = TextInt(v); break;
    case PARAM_ENUM:
      if (const EnumElm *elm = enum_type ? enum_type->elm(v) : nullptr) {
        text = elm->name;
        value.id = elm->id;
      } else {
        text.clear();
        value.id.zero();
      }
      break;
    case PARAM_VEC2: value.v2 = Vec2(Flt(v), Flt(v)); break;
    case PARAM_VEC: value.v = Vec(Flt(v), Flt(v), Flt(v)); break;
    case PARAM_VEC4: value.v4 = Vec4(Flt(v), Flt(v), Flt(v), Flt(v)); break;
    // Byte(v) keeps the low 8 bits, so 300 gives 44.
    case PARAM_COLOR: value.c = Color(Byte(v), Byte(v), Byte(v), 255); break;
  }
  return *this;
}

Param &Param::setIDs(const UID *ids, Int count, Bool single) {
  enum_type = nullptr;
  // ids must not point into this parameter's value, which is wiped before ids is read; setType
  // passes the identifier of its copy.
  ZeroValue(value);
  if (single && count == 1) {
    type = PARAM_ID;
    value.id = ids[0];
    text.clear();
  } else {
    type = PARAM_ID_ARRAY;
    text = ParamIDsText(ids, count);
  }
  return *this;
}
}  // namespace XN
