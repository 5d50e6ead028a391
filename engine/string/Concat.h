#pragma once
// Concatenation: left + x makes a new text from a Str or Str8 and any right side that can be
// appended to it (texts of either width, text references, characters, truth values, numbers,
// pointers, vectors; see StrBase.h for their text forms). The result has the left side's
// class, except that a Str8 with a 16-bit right side (Str, TextRef, Char, a 16-bit text) gives a
// Str, so nothing is lost to the code page.
//
// Capacities: a text right side gives a result of exactly length + 1 (built in a temporary
// that reserves the whole result); a text pointer right side gives len(left) + len(x) + 1
// (the temporary itself); any other right side is appended to a temporary with 32 characters
// to spare (48 for four-component vectors) and the result is a copy of exactly length + 1.
// In a chain a + b + c the middle temporaries are appended to in place.
//
// Expressions that would otherwise fall back to the text pointer's arithmetic (a Str plus a
// type that cannot be appended, a number plus a Str) do not compile.
#include <type_traits>

#include "string/StrBase.h"
#include "string/TextCopy.h"

namespace XN {
class Str;
class Str8;

template <typename S> concept TextClass = OneOf<S, Str, Str8>;

// The right side as it is passed on: a text array becomes its pointer.
template <typename X> using ConcatArg = std::remove_cv_t<std::decay_t<X>>;
template <typename S, typename D> concept ConcatRight = requires(S &s, const D &d) { s += d; };
template <typename D> concept ConcatTextPtr = OneOf<D, Char8 *, CChar8 *, Char *, CChar *>;
// Right sides whose text is 16-bit.
template <typename D> concept WideRight = OneOf<D, Str, TextRef, Char, Char *, CChar *>;
template <typename S, typename D> using ConcatResult = std::conditional_t<std::same_as<S, Str8> && WideRight<D>, Str, S>;

template <typename S, typename X>
  requires TextClass<S> && ConcatRight<S, ConcatArg<X>>
ConcatResult<S, ConcatArg<X>> operator+(const S &left, const X &x) {
  using D = ConcatArg<X>;
  using R = ConcatResult<S, D>;
  if constexpr (ConcatTextPtr<D>) {
    const std::remove_pointer_t<D> *text = x;
    if (!text || !*text) return R(left);
    R temp(left, Length(text));
    temp += text;
    return temp;
  } else if constexpr (std::same_as<S, Str8> && std::same_as<D, TextRef>) {
    // Narrowed into the Str8 first: what the code page lacks comes out as '?'.
    S temp(left, x.length());
    temp += x;
    return R(temp);
  } else if constexpr (OneOf<D, Str, Str8, TextRef>) {
    R temp(left, x.length());
    temp += x;
    return R(temp);
  } else {
    R temp(left, TextVector4<D> ? 48 : 32);
    temp += x;
    return R(temp);
  }
}

// A temporary left side (the middle of a chain): x is appended to it in place.
template <typename S, typename X>
  requires TextClass<S> && ConcatRight<S, ConcatArg<X>> && std::same_as<ConcatResult<S, ConcatArg<X>>, S>
S operator+(S &&left, const X &x) {
  left += x;
  return S(left);
}

template <typename S, typename X>
  requires TextClass<S> && (!ConcatRight<S, ConcatArg<X>>)
void operator+(const S &left, const X &x) = delete;
template <typename X, typename S>
  requires TextClass<S> && (!TextClass<X>)
void operator+(const X &x, const S &right) = delete;
}  // namespace XN
