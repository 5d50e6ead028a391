#pragma once
// The element callbacks every container keeps: construct one element in place, destroy one in
// place. Plain data gets null callbacks, so it is neither constructed nor destroyed.
#include <iosfwd>
#include <new>
#include <type_traits>

#include "base/Types.h"

namespace XN {
using ElmNew = void (*)(Ptr elm);
using ElmDel = void (*)(Ptr elm);

template <typename T> constexpr ElmNew ElmCtor() {
  if constexpr (std::is_trivially_default_constructible_v<T>)
    return nullptr;
  else
    return [](Ptr elm) { new (elm) T; };
}
template <typename T> constexpr ElmDel ElmDtor() {
  if constexpr (std::is_trivially_destructible_v<T>)
    return nullptr;
  else
    return [](Ptr elm) { static_cast<T *>(elm)->~T(); };
}

// Memc, Mems and Memt move their elements as raw bytes when they grow, insert or remove, so
// an element type must stay valid when its bytes move: no pointer into the object itself.
// Types that break this (libstdc++'s std::string keeps a pointer to its own inline buffer)
// are marked here and refused by those containers.
template <typename T> struct IsRelocatable : std::true_type {};
template <typename C, typename Tr, typename A>
struct IsRelocatable<std::basic_string<C, Tr, A>> : std::false_type {};
}  // namespace XN
