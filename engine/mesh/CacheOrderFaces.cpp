// CacheOrderFaces: the strip-growing walk over each attribute run with a simulated FIFO cache.
#include "mesh/CacheOrderFaces.h"

#include <emmintrin.h>

#include "memory/Memt.h"
#include "mesh/FaceOrderState.h"

namespace XN {
namespace {
constexpr UInt NoEntry = 0xFFFFFFFFu;

// A first-in-first-out vertex cache searched linearly; counts the misses since the last reset.
struct FifoCache {
  Memt<UInt, 256> slots;
  Int write = 0;

  explicit FifoCache(UInt size) { slots.setNum(Int(size)); }
  void clear() {
    for (UInt &s : slots) s = NoEntry;
    write = 0;
  }
  // True on a miss, which stores the vertex over the oldest entry. The slots are compared four
  // at a time: the ordering looks up every corner it emits.
  Bool use(UInt v) {
    const UInt *s = slots.data();
    const Int n = slots.elms();
    const __m128i wanted = _mm_set1_epi32(Int(v));
    Int i = 0;
    for (; i + 4 <= n; i += 4)
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i)), wanted))) return false;
    for (; i < n; i++)
      if (s[i] == v) return false;
    slots[write] = v;
    if (++write == slots.elms()) write = 0;
    return true;
  }
};

// Orders one run; inverse gets each of its triangles' new positions.
void OrderRun(FaceOrderState &st, const UInt *indices, FifoCache &cache, UInt allowance, UInt *inverse) {
  cache.clear();
  UInt emitted = 0, misses = 0;
  Int saved = -1, saved_side = -1, t = -1, s = 0;
  enum Step { START, CHECK, EMIT } step = START;
  for (;;) {
    if (step == START) {
      t = -1;
      for (Int h : st.heads)
        if (h >= 0) {
          t = h;
          break;
        }
      if (t < 0) return;
      auto open = [&](Int k) { return st.neighbour(t, k) >= 0 && !st.done(st.neighbour(t, k)); };
      s = open(0) ? 1 : open(1) ? 2 : 0;
      step = CHECK;
    }
    if (step == CHECK && saved >= 0) {
      // The length of the strip ahead: jump back to the branch when it would overflow the cache.
      UInt length = 0;
      for (Int tt = t, ss = s;;) {
        Int n = st.neighbour(tt, (ss + 2) % 3);
        if (n < 0) break;
        ss = st.sideOf(n, tt);
        tt = n;
        if (st.done(n)) break;
        length++;
      }
      if (misses + length > allowance) {
        if (!st.done(saved)) t = saved, s = saved_side;
        saved = -1;
      }
    }
    st.markDone(t);
    inverse[t] = st.rangeFirst + emitted++;
    for (Int c = 0; c < 3; c++) misses += cache.use(indices[t * 3 + c]) ? 1 : 0;

    Int f = st.neighbour(t, (s + 2) % 3), side = st.neighbour(t, (s + 1) % 3);
    Bool f_open = f >= 0 && !st.done(f), side_open = side >= 0 && !st.done(side);
    if (f_open) {
      if (side_open && saved < 0) saved = side, saved_side = st.sideOf(side, t), misses = 0;
      s = st.sideOf(f, t), t = f, step = EMIT;
    } else if (side_open) {
      s = st.sideOf(side, t), t = side, step = CHECK;
    } else {
      Int back = saved;
      saved = -1;
      if (back < 0 || st.done(back))
        step = START;
      else
        t = back, s = saved_side, step = EMIT;
    }
  }
}
}  // namespace

Bool CacheOrderFaces(const UInt *indices, UInt faces, const UInt *adjacency, const UInt *attributes, UInt *remap, UInt cache_size, UInt restart) {
  if (!cache_size || !remap || cache_size > 0x7FFFFFFF) return false;
  Memc<AttributeRun> runs;
  AttributeRuns(runs, attributes, faces);
  FaceOrderState st;
  if (!st.init(indices, faces, adjacency, runs)) return false;

  Memt<UInt> inverse;
  inverse.setNum(Int(faces));
  for (UInt &i : inverse) i = NoEntry;
  FifoCache cache(cache_size);
  UInt allowance = cache_size - restart;
  for (const AttributeRun &run : runs) {
    if (!st.setRange(run.first, run.count)) return false;
    OrderRun(st, indices, cache, allowance, inverse.data());
  }

  for (UInt i = 0; i < faces; i++) remap[i] = NoEntry;
  for (UInt i = 0; i < faces; i++)
    if (inverse[Int(i)] < faces) remap[inverse[Int(i)]] = i;
  // A triangle never placed (an index of -1) leaves a hole: there is no complete order to give.
  for (UInt i = 0; i < faces; i++)
    if (remap[i] == NoEntry) return false;
  return true;
}

Flt FifoMissRatio(const UInt *indices, UInt faces, UInt cache_size) {
  if (!faces || !cache_size || !indices) return 0;
  FifoCache cache(cache_size);
  cache.clear();
  Long misses = 0;
  for (Long i = 0; i < Long(faces) * 3; i++) misses += cache.use(indices[i]) ? 1 : 0;
  return Flt(Dbl(misses) / Dbl(faces));
}
}  // namespace XN
