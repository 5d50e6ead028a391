/*
 * Moves whole vertices between a mesh's separate component arrays and a MeshVertex value, and
 * blends or transforms such values. Reading and writing both go through EachComponent, so a
 * component added there is handled in both directions, while the blends name each component
 * themselves. Every blend builds its result in a local r and assigns it to *this last, so the
 * destination may also be one of the sources.
 */
#include "mesh/MeshVertex.h"

#include "math/ColorArithmetic.h"
#include "math/Matrix.h"
#include "mesh/BoneWeights.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
// f(mesh array, vertex component) for every component, in field order; M and V may be const.
template <typename M, typename V, typename F> void EachComponent(M &mesh, V &v, F f) {
  f(mesh.position, v.position);
  f(mesh.normal, v.normal);
  f(mesh.tangent, v.tangent);
  f(mesh.binormal, v.binormal);
  f(mesh.position2, v.position2);
  f(mesh.uv0, v.uv0);
  f(mesh.uv1, v.uv1);
  f(mesh.uv2, v.uv2);
  f(mesh.color, v.color);
  f(mesh.material, v.material);
  f(mesh.bones, v.bones);
  f(mesh.weights, v.weights);
  f(mesh.size, v.size);
}

// The factors need not add up to 1, since normalising removes the common scale; avg relies on this
// and passes 1 and 1.
Vec BlendDirection(const Vec &a, const Vec &b, Flt fa, Flt fb) {
  Vec d = a * fa + b * fb;
  d.normalize();
  return d;
}

// Channel by channel; f gives the value to round.
template <typename F> VecB4 BlendBytes(const Byte *a, const Byte *b, F f) {
  return VecB4(RoundByte(f(a[0], b[0])), RoundByte(f(a[1], b[1])), RoundByte(f(a[2], b[2])), RoundByte(f(a[3], b[3])));
}
// The sums are made in Int, so 255 + 255 + 1 cannot wrap, and halves round up: 10 and 13 give 24
// >> 1 = 12.
VecB4 AverageBytes(const Byte *a, const Byte *b) {
  return VecB4(Byte((a[0] + b[0] + 1) >> 1), Byte((a[1] + b[1] + 1) >> 1), Byte((a[2] + b[2] + 1) >> 1), Byte((a[3] + b[3] + 1) >> 1));
}
Color ToColor(const VecB4 &v) { return Color(v.x, v.y, v.z, v.w); }

// The four influences of each source in source order, their weights scaled by the source's
// factor, packed.
void BlendBones(MeshVertex &out, const MeshVertex *const src[], const Flt factor[], Int sources) {
  // Room for three sources of four influences, so sources must not exceed 3.
  BoneWeight list[12];
  for (Int s = 0; s < sources; s++) {
    // The four bytes are indexed from the address of x, which needs x, y, z and w to lie next to
    // each other in that order.
    const Byte *bones = &src[s]->bones.x, *weights = &src[s]->weights.x;
    for (Int k = 0; k < 4; k++) list[s * 4 + k] = {bones[k], weights[k] * factor[s]};
  }
  PackBoneWeights(Memp<BoneWeight>(list, sources * 4), out.bones, out.weights);
}
void BlendBones(MeshVertex &out, const MeshVertex &a, const MeshVertex &b, Flt fa, Flt fb) {
  const MeshVertex *src[2] = {&a, &b};
  const Flt factor[2] = {fa, fb};
  BlendBones(out, src, factor, 2);
}
}  // namespace

MeshVertex &MeshVertex::from(const MeshBase &mesh, Int i) {
  reset();
  // As unsigned, a negative i becomes a huge number, so one comparison rejects both ends of the
  // range.
  if (UInt(i) < UInt(mesh.vertexCount))
    EachComponent(mesh, *this, [i](const auto *array, auto &value) {
      if (array) value = array[i];
    });
  return *this;
}

const MeshVertex &MeshVertex::to(MeshBase &mesh, Int i) const {
  if (UInt(i) >= UInt(mesh.vertexCount)) return *this;
  EachComponent(mesh, *this, [i](auto *array, const auto &value) {
    if (array) array[i] = value;
  });
  // The written vertex becomes its own representative, because an older entry would still tie it
  // to the vertex it matched before.
  if (mesh.duplicate) mesh.duplicate[i] = i;
  return *this;
}

MeshVertex &MeshVertex::lerp(const MeshVertex &a, const MeshVertex &b, Flt t) {
  Flt s = 1 - t;
  MeshVertex r;
  r.position = a.position * s + b.position * t;
  r.normal = BlendDirection(a.normal, b.normal, s, t);
  r.tangent = BlendDirection(a.tangent, b.tangent, s, t);
  r.binormal = BlendDirection(a.binormal, b.binormal, s, t);
  r.position2 = a.position2 * s + b.position2 * t;
  r.uv0 = a.uv0 * s + b.uv0 * t;
  r.uv1 = a.uv1 * s + b.uv1 * t;
  r.uv2 = a.uv2 * s + b.uv2 * t;
  r.color = ToColor(BlendBytes(&a.color.r, &b.color.r, [=](Flt p, Flt q) { return p * s + q * t; }));
  // Starting from p keeps a channel exact when both bytes are equal: q - p is 0, so any finite t
  // gives p.
  r.material = BlendBytes(&a.material.x, &b.material.x, [=](Flt p, Flt q) { return (q - p) * t + p; });
  r.size = a.size * s + b.size * t;
  BlendBones(r, a, b, s, t);
  return *this = r;
}

MeshVertex &MeshVertex::avg(const MeshVertex &a, const MeshVertex &b) {
  MeshVertex r;
  r.position = a.position * 0.5f + b.position * 0.5f;
  r.normal = BlendDirection(a.normal, b.normal, 1, 1);
  r.tangent = BlendDirection(a.tangent, b.tangent, 1, 1);
  r.binormal = BlendDirection(a.binormal, b.binormal, 1, 1);
  r.position2 = a.position2 * 0.5f + b.position2 * 0.5f;
  r.uv0 = a.uv0 * 0.5f + b.uv0 * 0.5f;
  r.uv1 = a.uv1 * 0.5f + b.uv1 * 0.5f;
  r.uv2 = a.uv2 * 0.5f + b.uv2 * 0.5f;
  r.color = ToColor(AverageBytes(&a.color.r, &b.color.r));
  r.material = AverageBytes(&a.material.x, &b.material.x);
  r.size = a.size * 0.5f + b.size * 0.5f;
  BlendBones(r, a, b, 1, 1);
  return *this = r;
}

MeshVertex &MeshVertex::barycentric(const MeshVertex &a, const MeshVertex &b, const MeshVertex &c, const Vec &w) {
  // The weights are used as given: sizes 4, 8 and 0 under (0.5, 0.25, 0.25) give 2 + 2 + 0 = 4,
  // but weights that do not add up to 1 also scale positions.
  auto sum = [&](const auto &pa, const auto &pb, const auto &pc) { return pa * w.x + pb * w.y + pc * w.z; };
  auto direction = [&](const Vec &pa, const Vec &pb, const Vec &pc) {
    Vec d = sum(pa, pb, pc);
    d.normalize();
    return d;
  };
  MeshVertex r;
  r.position = sum(a.position, b.position, c.position);
  r.normal = direction(a.normal, b.normal, c.normal);
  r.tangent = direction(a.tangent, b.tangent, c.tangent);
  r.binormal = direction(a.binormal, b.binormal, c.binormal);
  r.position2 = sum(a.position2, b.position2, c.position2);
  r.uv0 = sum(a.uv0, b.uv0, c.uv0);
  r.uv1 = sum(a.uv1, b.uv1, c.uv1);
  r.uv2 = sum(a.uv2, b.uv2, c.uv2);
  r.color = ColorBarycentric(a.color, b.color, c.color, w);
  // Material channels travel as r, g, b, a so that the colour blend serves them too; the order
  // must be the same on the way back.
  Color m = ColorBarycentric(ToColor(a.material), ToColor(b.material), ToColor(c.material), w);
  r.material = VecB4(m.r, m.g, m.b, m.a);
  r.size = sum(a.size, b.size, c.size);
  const MeshVertex *src[3] = {&a, &b, &c};
  const Flt factor[3] = {w.x, w.y, w.z};
  BlendBones(r, src, factor, 3);
  return *this = r;
}

MeshVertex &MeshVertex::transform(const Matrix &matrix, const Matrix3 &orient) {
  position *= matrix;
  position2 *= matrix;
  normal *= orient;
  tangent *= orient;
  binormal *= orient;
  return *this;
}
}  // namespace XN
