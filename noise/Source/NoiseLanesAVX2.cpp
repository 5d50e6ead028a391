// The lane kernels with AVX2, four doubles per vector. Only the functions of this unit are
// compiled for AVX2 (a target region, not a flag of the build), and they run only when the
// processor and the system have it (NoisePaths.h). Fused multiply-add stays off: AVX2 does
// not bring it, and the build forbids contraction.
#include <immintrin.h>

#include "NoiseLanes.h"
#include "NoiseLattice.h"
#include "NoiseTables.h"

namespace noise {
#ifdef __clang__  // clang takes the target of a region only as an attribute of its functions
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace {
namespace avx2 {  // apart from the SSE2 kernels when both units are compiled as one
struct Lanes {
  static constexpr XN::Int N = 4;
  using D = __m256d;
  using I = __m128i;

  static D set(XN::Dbl v) { return _mm256_set1_pd(v); }
  static D load(const XN::Dbl *p) { return _mm256_loadu_pd(p); }
  static void store(XN::Dbl *p, D v) { _mm256_storeu_pd(p, v); }
  static D add(D a, D b) { return _mm256_add_pd(a, b); }
  static D sub(D a, D b) { return _mm256_sub_pd(a, b); }
  static D mul(D a, D b) { return _mm256_mul_pd(a, b); }
  static D sqrt(D v) { return _mm256_sqrt_pd(v); }
  static D abs(D v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }
  static D lessEq(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
  static D greater(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  static D less(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  static D select(D mask, D a, D b) { return _mm256_blendv_pd(b, a, mask); }
  static D mask(D m, D v) { return _mm256_and_pd(m, v); }
  static D equal(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  static D either(D a, D b) { return _mm256_or_pd(a, b); }
  static bool any(D m) { return _mm256_movemask_pd(m) != 0; }
  static I truncate(D v) { return _mm256_cvttpd_epi32(v); }
  static D toDouble(I v) { return _mm256_cvtepi32_pd(v); }
  static I seti(XN::UInt v) { return _mm_set1_epi32(XN::Int(v)); }
  static I addi(I a, I b) { return _mm_add_epi32(a, b); }
  static I xori(I a, I b) { return _mm_xor_si128(a, b); }
  static I shri8(I v) { return _mm_srli_epi32(v, 8); }
  static I low8(I v) { return _mm_and_si128(v, _mm_set1_epi32(255)); }
  static I andi(I v, XN::UInt c) { return _mm_and_si128(v, _mm_set1_epi32(XN::Int(c))); }
  static I shri13(I v) { return _mm_srli_epi32(v, 13); }
  static I muli(I a, I b) { return _mm_mullo_epi32(a, b); }
  static I mulc(I v, XN::UInt c) { return _mm_mullo_epi32(v, _mm_set1_epi32(XN::Int(c))); }
  // The x and y (and z) of four rows of 32 bytes: the rows loaded whole and transposed.
  template <XN::Int DIM> static void gradients(I index, D (&g)[DIM]) {
    const XN::Dbl *r0 = GradientTable[_mm_cvtsi128_si32(index)], *r1 = GradientTable[_mm_extract_epi32(index, 1)],
                  *r2 = GradientTable[_mm_extract_epi32(index, 2)], *r3 = GradientTable[_mm_extract_epi32(index, 3)];
    if constexpr (DIM == 2) {
      const D a = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(r0)), _mm_load_pd(r2), 1);
      const D b = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(r1)), _mm_load_pd(r3), 1);
      g[0] = _mm256_unpacklo_pd(a, b);
      g[1] = _mm256_unpackhi_pd(a, b);
    } else {
      const D t0 = _mm256_unpacklo_pd(_mm256_load_pd(r0), _mm256_load_pd(r1));  // x0 x1 z0 z1
      const D t1 = _mm256_unpackhi_pd(_mm256_load_pd(r0), _mm256_load_pd(r1));  // y0 y1 . .
      const D t2 = _mm256_unpacklo_pd(_mm256_load_pd(r2), _mm256_load_pd(r3));  // x2 x3 z2 z3
      const D t3 = _mm256_unpackhi_pd(_mm256_load_pd(r2), _mm256_load_pd(r3));  // y2 y3 . .
      g[0] = _mm256_permute2f128_pd(t0, t2, 0x20);
      g[1] = _mm256_permute2f128_pd(t1, t3, 0x20);
      g[2] = _mm256_permute2f128_pd(t0, t2, 0x31);
    }
  }
  // Lanes of one index (a batch within one cell, as in the low octaves of a dense row) take the
  // four values broadcast, without the transpose.
  static void quads(const XN::Dbl *base, I index, D (&g)[4]) {
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(index, _mm_shuffle_epi32(index, 0))) == 0xFFFF) {
      const XN::Dbl *r = base + 2 * _mm_cvtsi128_si32(index);
      for (XN::Int j = 0; j < 4; j++) g[j] = _mm256_broadcast_sd(r + j);
      return;
    }
    const D r0 = _mm256_loadu_pd(base + 2 * _mm_cvtsi128_si32(index)),
            r1 = _mm256_loadu_pd(base + 2 * _mm_extract_epi32(index, 1)),
            r2 = _mm256_loadu_pd(base + 2 * _mm_extract_epi32(index, 2)),
            r3 = _mm256_loadu_pd(base + 2 * _mm_extract_epi32(index, 3));
    const D t0 = _mm256_unpacklo_pd(r0, r1), t1 = _mm256_unpackhi_pd(r0, r1);
    const D t2 = _mm256_unpacklo_pd(r2, r3), t3 = _mm256_unpackhi_pd(r2, r3);
    g[0] = _mm256_permute2f128_pd(t0, t2, 0x20);
    g[1] = _mm256_permute2f128_pd(t1, t3, 0x20);
    g[2] = _mm256_permute2f128_pd(t0, t2, 0x31);
    g[3] = _mm256_permute2f128_pd(t1, t3, 0x31);
  }
  // Four loads: on many processors faster than the gather instruction.
  template <XN::Int STRIDE> static D gather(const XN::Dbl *base, I index) {
    const XN::Int i0 = _mm_cvtsi128_si32(index), i1 = _mm_extract_epi32(index, 1), i2 = _mm_extract_epi32(index, 2),
                  i3 = _mm_extract_epi32(index, 3);
    return _mm256_setr_pd(base[i0 * STRIDE], base[i1 * STRIDE], base[i2 * STRIDE], base[i3 * STRIDE]);
  }
};

#include "NoiseLaneKernels.h"
}  // namespace avx2
}  // namespace
#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

const LaneSet &LanesAVX2() {
  static const LaneSet set = {avx2::Lanes::N, avx2::OctaveChunk<2>, avx2::OctaveChunk<3>, avx2::CellChunk<2>,
                              avx2::CellChunk<3>};
  return set;
}
}  // namespace noise
