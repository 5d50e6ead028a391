// Light through a volume: the alpha of every texel absorbs part of the light passing it along a
// set of directions, and the light that reaches a texel is stored in its luminance (L8A8).
#include <array>

#include "image/ImageEdit.h"
#include "math/IntMath.h"
#include "math/Rounding.h"
#include "math/Saturate.h"

namespace XN {
namespace {
enum VolumeLightDir : Int { LIGHT_PX = 1, LIGHT_NX = 2, LIGHT_PY = 4, LIGHT_NY = 8, LIGHT_PZ = 16, LIGHT_NZ = 32, LIGHT_FULL = 63 };

// The locked L8A8 level: texel (x, y, z) at z x pitch2 + y x pitch + 2 x; byte 0 L, byte 1 A.
struct LightVolume {
  Byte *data;
  Long pitch, pitch2;
  Int w, h, d;
  std::array<Flt, 256> pass;  // by alpha: the part of the light a texel lets through

  Byte *texel(Int x, Int y, Int z) const { return data + z * pitch2 + y * pitch + 2 * x; }
};

// Coordinates of the axes that wrap: masks for sizes that are powers of two, else the positive
// modulo; both give the same result.
template <Bool Pow2> Int WrapLight(Int v, Int size) {
  if constexpr (Pow2)
    return v & (size - 1);
  else
    return (v % size + size) % size;
}

// One ray over n texels, the first at (x, y, z) and each next one (DX, DY, DZ) further, the
// axes other than the one the ray runs along wrapping.
template <Int DX, Int DY, Int DZ, Bool Pow2> void LightRay(const LightVolume &v, Int x, Int y, Int z, Int n) {
  Flt light = 255;
  for (Int s = 0; s < n; s++) {
    Byte *t = v.texel(WrapLight<Pow2>(x + DX * s, v.w), WrapLight<Pow2>(y + DY * s, v.h), WrapLight<Pow2>(z + DZ * s, v.d));
    t[0] = Byte(RoundInt(light));
    light *= v.pass[t[1]];
  }
}

// Every ray of one direction set: along y when it has a y component, else along x, one ray from
// every cell of the entry face.
template <Int DX, Int DY, Int DZ, Bool Pow2> void LightRays(const LightVolume &v) {
  for (Int z = 0; z < v.d; z++) {
    if constexpr (DY != 0) {
      for (Int x = 0; x < v.w; x++) LightRay<DX, DY, DZ, Pow2>(v, x, DY > 0 ? 0 : v.h - 1, z, v.h);
    } else {
      for (Int y = 0; y < v.h; y++) LightRay<DX, DY, DZ, Pow2>(v, DX > 0 ? 0 : v.w - 1, y, z, v.w);
    }
  }
}

using LightLoop = void (*)(const LightVolume &);

// The direction of a set along one axis from its two bits: +1, -1, 0, or 2 for both (invalid).
constexpr Int AxisStep(Int set, Int plus, Int minus) {
  Bool p = set & plus, m = set & minus;
  return p && m ? 2 : p ? 1 : m ? -1 : 0;
}

template <Int Set, Bool Pow2> constexpr LightLoop LoopOf() {
  constexpr Int dx = AxisStep(Set, LIGHT_PX, LIGHT_NX), dy = AxisStep(Set, LIGHT_PY, LIGHT_NY), dz = AxisStep(Set, LIGHT_PZ, LIGHT_NZ);
  if constexpr (dx == 2 || dy == 2 || dz == 2 || (dx == 0 && dy == 0))
    return nullptr;
  else
    return LightRays<dx, dy, dz, Pow2>;
}

// Loops by direction set below 64 (null where the set is not valid), each its own instance.
template <Bool Pow2, Int... Sets> constexpr std::array<LightLoop, 64> LoopTable(std::integer_sequence<Int, Sets...>) {
  return {LoopOf<Sets, Pow2>()...};
}
constexpr auto LightLoopsPow2 = LoopTable<true>(std::make_integer_sequence<Int, 64>());
constexpr auto LightLoopsAny = LoopTable<false>(std::make_integer_sequence<Int, 64>());

void SetAllLight(const LightVolume &v, Byte l) {
  for (Int z = 0; z < v.d; z++)
    for (Int y = 0; y < v.h; y++)
      for (Int x = 0; x < v.w; x++) v.texel(x, y, z)[0] = l;
}

// Copies level 0 of src into the made image dest texel by texel through colours (only the alpha,
// as black, with alpha_only); false when a lock fails.
Bool CopyTexels(const Image &src, Image &dest, Bool alpha_only) {
  if (!dest.lock(LOCK_WRITE)) return false;
  if (!src.lockRead()) return dest.unlock(), false;
  ForEachPixelBackwards(dest.lockedSize(), [&](Int x, Int y, Int z) {
    Color c = src.color3D(x, y, z);
    dest.setColor3D(x, y, z, alpha_only ? Color(0, 0, 0, c.a) : c);
  });
  src.unlockRead();
  dest.unlock();
  return true;
}
}  // namespace

Image &Image::volumeLight(Int directions, Flt density) {
  if (type_ == IMAGE_NONE) return *this;
  Int start_mode = mode_;
  if (type_ != IMAGE_L8A8) {
    Image light;
    if ((light.createTry(size_.x, size_.y, size_.z, IMAGE_L8A8, mode_, mip_maps_, false) ||
         light.createTry(size_.x, size_.y, size_.z, IMAGE_L8A8, IMAGE_MODE_MEMORY, 1, false)) &&
        CopyTexels(*this, light, true))
      Swap(*this, light);
  }
  if (hw_type_ != IMAGE_L8A8) return *this;
  if (lock(LOCK_READ_WRITE)) {
    LightVolume v{data_, Long(pitch_), Long(pitch2_), locked_size_.x, locked_size_.y, locked_size_.z, {}};
    for (Int a = 0; a < 256; a++) v.pass[a] = 1 - Saturate(Flt(a) * density / 255);
    if (directions == 0 || directions == LIGHT_FULL) {
      SetAllLight(v, directions ? 255 : 0);
    } else if (UInt(directions) < 64) {
      Bool pow2 = IsPow2(UInt(v.w)) && IsPow2(UInt(v.h)) && IsPow2(UInt(v.d));
      if (LightLoop loop = (pow2 ? LightLoopsPow2 : LightLoopsAny)[directions]) loop(v);
    }
    unlock();
    RebuildEditedMipMaps(*this);
  }
  if (mode_ != start_mode) {
    Image back;
    if (back.createTry(size_.x, size_.y, size_.z, type_, start_mode, 1, true) && CopyTexels(*this, back, false)) Swap(*this, back);
  }
  return *this;
}
}  // namespace XN
