// The order of parameters: by name without case, then by type, then by value.
#include "game/Param.h"
#include "game/ParamIDs.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// Needs only operator <. Applied to a Compare result and 0, it reduces a number of any size to its
// sign, so 7 becomes 1.
template <typename T> Int Order(T a, T b) { return a < b ? -1 : b < a ? 1 : 0; }

// Components in turn; reals neither less nor greater count as equal.
Int CompareFlts(const Flt *a, const Flt *b, Int n) {
  for (Int i = 0; i < n; i++)
    if (Int c = Order(a[i], b[i])) return c;
  return 0;
}

Int CompareEnums(const Param &a, const Param &b) {
  // Parameters sharing an enumeration skip the name test; one without an enumeration sorts first.
  if (a.enum_type != b.enum_type) {
    if (!a.enum_type) return -1;
    if (!b.enum_type) return 1;
    if (Int c = Compare(a.enum_type->name(), b.enum_type->name())) return c;
  }
  return Order(Compare(a.text, b.text), 0);
}

// The first differing identifier decides; when one list begins with the whole of the other, the
// shorter sorts first.
Int CompareIDLists(const Param &a, const Param &b) {
  Int na = a.idCount(), nb = b.idCount();
  for (Int i = 0; i < na && i < nb; i++)
    if (Int c = Compare(a.asID(i), b.asID(i))) return c;
  return Order(na, nb);
}
}  // namespace

Int ParamValueCompare(const Param &a, const Param &b) {
  // Past this line both types are equal, so a.type alone tells how to read both unions.
  if (Int c = Order(a.type, b.type)) return c;
  const Param::Value &x = a.value, &y = b.value;
  switch (a.type) {
    case PARAM_BOOL: return Order(x.raw[0], y.raw[0]);
    case PARAM_INT: return Order(x.i, y.i);
    case PARAM_FLT: return Order(x.f, y.f);
    case PARAM_STR: return Order(Compare(a.text, b.text), 0);
    case PARAM_ENUM: return CompareEnums(a, b);
    // Vec2 and Vec are read through v4, which relies on the union's vectors laying out their
    // components alike; the count stops the compare at the components held.
    case PARAM_VEC2: return CompareFlts(&x.v4.x, &y.v4.x, 2);
    case PARAM_VEC: return CompareFlts(&x.v4.x, &y.v4.x, 3);
    case PARAM_VEC4: return CompareFlts(&x.v4.x, &y.v4.x, 4);
    case PARAM_COLOR:
      for (Int i = 0; i < 4; i++)
        if (Int c = Order(x.raw[i], y.raw[i])) return c;
      return 0;
    case PARAM_ID: return Compare(x.id, y.id);
    case PARAM_ID_ARRAY: return CompareIDLists(a, b);
    default: return 0;
  }
}

Int ParamCompare(const Param &a, const Param &b) {
  if (Int c = Order(Compare(a.name, b.name), 0)) return c;
  return ParamValueCompare(a, b);
}
}  // namespace XN
