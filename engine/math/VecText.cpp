/*
 * Writes a vector's components as one line of text, gathered in a stack buffer before the string
 * is made.
 */
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "string/Append.h"
#include "string/NumberText.h"
#include "string/Str.h"

namespace XN {
template <typename V, typename C>
Str VecOps<V, C>::asText(Int precision) const
  requires RealScalar<C>
{
  if (precision == 2147483647) precision = std::same_as<C, Flt> ? 3 : 9;
  // Room for four components of the longest TextDbl form and their separators.
  Char8 text[1024] = "";
  NumberTemp temp;
  Bool first = true;
  auto add = [&](C component) {
    // The separator goes before every component but the first, so none trails.
    if (!first) Append(text, ", ", Elms(text));
    Append(text, TextDbl(Dbl(component), temp, precision), Elms(text));
    first = false;
  };
  Traits::each(add, self());
  return Str(text);
}

// The member's body is visible only here, so a vector type without its own instantiation fails to
// link when asText is used.
template Str VecOps<Vec2, Flt>::asText(Int) const;
template Str VecOps<Vec, Flt>::asText(Int) const;
template Str VecOps<Vec4, Flt>::asText(Int) const;
template Str VecOps<VecD2, Dbl>::asText(Int) const;
template Str VecOps<VecD, Dbl>::asText(Int) const;
template Str VecOps<VecD4, Dbl>::asText(Int) const;
}  // namespace XN
