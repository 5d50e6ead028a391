// The readers of a parameter: one table with a row per value type, each row giving the value as
// every reader's type. Types outside 0-10 read the last row: zero values.
#include <climits>

#include "calc/TextValue.h"
#include "game/Param.h"
#include "game/ParamIDs.h"

namespace XN {
namespace {
// Rounded half away from zero; NaN gives 0 and values beyond the Int range its limits.
Int RoundClampInt(Flt x) {
  // NaN is the one value unequal to itself. It must leave first, since it fails both range tests
  // and converting it to Int is undefined.
  if (!(x == x)) return 0;
  // As a Flt, 2147483647 rounds up to 2147483648, so each positive value below it fits an Int.
  if (x >= 2147483647.f) return INT_MAX;
  if (x <= -2147483648.f) return INT_MIN;
  // The cast cuts towards zero, hence the half added away from it: 2.5 becomes 3 and -2.5 becomes
  // -3.
  return x >= 0 ? Int(x + 0.5f) : Int(x - 0.5f);
}
// A unit value times 255, rounded half away from zero and clamped to a byte.
Byte UnitByte(Flt x) {
  // 0.5 gives 127.5 and so 128; 2 gives 510, clamped to 255; -1 gives -255, clamped to 0.
  Int v = RoundClampInt(x * 255);
  return Byte(v < 0 ? 0 : v > 255 ? 255 : v);
}
Color Grey(Byte c) { return Color(c, c, c, 255); }

constexpr Flt ByteUnit = 1.f / 255;

// One row of the table. Rows are filled by position, so the order of these members must match that
// in Readers.
struct ParamReaders {
  Bool (*asBool)(const Param &p);
  Int (*asInt)(const Param &p);
  Flt (*asFlt)(const Param &p);
  Vec2 (*asVec2)(const Param &p);
  Vec (*asVec)(const Param &p);
  Vec4 (*asVec4)(const Param &p);
  Color (*asColor)(const Param &p);
  UID (*asUID)(const Param &p);
};

// Zero values of every reader's type.
Bool NoBool(const Param &) { return false; }
Int NoInt(const Param &) { return 0; }
Flt NoFlt(const Param &) { return 0; }
Vec2 NoVec2(const Param &) { return Vec2(0, 0); }
Vec NoVec(const Param &) { return Vec(0, 0, 0); }
Vec4 NoVec4(const Param &) { return Vec4(0, 0, 0, 0); }
Color NoColor(const Param &) { return Color(0, 0, 0, 0); }
UID NoUID(const Param &) { return UIDZero; }

Flt EnumIndexFlt(const Param &p) { return Flt(p.asEnumIndex()); }
Int EnumIndex(const Param &p) { return p.asEnumIndex(); }
UID FirstID(const Param &p) { return p.asID(0); }

// The real vectors' row: N components held, from x on.
template <Int N> Bool VecBool(const Param &p) {
  // Walks the components from v4.x on, so the union's vectors must share one layout. NaN counts as
  // true.
  const Flt *c = &p.value.v4.x;
  for (Int i = 0; i < N; i++)
    if (c[i] != 0) return true;
  return false;
}
// Builds the row for 2, 3 or 4 components. N is a template argument, so the lambdas capture
// nothing and still convert to plain function pointers. Components beyond N read as 0 instead of
// whatever the union holds there, since clearValue zeroes only the type's own bytes.
template <Int N> ParamReaders VecRow() {
  return {
      VecBool<N>,
      [](const Param &p) { return RoundClampInt(p.value.v4.x); },
      [](const Param &p) { return p.value.v4.x; },
      [](const Param &p) { return Vec2(p.value.v4.x, p.value.v4.y); },
      [](const Param &p) { return Vec(p.value.v4.x, p.value.v4.y, N >= 3 ? p.value.v4.z : 0); },
      [](const Param &p) {
        const Vec4 &v = p.value.v4;
        return Vec4(v.x, v.y, N >= 3 ? v.z : 0, N >= 4 ? v.w : 0);
      },
      [](const Param &p) {
        const Vec4 &v = p.value.v4;
        // Two components give red and green without blue, fully opaque: (1, 0.5) becomes (255,
        // 128, 0, 255).
        if constexpr (N == 2) return Color(UnitByte(v.x), UnitByte(v.y), 0, 255);
        if constexpr (N == 3) return Color(Vec(v.x, v.y, v.z));
        return Color(v);
      },
      NoUID,
  };
}

// Indexed by type, so rows must stay in PARAM_TYPE order, with the fallback row last. A number
// fills every component of a vector. As a colour, an int gives its low byte (256 reads as black),
// while a real is taken as a unit value (0.5 reads as grey 128).
const ParamReaders Readers[PARAM_NUM + 1] = {
    // PARAM_BOOL
    {[](const Param &p) { return p.value.raw[0] != 0; },
     [](const Param &p) { return Int(p.value.raw[0]); },
     [](const Param &p) { return Flt(p.value.raw[0]); },
     [](const Param &p) { return Vec2(p.value.raw[0], p.value.raw[0]); },
     [](const Param &p) { return Vec(p.value.raw[0], p.value.raw[0], p.value.raw[0]); },
     [](const Param &p) { return Vec4(p.value.raw[0], p.value.raw[0], p.value.raw[0], p.value.raw[0]); },
     [](const Param &p) { return p.value.raw[0] ? Color(255, 255, 255, 255) : Color(0, 0, 0, 0); },
     NoUID},
    // PARAM_INT
    {[](const Param &p) { return p.value.i != 0; },
     [](const Param &p) { return p.value.i; },
     [](const Param &p) { return Flt(p.value.i); },
     [](const Param &p) { return Vec2(Flt(p.value.i), Flt(p.value.i)); },
     [](const Param &p) { return Vec(Flt(p.value.i), Flt(p.value.i), Flt(p.value.i)); },
     [](const Param &p) { return Vec4(Flt(p.value.i), Flt(p.value.i), Flt(p.value.i), Flt(p.value.i)); },
     [](const Param &p) { return Grey(Byte(p.value.i)); },
     NoUID},
    // PARAM_FLT
    {[](const Param &p) { return p.value.f != 0; },
     [](const Param &p) { return RoundClampInt(p.value.f); },
     [](const Param &p) { return p.value.f; },
     [](const Param &p) { return Vec2(p.value.f, p.value.f); },
     [](const Param &p) { return Vec(p.value.f, p.value.f, p.value.f); },
     [](const Param &p) { return Vec4(p.value.f, p.value.f, p.value.f, p.value.f); },
     [](const Param &p) { return Grey(UnitByte(p.value.f)); },
     NoUID},
    // PARAM_STR
    {[](const Param &p) { return TextBool(p.text); },
     [](const Param &p) { return TextInt(p.text); },
     [](const Param &p) { return TextFlt(p.text); },
     [](const Param &p) { return TextVec2(p.text); },
     [](const Param &p) { return TextVec(p.text); },
     [](const Param &p) { return TextVec4(p.text); },
     [](const Param &p) { return TextColor(p.text); },
     [](const Param &p) {
       UID id;
       if (!id.fromText(p.text)) id.zero();
       return id;
     }},
    // PARAM_ENUM
    {[](const Param &p) { return p.value.id.valid() || p.text.length() > 0; },
     EnumIndex, EnumIndexFlt, NoVec2, NoVec, NoVec4, NoColor,
     [](const Param &p) { return p.value.id; }},
    VecRow<2>(),
    VecRow<3>(),
    VecRow<4>(),
    // PARAM_COLOR
    {[](const Param &p) { return p.value.c.r || p.value.c.g || p.value.c.b || p.value.c.a; },
     [](const Param &p) { return Int(p.value.c.r); },
     [](const Param &p) { return p.value.c.r * ByteUnit; },
     [](const Param &p) { return Vec2(p.value.c.r * ByteUnit, p.value.c.g * ByteUnit); },
     [](const Param &p) { return p.value.c.asVec(); },
     [](const Param &p) { return p.value.c.asVec4(); },
     [](const Param &p) { return p.value.c; },
     NoUID},
    // PARAM_ID
    {[](const Param &p) { return p.value.id.valid(); },
     NoInt, NoFlt, NoVec2, NoVec, NoVec4, NoColor,
     [](const Param &p) { return p.value.id; }},
    // PARAM_ID_ARRAY
    {[](const Param &p) { return p.idCount() > 0; },
     NoInt, NoFlt, NoVec2, NoVec, NoVec4, NoColor, FirstID},
    // any other type
    {NoBool, NoInt, NoFlt, NoVec2, NoVec, NoVec4, NoColor, NoUID},
};

// A negative type becomes a huge unsigned number, so it too picks the last row.
const ParamReaders &Row(Int type) { return Readers[UInt(type) < UInt(PARAM_NUM) ? type : PARAM_NUM]; }
}  // namespace

// The public readers only pick the row and call its function. Those functions may call
// asEnumIndex, idCount and asID, which do not use the table, so there is no endless recursion.
Bool Param::asBool() const { return Row(type).asBool(*this); }
Int Param::asInt() const { return Row(type).asInt(*this); }
Flt Param::asFlt() const { return Row(type).asFlt(*this); }
Vec2 Param::asVec2() const { return Row(type).asVec2(*this); }
Vec Param::asVec() const { return Row(type).asVec(*this); }
Vec4 Param::asVec4() const { return Row(type).asVec4(*this); }
Color Param::asColor() const { return Row(type).asColor(*this); }
UID Param::asUID() const { return Row(type).asUID(*this); }

Int Param::asEnumIndex() const {
  // An int is taken as the index itself, without a range check.
  if (type == PARAM_INT) return value.i;
  if (type != PARAM_ENUM || !enum_type) return -1;
  // The UID is tried first so that a renamed element is still found; the name serves values whose
  // UID the enumeration does not have.
  Int i = enum_type->find(value.id);
  return i >= 0 ? i : enum_type->find(static_cast<CChar *>(text));
}

Int Param::idCount() const { return type == PARAM_ID ? 1 : type == PARAM_ID_ARRAY ? ParamIDCount(text) : 0; }

UID Param::asID(Int i) const {
  if (type == PARAM_ID) return i == 0 ? value.id : UIDZero;
  // ParamIDAt does no range check, so the index is tested here; the unsigned compare also rejects
  // a negative i.
  if (type == PARAM_ID_ARRAY && UInt(i) < UInt(ParamIDCount(text))) return ParamIDAt(text, i);
  return UIDZero;
}
}  // namespace XN
