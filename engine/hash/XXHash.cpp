#include "hash/XXHash.h"

#define XXH_STATIC_LINKING_ONLY  // the state structs' layout, to keep them inside our objects
#include <xxhash.h>

#include <cstring>

#include "hash/Hash.h"

namespace XN {
// The library's functions for each width.
template <Int Bits> struct XXHashLib;
template <> struct XXHashLib<32> {
  using State = XXH32_state_t;
  static constexpr auto reset = XXH32_reset;
  static constexpr auto update = XXH32_update;
  static constexpr auto digest = XXH32_digest;
  static constexpr auto oneShot = XXH32;
};
template <> struct XXHashLib<64> {
  using State = XXH64_state_t;
  static constexpr auto reset = XXH64_reset;
  static constexpr auto update = XXH64_update;
  static constexpr auto digest = XXH64_digest;
  static constexpr auto oneShot = XXH64;
};
static_assert(sizeof(XXH32_state_t) == sizeof(XXHash<32>::state) && alignof(XXH32_state_t) <= 8);
static_assert(sizeof(XXH64_state_t) == sizeof(XXHash<64>::state) && alignof(XXH64_state_t) <= 8);

template <Int Bits> static auto *LibState(XXHash<Bits> &h) {
  return reinterpret_cast<typename XXHashLib<Bits>::State *>(h.state);
}

template <Int Bits> XXHash<Bits>::XXHash() { XXHashLib<Bits>::reset(LibState(*this), 0); }

template <Int Bits> void XXHash<Bits>::update(CPtr data, Int size) {
  if (finished) return;
  FeedHashBytes(data, size, [this](const Byte *p, size_t n) { XXHashLib<Bits>::update(LibState(*this), p, n); });
}

template <Int Bits> typename XXHash<Bits>::Word XXHash<Bits>::hash() {
  if (!finished) {
    digest = XXHashLib<Bits>::digest(LibState(*this));
    std::memset(state, 0, sizeof(state));
    finished = true;
  }
  return digest;
}

template struct XXHash<32>;
template struct XXHash<64>;

// The library's one-shot call is faster than a state for short data; a null pointer goes
// through the running form, which feeds zeros.
template <Int Bits> static typename XXHash<Bits>::Word XXHashMem(CPtr data, Int size) {
  if (data || size <= 0) return XXHashLib<Bits>::oneShot(data, size_t(size > 0 ? size : 0), 0);
  XXHash<Bits> h;
  h.update(data, size);
  return h.hash();
}
UInt xxHash32Mem(CPtr data, Int size) { return XXHashMem<32>(data, size); }
ULong xxHash64Mem(CPtr data, Int size) { return XXHashMem<64>(data, size); }
}  // namespace XN
