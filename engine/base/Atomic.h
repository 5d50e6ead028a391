#pragma once
// Full-barrier atomic operations on plain Int, Long and Flt variables. Each returns the value
// the variable had before the operation, unless said otherwise.
#include <cstring>

#include "base/Types.h"

namespace XN {
inline Int AtomicInc(Int &x) { return __atomic_fetch_add(&x, 1, __ATOMIC_SEQ_CST); }
inline Int AtomicDec(Int &x) { return __atomic_fetch_sub(&x, 1, __ATOMIC_SEQ_CST); }
inline Int AtomicAdd(Int &x, Int n) { return __atomic_fetch_add(&x, n, __ATOMIC_SEQ_CST); }
inline Long AtomicAdd(Long &x, Long n) { return __atomic_fetch_add(&x, n, __ATOMIC_SEQ_CST); }
inline Int AtomicSub(Int &x, Int n) { return __atomic_fetch_sub(&x, n, __ATOMIC_SEQ_CST); }
inline Long AtomicSub(Long &x, Long n) { return __atomic_fetch_sub(&x, n, __ATOMIC_SEQ_CST); }
inline Int AtomicSet(Int &x, Int n) { return __atomic_exchange_n(&x, n, __ATOMIC_SEQ_CST); }
inline Long AtomicSet(Long &x, Long n) { return __atomic_exchange_n(&x, n, __ATOMIC_SEQ_CST); }
inline Int AtomicGet(const Int &x) { return __atomic_load_n(&x, __ATOMIC_SEQ_CST); }
inline Long AtomicGet(const Long &x) { return __atomic_load_n(&x, __ATOMIC_SEQ_CST); }
inline Int AtomicAnd(Int &x, Int mask) { return __atomic_fetch_and(&x, mask, __ATOMIC_SEQ_CST); }
inline Int AtomicXor(Int &x, Int mask) { return __atomic_fetch_xor(&x, mask, __ATOMIC_SEQ_CST); }
inline Int AtomicSetBits(Int &x, Int mask) { return __atomic_fetch_or(&x, mask, __ATOMIC_SEQ_CST); }
inline Int AtomicClearBits(Int &x, Int mask) { return __atomic_fetch_and(&x, ~mask, __ATOMIC_SEQ_CST); }

// Stores desired when the variable equals expected; true when it did.
inline Bool AtomicCAS(Int &x, Int expected, Int desired) {
  return __atomic_compare_exchange_n(&x, &expected, desired, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}
inline Bool AtomicCAS(Long &x, Long expected, Long desired) {
  return __atomic_compare_exchange_n(&x, &expected, desired, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}
// Compares and stores the 32-bit patterns, so -0.0 and +0.0 differ and a NaN can match itself.
inline Bool AtomicCAS(Flt &x, Flt expected, Flt desired) {
  UInt e, d;
  std::memcpy(&e, &expected, 4);
  std::memcpy(&d, &desired, 4);
  return __atomic_compare_exchange_n(reinterpret_cast<UInt *>(&x), &e, d, false, __ATOMIC_SEQ_CST,
                                     __ATOMIC_SEQ_CST);
}
}  // namespace XN
