#include "math/VecArrays.h"

#include <emmintrin.h>

#include <utility>

namespace XN {
namespace {
// The x, y and z of four vectors, one register per component, normalised as Vec::normalize does:
// each length's square summed in Dot's order, a zero one leaving its vector as it was.
void NormalizeFourVecs(__m128 &x, __m128 &y, __m128 &z) {
  const __m128 one = _mm_set1_ps(1), zero = _mm_setzero_ps();
  __m128 length2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z));
  __m128 scale = _mm_div_ps(one, _mm_sqrt_ps(length2)), scaled = _mm_cmpneq_ps(length2, zero);
  auto apply = [&](__m128 e) { return _mm_or_ps(_mm_and_ps(scaled, _mm_mul_ps(scale, e)), _mm_andnot_ps(scaled, e)); };
  x = apply(x), y = apply(y), z = apply(z);
}
// Four vectors from one register per component into their stored order (x0 y0 z0 x1 | y1 z1 x2
// y2 | z2 x3 y3 z3).
void StoreFourVecs(Flt *f, __m128 x, __m128 y, __m128 z) {
  _mm_storeu_ps(f, _mm_shuffle_ps(_mm_shuffle_ps(x, y, _MM_SHUFFLE(0, 0, 0, 0)), _mm_shuffle_ps(z, x, _MM_SHUFFLE(1, 1, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0)));
  _mm_storeu_ps(f + 4, _mm_shuffle_ps(_mm_shuffle_ps(y, z, _MM_SHUFFLE(1, 1, 1, 1)), _mm_shuffle_ps(x, y, _MM_SHUFFLE(2, 2, 2, 2)), _MM_SHUFFLE(2, 0, 2, 0)));
  _mm_storeu_ps(f + 8, _mm_shuffle_ps(_mm_shuffle_ps(z, x, _MM_SHUFFLE(3, 3, 2, 2)), _mm_shuffle_ps(y, z, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0)));
}
}  // namespace

// Four vectors a step, turned from their stored order into one register per component and back.
void Normalize(Vec *v, Int num) {
  static_assert(sizeof(Vec) == 12, "vectors are read as a row of floats");
  Int i = 0;
  for (; v && i + 4 <= num; i += 4) {
    Flt *f = &v[i].x;
    __m128 a = _mm_loadu_ps(f), b = _mm_loadu_ps(f + 4), c = _mm_loadu_ps(f + 8);
    __m128 x = _mm_shuffle_ps(a, _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0));
    __m128 y = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)), _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
    __m128 z = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)), c, _MM_SHUFFLE(3, 0, 2, 0));
    NormalizeFourVecs(x, y, z);
    StoreFourVecs(f, x, y, z);
  }
  if (v) EachElement(v + i, num - i, [](Vec &e) { e.normalize(); });
}

// Four rows a step, transposed into one register per component (which the turn into the other
// handedness only reorders and negates).
void NormalizeXYZ(Vec *out, const Vec4 *in, Int num, Bool change_handedness) {
  static_assert(sizeof(Vec4) == 16, "rows are read as four floats");
  if (!out || !in) return;
  const __m128 sign = _mm_castsi128_ps(_mm_set1_epi32(Int(0x80000000)));
  Int i = 0;
  for (; i + 4 <= num; i += 4) {
    __m128 x = _mm_loadu_ps(&in[i].x), y = _mm_loadu_ps(&in[i + 1].x), z = _mm_loadu_ps(&in[i + 2].x), w = _mm_loadu_ps(&in[i + 3].x);
    _MM_TRANSPOSE4_PS(x, y, z, w);
    NormalizeFourVecs(x, y, z);
    if (change_handedness)
      StoreFourVecs(&out[i].x, _mm_xor_ps(x, sign), z, _mm_xor_ps(y, sign));
    else
      StoreFourVecs(&out[i].x, x, y, z);
  }
  for (; i < num; i++) {
    out[i] = Vec(in[i].x, in[i].y, in[i].z);
    out[i].normalize();
    if (change_handedness) out[i] = Vec(-out[i].x, out[i].z, -out[i].y);
  }
}

// Four vectors (12 floats, x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3) at a time, the x lanes' sign
// bits flipped (as negation does), then the rest one by one.
void NegateX(Vec *v, Int num) {
  static_assert(sizeof(Vec) == 12, "vectors are read as a row of floats");
  const __m128 sign_a = _mm_castsi128_ps(_mm_setr_epi32(Int(0x80000000), 0, 0, Int(0x80000000)));
  const __m128 sign_b = _mm_castsi128_ps(_mm_setr_epi32(0, 0, Int(0x80000000), 0));
  const __m128 sign_c = _mm_castsi128_ps(_mm_setr_epi32(0, Int(0x80000000), 0, 0));
  Int i = 0;
  for (; v && i + 4 <= num; i += 4) {
    Flt *f = &v[i].x;
    _mm_storeu_ps(f, _mm_xor_ps(_mm_loadu_ps(f), sign_a));
    _mm_storeu_ps(f + 4, _mm_xor_ps(_mm_loadu_ps(f + 4), sign_b));
    _mm_storeu_ps(f + 8, _mm_xor_ps(_mm_loadu_ps(f + 8), sign_c));
  }
  if (v) EachElement(v + i, num - i, [](Vec &e) { e.x = -e.x; });
}
void NegateZ(Vec *v, Int num) {
  EachElement(v, num, [](Vec &e) { e.z = -e.z; });
}

void ReverseOrder(VecI2 *v, Int num) {
  EachElement(v, num, [](VecI2 &e) { std::swap(e.x, e.y); });
}
// Four triangles (12 Ints, x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3) at a time: each register's
// lanes picked from the two that hold them, then the rest one by one.
void ReverseOrder(VecI *v, Int num) {
  static_assert(sizeof(VecI) == 12, "triangles are read as a row of Ints");
  Int i = 0;
  for (; v && i + 4 <= num; i += 4) {
    Flt *f = reinterpret_cast<Flt *>(&v[i].x);
    __m128 a = _mm_loadu_ps(f), b = _mm_loadu_ps(f + 4), c = _mm_loadu_ps(f + 8);
    __m128 a0b1 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 0, 0));  // a0 a0 b1 b1
    __m128 b0a3 = _mm_shuffle_ps(b, a, _MM_SHUFFLE(3, 3, 0, 0));  // b0 b0 a3 a3
    __m128 c0b3 = _mm_shuffle_ps(c, b, _MM_SHUFFLE(3, 3, 0, 0));  // c0 c0 b3 b3
    __m128 b2c3 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(3, 3, 2, 2));  // b2 b2 c3 c3
    _mm_storeu_ps(f, _mm_shuffle_ps(a, a0b1, _MM_SHUFFLE(2, 0, 1, 2)));          // z0 y0 x0 z1
    _mm_storeu_ps(f + 4, _mm_shuffle_ps(b0a3, c0b3, _MM_SHUFFLE(2, 0, 2, 0)));  // y1 x1 z2 y2
    _mm_storeu_ps(f + 8, _mm_shuffle_ps(b2c3, c, _MM_SHUFFLE(1, 2, 2, 0)));     // x2 z3 y3 x3
  }
  if (v) EachElement(v + i, num - i, [](VecI &e) { std::swap(e.x, e.z); });
}
void ReverseOrder(VecI4 *v, Int num) {
  EachElement(v, num, [](VecI4 &e) {
    std::swap(e.x, e.w);
    std::swap(e.y, e.z);
  });
}

// Four vectors at a time as ReverseOrder takes four triangles, the negated lanes' sign bits
// flipped (as negation does).
void ChangeHandedness(Vec *v, Int num) {
  static_assert(sizeof(Vec) == 12, "vectors are read as a row of floats");
  const __m128 sign_a = _mm_castsi128_ps(_mm_setr_epi32(Int(0x80000000), 0, Int(0x80000000), Int(0x80000000)));
  const __m128 sign_b = _mm_castsi128_ps(_mm_setr_epi32(0, Int(0x80000000), Int(0x80000000), 0));
  const __m128 sign_c = _mm_castsi128_ps(_mm_setr_epi32(Int(0x80000000), Int(0x80000000), 0, Int(0x80000000)));
  Int i = 0;
  for (; v && i + 4 <= num; i += 4) {
    Flt *f = &v[i].x;
    __m128 a = _mm_loadu_ps(f), b = _mm_loadu_ps(f + 4), c = _mm_loadu_ps(f + 8);
    __m128 b2c0 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(0, 0, 2, 2));  // b2 b2 c0 c0
    __m128 b3c1 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 3, 3));  // b3 b3 c1 c1
    _mm_storeu_ps(f, _mm_xor_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 2, 0)), sign_a));     // -x0 z0 -y0 -x1
    _mm_storeu_ps(f + 4, _mm_xor_ps(_mm_shuffle_ps(b, b2c0, _MM_SHUFFLE(2, 0, 0, 1)), sign_b));  // z1 -y1 -x2 z2
    _mm_storeu_ps(f + 8, _mm_xor_ps(_mm_shuffle_ps(b3c1, c, _MM_SHUFFLE(2, 3, 2, 0)), sign_c));  // -y2 -x3 z3 -y3
  }
  if (v) EachElement(v + i, num - i, [](Vec &e) { e = Vec(-e.x, e.z, -e.y); });
}
}  // namespace XN
