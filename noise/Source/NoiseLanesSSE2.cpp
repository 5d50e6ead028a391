// The lane kernels with SSE2, two doubles per vector: the baseline of every 64-bit x86
// processor, so this unit needs no flags of its own.
#include <emmintrin.h>

#include "NoiseLanes.h"
#include "NoiseLattice.h"
#include "NoiseTables.h"

namespace noise {
namespace {
namespace sse2 {  // apart from the AVX2 kernels when both units are compiled as one
struct Lanes {
  static constexpr XN::Int N = 2;
  using D = __m128d;
  using I = __m128i;

  static D set(XN::Dbl v) { return _mm_set1_pd(v); }
  static D load(const XN::Dbl *p) { return _mm_loadu_pd(p); }
  static void store(XN::Dbl *p, D v) { _mm_storeu_pd(p, v); }
  static D add(D a, D b) { return _mm_add_pd(a, b); }
  static D sub(D a, D b) { return _mm_sub_pd(a, b); }
  static D mul(D a, D b) { return _mm_mul_pd(a, b); }
  static D sqrt(D v) { return _mm_sqrt_pd(v); }
  static D abs(D v) { return _mm_andnot_pd(_mm_set1_pd(-0.0), v); }
  static D lessEq(D a, D b) { return _mm_cmple_pd(a, b); }
  static D greater(D a, D b) { return _mm_cmpgt_pd(a, b); }
  static D less(D a, D b) { return _mm_cmplt_pd(a, b); }
  static D select(D mask, D a, D b) { return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b)); }
  static D mask(D m, D v) { return _mm_and_pd(m, v); }
  static D equal(D a, D b) { return _mm_cmpeq_pd(a, b); }
  static D either(D a, D b) { return _mm_or_pd(a, b); }
  static bool any(D m) { return _mm_movemask_pd(m) != 0; }
  static I truncate(D v) { return _mm_cvttpd_epi32(v); }
  static D toDouble(I v) { return _mm_cvtepi32_pd(v); }
  static I seti(XN::UInt v) { return _mm_set1_epi32(XN::Int(v)); }
  static I addi(I a, I b) { return _mm_add_epi32(a, b); }
  static I xori(I a, I b) { return _mm_xor_si128(a, b); }
  static I shri8(I v) { return _mm_srli_epi32(v, 8); }
  static I low8(I v) { return _mm_and_si128(v, _mm_set1_epi32(255)); }
  static I andi(I v, XN::UInt c) { return _mm_and_si128(v, _mm_set1_epi32(XN::Int(c))); }
  static I shri13(I v) { return _mm_srli_epi32(v, 13); }
  // The low 32 bits of a * b per lane; SSE2 multiplies only lanes 0 and 2 at a time.
  static I muli(I a, I b) {
    const I even = _mm_mul_epu32(a, b), odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
  }
  static I mulc(I v, XN::UInt c) { return muli(v, _mm_set1_epi32(XN::Int(c))); }
  // The x and y (and z) of two rows of 32 bytes, loaded in pairs and transposed.
  template <XN::Int DIM> static void gradients(I index, D (&g)[DIM]) {
    const XN::Dbl *r0 = GradientTable[_mm_cvtsi128_si32(index)],
                  *r1 = GradientTable[_mm_cvtsi128_si32(_mm_shuffle_epi32(index, 1))];
    const D a = _mm_load_pd(r0), b = _mm_load_pd(r1);
    g[0] = _mm_unpacklo_pd(a, b);
    g[1] = _mm_unpackhi_pd(a, b);
    if constexpr (DIM == 3) g[2] = _mm_unpacklo_pd(_mm_load_pd(r0 + 2), _mm_load_pd(r1 + 2));
  }
  static void quads(const XN::Dbl *base, I index, D (&g)[4]) {
    const XN::Dbl *r0 = base + 2 * _mm_cvtsi128_si32(index),
                  *r1 = base + 2 * _mm_cvtsi128_si32(_mm_shuffle_epi32(index, 1));
    const D a = _mm_load_pd(r0), b = _mm_load_pd(r1), c = _mm_load_pd(r0 + 2), d = _mm_load_pd(r1 + 2);
    g[0] = _mm_unpacklo_pd(a, b);
    g[1] = _mm_unpackhi_pd(a, b);
    g[2] = _mm_unpacklo_pd(c, d);
    g[3] = _mm_unpackhi_pd(c, d);
  }
  template <XN::Int STRIDE> static D gather(const XN::Dbl *base, I index) {
    const XN::Int i0 = _mm_cvtsi128_si32(index), i1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(index, 1));
    return _mm_setr_pd(base[i0 * STRIDE], base[i1 * STRIDE]);
  }
};

#include "NoiseLaneKernels.h"
}  // namespace sse2
}  // namespace

const LaneSet &LanesSSE2() {
  // Two lanes gain only where the gradients come in pairs: for 3-D sums and for cell noise the
  // scalar fast paths are as fast.
  static const LaneSet set = {sse2::Lanes::N, sse2::OctaveChunk<2>, nullptr, nullptr, nullptr};
  return set;
}
}  // namespace noise
