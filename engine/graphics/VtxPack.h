#pragma once
// Packing unit normals and tangents of mesh vertices into four bytes, and back. Each component
// is scaled by 127.5 and rounded half away from zero; signed forms store it as a two's-complement
// byte (-128..127), unsigned forms add 128 (0..255). The fourth byte of a packed tangent keeps the
// sign of the binormal: signed -128 / 127, unsigned 0 / 255. Which pair a mesh uses is a flag of
// its renderer (signed when set). Pure functions.
#include "math/Vec.h"
#include "math/Vec4.h"

namespace XN {
VecB4 PackNormalSigned(const Vec &n);     // w 0
VecB4 PackNormalSignedW(const Vec &n);    // w 127
VecB4 PackNormalUnsigned(const Vec &n);   // w 128
VecB4 PackNormalUnsignedW(const Vec &n);  // w 255
// tan when given, else Cross(bin, nrm) when both are given, else zero; the fourth byte marks a
// negative Dot(Cross(bin, nrm), tan) when all three are given.
VecB4 PackTangentSigned(const Vec *tan, const Vec *bin, const Vec *nrm);
VecB4 PackTangentUnsigned(const Vec *tan, const Vec *bin, const Vec *nrm);
// Normalised (a zero vector stays zero).
Vec UnpackNormalSigned(const VecB4 &packed);
Vec UnpackNormalUnsigned(const VecB4 &packed);
// tan gets the unpacked tangent; bin = Cross(nrm, tan) times the packed sign with nrm, else a
// unit vector perpendicular to the tangent. Null outputs are skipped.
void UnpackTangentSigned(const VecB4 &packed, Vec *tan, Vec *bin, const Vec *nrm);
void UnpackTangentUnsigned(const VecB4 &packed, Vec *tan, Vec *bin, const Vec *nrm);
}  // namespace XN
