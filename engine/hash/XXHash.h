#pragma once
// 32- and 64-bit xxHash with seed 0, computed by the xxHash library. The running forms keep the
// library's state inside the object (so they copy as plain bytes); once `hash` has finished one,
// it only returns its digest (construct a new one for new data).
#include <type_traits>

#include "base/Types.h"

namespace XN {
template <Int Bits> struct XXHash {
  using Word = std::conditional_t<Bits == 32, UInt, ULong>;

  alignas(8) Byte state[Bits == 32 ? 48 : 88];  // the library's XXH32_state_t or XXH64_state_t
  Bool finished = false;
  Word digest = 0;

  XXHash();  // resets the library state with seed 0
  // Adds size bytes; null data adds size zero bytes, size <= 0 or a finished hash adds nothing.
  void update(CPtr data, Int size);
  // On the first call takes the digest and wipes the library state; returns the digest then and
  // on every later call.
  Word hash();
};
extern template struct XXHash<32>;
extern template struct XXHash<64>;
using xxHash32 = XXHash<32>;
using xxHash64 = XXHash<64>;

// One-shot forms with seed 0 (null data counts as zero bytes).
UInt xxHash32Mem(CPtr data, Int size);
ULong xxHash64Mem(CPtr data, Int size);
}  // namespace XN
