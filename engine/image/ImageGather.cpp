/*
 * Copies the pixels at every crossing of the given column, row and slice lists into one flat
 * array. Each gather switches on hw_type_ once for the whole grid: listed formats are read
 * straight from the locked memory, and the others go through the general per-pixel accessors. The
 * 2D forms read slice 0 only. The direct path neither locks nor checks coordinates, so the caller
 * must hold a lock and pass positions inside the locked level.
 */
#include "image/Image.h"
#include "image/PixelMemory.h"

namespace XN {
namespace {
constexpr Flt GatherUnit = Color::byteToUnit;
constexpr Int GatherSlice0[1] = {0};

// out[...] = read(address of the pixel) over the grid, z by z, row by row, x fastest.
template <typename T, typename Read>
void GatherDirect(const Image &image, T *out, const Int *x, Int xs, const Int *y, Int ys, const Int *z, Int zs, Read read) {
  // Lists may repeat positions or run in any order, since each address is computed afresh. With xs
  // = 4 and ys = 2, entry i = 1, j = 1, k = 1 lands at out[8 + 4 + 1] = out[13], so out needs xs *
  // ys * zs elements.
  Int byte_pp = image.bytePP();
  for (Int k = 0; k < zs; k++) {
    const Byte *slice = image.data() + Long(z[k]) * image.pitch2();
    for (Int j = 0; j < ys; j++) {
      const Byte *row = slice + Long(y[j]) * image.pitch();
      for (Int i = 0; i < xs; i++) *out++ = read(row + Long(x[i]) * byte_pp);
    }
  }
}
// The same through a per-pixel read of (x, y, z).
template <typename T, typename Read>
void GatherEach(T *out, const Int *x, Int xs, const Int *y, Int ys, const Int *z, Int zs, Read read) {
  for (Int k = 0; k < zs; k++)
    for (Int j = 0; j < ys; j++)
      for (Int i = 0; i < xs; i++) *out++ = read(x[i], y[j], z[k]);
}
}  // namespace

void Image::gatherF(Flt *out, const Int *x, Int xs, const Int *y, Int ys) const {
  const Int *z = GatherSlice0;
  switch (hw_type_) {
    // Red is the third byte in this layout, so p[2] yields the same channel that p[0] does for the
    // formats below.
    case IMAGE_B8G8R8A8: return GatherDirect(*this, out, x, xs, y, ys, z, 1, [](const Byte *p) { return p[2] * GatherUnit; });
    case IMAGE_R8G8B8A8:
    case IMAGE_R8G8B8:
    case IMAGE_R8:
    case IMAGE_A8:
    case IMAGE_L8:
    case IMAGE_I8: return GatherDirect(*this, out, x, xs, y, ys, z, 1, [](const Byte *p) { return p[0] * GatherUnit; });
    case IMAGE_I16: return GatherDirect(*this, out, x, xs, y, ys, z, 1, [](const Byte *p) { return PixelLoad<UShort>(p) / 65535.0f; });
    case IMAGE_I32:
      // The division runs in double because a float cannot hold every 32-bit integer exactly;
      // rounding to Flt happens once, at the end.
      return GatherDirect(*this, out, x, xs, y, ys, z, 1, [](const Byte *p) { return Flt(PixelLoad<UInt>(p) / 4294967295.0); });
    // Float pixels come back as stored, so values outside 0 to 1 are kept.
    case IMAGE_F32: return GatherDirect(*this, out, x, xs, y, ys, z, 1, [](const Byte *p) { return PixelLoad<Flt>(p); });
    default: return GatherEach(out, x, xs, y, ys, z, 1, [this](Int px, Int py, Int pz) { return pixelF3D(px, py, pz); });
  }
}

void Image::gatherColor(Color *out, const Int *x, Int xs, const Int *y, Int ys) const { gatherColor3D(out, x, xs, y, ys, GatherSlice0, 1); }

void Image::gatherColor3D(Color *out, const Int *x, Int xs, const Int *y, Int ys, const Int *z, Int zs) const {
  switch (hw_type_) {
    case IMAGE_B8G8R8A8:
      return GatherDirect(*this, out, x, xs, y, ys, z, zs, [](const Byte *p) { return Color(p[2], p[1], p[0], p[3]); });
    // Loading the pixel whole relies on Color keeping its bytes in red, green, blue, alpha order.
    case IMAGE_R8G8B8A8: return GatherDirect(*this, out, x, xs, y, ys, z, zs, [](const Byte *p) { return PixelLoad<Color>(p); });
    // The format stores no alpha, so pixels come out opaque.
    case IMAGE_R8G8B8: return GatherDirect(*this, out, x, xs, y, ys, z, zs, [](const Byte *p) { return Color(p[0], p[1], p[2], 255); });
    default: return GatherEach(out, x, xs, y, ys, z, zs, [this](Int px, Int py, Int pz) { return color3D(px, py, pz); });
  }
}

void Image::gatherColorF(Vec4 *out, const Int *x, Int xs, const Int *y, Int ys) const { gatherColorF3D(out, x, xs, y, ys, GatherSlice0, 1); }

void Image::gatherColorF3D(Vec4 *out, const Int *x, Int xs, const Int *y, Int ys, const Int *z, Int zs) const {
  switch (hw_type_) {
    case IMAGE_B8G8R8A8:
      return GatherDirect(*this, out, x, xs, y, ys, z, zs,
                          [](const Byte *p) { return Vec4(p[2] * GatherUnit, p[1] * GatherUnit, p[0] * GatherUnit, p[3] * GatherUnit); });
    case IMAGE_R8G8B8A8:
      return GatherDirect(*this, out, x, xs, y, ys, z, zs,
                          [](const Byte *p) { return Vec4(p[0] * GatherUnit, p[1] * GatherUnit, p[2] * GatherUnit, p[3] * GatherUnit); });
    case IMAGE_R8G8B8:
      return GatherDirect(*this, out, x, xs, y, ys, z, zs, [](const Byte *p) { return Vec4(p[0] * GatherUnit, p[1] * GatherUnit, p[2] * GatherUnit, 1); });
    case IMAGE_F32_3:
      // Needs Vec to be three packed floats matching the 12-byte pixel; the missing alpha becomes
      // 1.
      return GatherDirect(*this, out, x, xs, y, ys, z, zs, [](const Byte *p) { return Vec4(PixelLoad<Vec>(p), 1); });
    case IMAGE_F32_4: return GatherDirect(*this, out, x, xs, y, ys, z, zs, [](const Byte *p) { return PixelLoad<Vec4>(p); });
    default: return GatherEach(out, x, xs, y, ys, z, zs, [this](Int px, Int py, Int pz) { return colorF3D(px, py, pz); });
  }
}
}  // namespace XN
