#pragma once
// What the combiner and mapping types share: an element that reads its sources at its point, in
// slot order, through the cache, and gives a function of their values, and the module base of
// the types with parameters. FN holds what the type copies from its module when the element is
// built (made as FN(module)); a type without parameters has a default-constructible FN. FN is
// called with the sources' values in slot order.
#include <array>
#include <type_traits>
#include <utility>

#include "NoiseModule.h"

namespace noise {
template <typename BASE, typename FN, XN::Int SOURCES> class CombineElement : public BASE {
 public:
  template <typename MODULE>
  CombineElement(const Pipeline<BASE> &pipe, const XN::ULong *ids, const MODULE &m)
      : CombineElement(pipe, ids, m, std::make_index_sequence<SOURCES>()) {}

  XN::Dbl getValue(typename BASE::Point p, CacheEntry *cache) const override {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      const std::array<XN::Dbl, SOURCES> values{mSources[I].value(p, cache)...};  // in slot order
      return mFn(values[I]...);
    }(std::make_index_sequence<SOURCES>());
  }

 private:
  template <typename MODULE, std::size_t... I>
  CombineElement([[maybe_unused]] const Pipeline<BASE> &pipe, [[maybe_unused]] const XN::ULong *ids, const MODULE &m,
                 std::index_sequence<I...>)
      : mSources{ElementSource<BASE>(pipe, ids[I])...}, mFn(Make(m)) {}

  template <typename MODULE> static FN Make(const MODULE &m) {
    if constexpr (std::is_constructible_v<FN, const MODULE &>)
      return FN(m);
    else
      return FN{};
  }

  std::array<ElementSource<BASE>, SOURCES> mSources;
  FN mFn;
};

// Slots 0 to 2 of a type M with parameters and SOURCES source slots whose elements are
// CombineElement<base, FN, SOURCES>, FN made from the module as M. A missing source stops the
// program at M::Place(), a place in the type's own source file.
template <typename M, typename FN, XN::Int SOURCES> class CombineModule : public Module {
 public:
  XN::ULong createElement3D(Pipeline3D &pipe) override { return build(pipe); }
  XN::ULong createElement2D(Pipeline2D &pipe) override { return build(pipe); }
  XN::ULong createElement1D(Pipeline1D &pipe) override { return build(pipe); }

 protected:
  CombineModule() : Module(SOURCES) {}

 private:
  template <typename PIPE> XN::ULong build(PIPE &pipe) {
    using Element = CombineElement<typename PIPE::Element, FN, SOURCES>;
    return buildElement<Element>(pipe, M::Place(), static_cast<const M &>(*this));
  }
};
}  // namespace noise
