#include "mesh/MeshVertex.h"

#include "math/ColorArithmetic.h"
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

Vec BlendDirection(const Vec &a, const Vec &b, Flt fa, Flt fb) {
  Vec d = a * fa + b * fb;
  d.normalize();
  return d;
}

// Channel by channel; f gives the value to round.
template <typename F> VecB4 BlendBytes(const Byte *a, const Byte *b, F f) {
  return VecB4(RoundByte(f(a[0], b[0])), RoundByte(f(a[1], b[1])), RoundByte(f(a[2], b[2])), RoundByte(f(a[3], b[3])));
}
VecB4 AverageBytes(const Byte *a, const Byte *b) {
  return VecB4(Byte((a[0] + b[0] + 1) >> 1), Byte((a[1] + b[1] + 1) >> 1), Byte((a[2] + b[2] + 1) >> 1), Byte((a[3] + b[3] + 1) >> 1));
}
Color ToColor(const VecB4 &v) { return Color(v.x, v.y, v.z, v.w); }

// The four influences of a and of b, their weights scaled by fa and fb, packed.
void BlendBones(MeshVertex &out, const MeshVertex &a, const MeshVertex &b, Flt fa, Flt fb) {
  BoneWeight list[8];
  const Byte *ab = &a.bones.x, *aw = &a.weights.x, *bb = &b.bones.x, *bw = &b.weights.x;
  for (Int k = 0; k < 4; k++) {
    list[k] = {ab[k], aw[k] * fa};
    list[4 + k] = {bb[k], bw[k] * fb};
  }
  PackBoneWeights(Memp<BoneWeight>(list, 8), out.bones, out.weights);
}
}  // namespace

MeshVertex &MeshVertex::from(const MeshBase &mesh, Int i) {
  reset();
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
}  // namespace XN
