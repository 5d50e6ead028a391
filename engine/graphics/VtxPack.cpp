/*
 * Converts unit vectors to four bytes and back. The signed and unsigned forms share PackRound and
 * the tangent helpers and differ in the byte packer, the zero value and the two sign markers
 * passed in. A mesh must be unpacked with the form it was packed with.
 */
#include "graphics/VtxPack.h"

#include <algorithm>
#include <cmath>

#include "math/VecGeometry.h"

namespace XN {
namespace {
// Halves away from zero. The half takes the sign of r (of -0 too, which still truncates to 0)
// without a branch: normals' signs are as good as random, so a branch on them mispredicts.
Int PackRound(Flt v) {
  Flt r = v * 127.5f;
  return Int(r + std::copysign(0.5f, r));
}
// The clamp is needed at the top end: 1 scales to 127.5 and rounds to 128, which would wrap to
// -128 as a signed byte. -1 gives -128 without it.
Byte SignedByte(Flt v) { return Byte(SByte(std::clamp(PackRound(v), -128, 127))); }
Byte UnsignedByte(Flt v) { return Byte(std::clamp(PackRound(v) + 128, 0, 255)); }

Vec Normalized(Vec v) {
  v.normalize();
  return v;
}
VecB4 PackTangent(const Vec *tan, const Vec *bin, const Vec *nrm, Byte (*pack)(Flt), Byte zero, Byte negative, Byte positive) {
  VecB4 out(zero, zero, zero, positive);
  if (tan || (bin && nrm)) {
    Vec t = tan ? *tan : Cross(*bin, *nrm);
    out = VecB4(pack(t.x), pack(t.y), pack(t.z), positive);
  }
  // The sign can be told only with all three vectors; otherwise, and for a product of exactly 0,
  // the positive marker stays.
  if (tan && bin && nrm && Dot(Cross(*bin, *nrm), *tan) < 0) out.w = negative;
  return out;
}
void UnpackTangent(Vec t, Flt sign, Vec *tan, Vec *bin, const Vec *nrm) {
  if (tan) *tan = t;
  if (bin) *bin = nrm ? Cross(*nrm, t) * sign : PerpN(t);
}
}  // namespace

VecB4 PackNormalSigned(const Vec &n) { return VecB4(SignedByte(n.x), SignedByte(n.y), SignedByte(n.z), 0); }
VecB4 PackNormalSignedW(const Vec &n) { return VecB4(SignedByte(n.x), SignedByte(n.y), SignedByte(n.z), 127); }
VecB4 PackNormalUnsigned(const Vec &n) { return VecB4(UnsignedByte(n.x), UnsignedByte(n.y), UnsignedByte(n.z), 128); }
VecB4 PackNormalUnsignedW(const Vec &n) { return VecB4(UnsignedByte(n.x), UnsignedByte(n.y), UnsignedByte(n.z), 255); }

VecB4 PackTangentSigned(const Vec *tan, const Vec *bin, const Vec *nrm) { return PackTangent(tan, bin, nrm, SignedByte, 0, 0x80, 127); }
VecB4 PackTangentUnsigned(const Vec *tan, const Vec *bin, const Vec *nrm) { return PackTangent(tan, bin, nrm, UnsignedByte, 128, 0, 255); }

Vec UnpackNormalSigned(const VecB4 &p) {
  // Flipping the top bit turns the two's-complement byte into the unsigned form: 127 becomes 255
  // and gives 1, -128 becomes 0 and gives -1.
  return Normalized(Vec((p.x ^ 0x80) / 127.5f - 1, (p.y ^ 0x80) / 127.5f - 1, (p.z ^ 0x80) / 127.5f - 1));
}
Vec UnpackNormalUnsigned(const VecB4 &p) { return Normalized(Vec(p.x / 127.5f - 1, p.y / 127.5f - 1, p.z / 127.5f - 1)); }

void UnpackTangentSigned(const VecB4 &p, Vec *tan, Vec *bin, const Vec *nrm) {
  UnpackTangent(UnpackNormalSigned(p), p.w & 0x80 ? -1.0f : 1.0f, tan, bin, nrm);
}
void UnpackTangentUnsigned(const VecB4 &p, Vec *tan, Vec *bin, const Vec *nrm) {
  UnpackTangent(UnpackNormalUnsigned(p), p.w >= 128 ? 1.0f : -1.0f, tan, bin, nrm);
}
}  // namespace XN
