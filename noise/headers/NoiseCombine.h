#pragma once
// The element of the combiner and mapping types: it reads its sources at its point, in slot
// order, through the cache, and gives a function of their values. FN holds what the type
// copies from its module when the element is built (made as FN(module)); a type without
// parameters has a default-constructible FN. FN is called with the sources' values in slot
// order. The row form applies FN sample by sample to the sources' rows.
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
  void getRow(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out,
              const RowCache &cache) const override {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      [[maybe_unused]] const std::array<const XN::Dbl *, SOURCES> rows{
          mSources[I].row(x, rest, mask, cache)...};  // in slot order
      ForRowSamples(mask, [&](XN::Int i) { out[i] = mFn(rows[I][i]...); });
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

}  // namespace noise
