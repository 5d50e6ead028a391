/*
 * Samples a volume image at a fractional position, as a colour or as one channel, with a linear,
 * Catmull-Rom or windowed sinc kernel. A public sampler first returns zero for an empty volume,
 * then builds one footprint per axis and passes it to the kernel's sum template with a lambda that
 * reads a single voxel. The templates serve both Vec4 and Flt, so the two results of a kernel
 * share the same weights.
 */
#include "image/Image.h"
#include "image/SampleAxis.h"
#include "image/SampleWeights.h"
#include "math/Interpolation.h"

namespace XN {
namespace {
// An axis of size 0 has no voxel an index could name, so the samplers test this before they build
// VolumeAxes.
Bool NoVoxels(const Image &image) { return image.lockedSize().x <= 0 || image.lockedSize().y <= 0 || image.lockedSize().z <= 0; }

// The three axes of a volume position with the footprint k = First .. First + Count - 1.
template <Int First, Int Count> struct VolumeAxes {
  SampleAxis<First, Count> x, y, z;
  VolumeAxes(const Image &image, Flt px, Flt py, Flt pz, Bool clamp)
      : x(px, image.lockedSize().x, clamp), y(py, image.lockedSize().y, clamp), z(pz, image.lockedSize().z, clamp) {}
};

// Sum of read(x, y, z) x wx x wy x wz over the footprint; T is Vec4 or Flt.
template <typename T, Int First, Int Count, typename Read>
T VolumeSum(const VolumeAxes<First, Count> &a, const Flt *wx, const Flt *wy, const Flt *wz, Read read) {
  T sum{};
  // Reads Count cubed voxels, 8 for a footprint of 2 and 216 for one of 6, including those whose
  // weight is 0.
  for (Int k = 0; k < Count; k++)
    for (Int j = 0; j < Count; j++)
      for (Int i = 0; i < Count; i++) sum += read(a.x.index[i], a.y.index[j], a.z.index[k]) * (wx[i] * wy[j] * wz[k]);
  return sum;
}

template <typename T, typename Read> T TrilinearSum(const VolumeAxes<0, 2> &a, Read read) {
  // Each pair sums to 1, so the result needs no division. Fractions 0.25, 0.5 and 0 give the first
  // voxel 0.75 * 0.5 * 1 = 0.375.
  Flt wx[2] = {1 - a.x.frac, a.x.frac}, wy[2] = {1 - a.y.frac, a.y.frac}, wz[2] = {1 - a.z.frac, a.z.frac};
  return VolumeSum<T>(a, wx, wy, wz, read);
}

// Catmull-Rom over x and y in each of the four slices, then the slices combined with Lerp4.
template <typename T, typename Read> T TricubicSum(const VolumeAxes<-1, 4> &a, Read read) {
  Vec4 vx, vy;
  Lerp4Weights(vx, a.x.frac);
  Lerp4Weights(vy, a.y.frac);
  Flt wx[4] = {vx.x, vx.y, vx.z, vx.w}, wy[4] = {vy.x, vy.y, vy.z, vy.w};
  T slice[4];
  // The x and y weights hold for all four slices, so they are made once; z enters only in the
  // final Lerp4.
  for (Int k = 0; k < 4; k++) {
    slice[k] = T{};
    for (Int j = 0; j < 4; j++)
      for (Int i = 0; i < 4; i++) slice[k] += read(a.x.index[i], a.y.index[j], a.z.index[k]) * (wx[i] * wy[j]);
  }
  return Lerp4(slice[0], slice[1], slice[2], slice[3], a.z.frac);
}

template <typename T, typename Read> T SincSum(const VolumeAxes<-2, 6> &a, Read read) {
  Flt wx[6], wy[6], wz[6], sx = 0, sy = 0, sz = 0;
  for (Int k = 0; k < 6; k++) {
    sx += wx[k] = SincWindowed(a.x.distance(k));
    sy += wy[k] = SincWindowed(a.y.distance(k));
    sz += wz[k] = SincWindowed(a.z.distance(k));
  }
  // The windowed weights need not sum to 1. The sum of all products wx * wy * wz factors into sx *
  // sy * sz, so dividing by it keeps a constant volume at its value.
  return VolumeSum<T>(a, wx, wy, wz, read) / (sx * sy * sz);
}
}  // namespace

Vec4 Image::colorF3DLinear(Flt x, Flt y, Flt z, Bool clamp) const {
  if (NoVoxels(*this)) return Vec4(0, 0, 0, 0);
  return TrilinearSum<Vec4>(VolumeAxes<0, 2>(*this, x, y, z, clamp), [this](Int i, Int j, Int k) { return colorF3D(i, j, k); });
}

Vec4 Image::colorF3DCatmullRom(Flt x, Flt y, Flt z, Bool clamp) const {
  if (NoVoxels(*this)) return Vec4(0, 0, 0, 0);
  return TricubicSum<Vec4>(VolumeAxes<-1, 4>(*this, x, y, z, clamp), [this](Int i, Int j, Int k) { return colorF3D(i, j, k); });
}

Vec4 Image::colorF3DSinc(Flt x, Flt y, Flt z, Bool clamp) const {
  if (NoVoxels(*this)) return Vec4(0, 0, 0, 0);
  return SincSum<Vec4>(VolumeAxes<-2, 6>(*this, x, y, z, clamp), [this](Int i, Int j, Int k) { return colorF3D(i, j, k); });
}

Flt Image::pixelF3DLinear(Flt x, Flt y, Flt z, Bool clamp) const {
  if (NoVoxels(*this)) return 0;
  return TrilinearSum<Flt>(VolumeAxes<0, 2>(*this, x, y, z, clamp), [this](Int i, Int j, Int k) { return pixelF3D(i, j, k); });
}

Flt Image::pixelF3DCatmullRom(Flt x, Flt y, Flt z, Bool clamp) const {
  if (NoVoxels(*this)) return 0;
  return TricubicSum<Flt>(VolumeAxes<-1, 4>(*this, x, y, z, clamp), [this](Int i, Int j, Int k) { return pixelF3D(i, j, k); });
}

Flt Image::pixelF3DSinc(Flt x, Flt y, Flt z, Bool clamp) const {
  if (NoVoxels(*this)) return 0;
  return SincSum<Flt>(VolumeAxes<-2, 6>(*this, x, y, z, clamp), [this](Int i, Int j, Int k) { return pixelF3D(i, j, k); });
}
}  // namespace XN
