#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/AreaKernel.h"
#include "image/FilterType.h"
#include "image/Image.h"
#include "image/SampleAxis.h"
#include "math/Vec2.h"
#include "memory/Memc.h"

namespace XN {
namespace {
Bool HighPrecision(Int type) { return ImageTypeRow(type).highPrecision; }
Bool EqualSizes(const VecI &a, const VecI &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Calls f(x, y, z) for every pixel of a level of the given size, the last slice, row and pixel
// first.
template <typename F> void EachPixel(const VecI &size, F f) {
  for (Int z = size.z - 1; z >= 0; z--)
    for (Int y = size.y - 1; y >= 0; y--)
      for (Int x = size.x - 1; x >= 0; x--) f(x, y, z);
}

// Equal sizes and formats: whole stored rows.
void CopyRows(const Image &src, Image &dest) {
  Int rows = std::min(ImageRowsOfMip(src.hwSize().x, src.hwSize().y, 0, src.hwType()), ImageRowsOfMip(dest.hwSize().x, dest.hwSize().y, 0, dest.hwType()));
  Int bytes = Int(std::min(src.pitch(), dest.pitch()));
  for (Int z = 0; z < dest.lockedSize().z; z++)
    for (Int row = 0; row < rows; row++)
      std::memcpy(dest.data() + Long(z) * dest.pitch2() + Long(row) * dest.pitch(), src.data() + Long(z) * src.pitch2() + Long(row) * src.pitch(), bytes);
}

// R8G8B8 into R8G8B8A8 (or B8G8R8A8, red and blue exchanged) with alpha 255.
template <Bool BGRA> void ExpandRGB(const Image &src, Image &dest) {
  constexpr Int red = BGRA ? 2 : 0, blue = BGRA ? 0 : 2;
  const VecI size = dest.lockedSize();  // a copy: byte stores may alias the Image
  for (Int z = 0; z < size.z; z++)
    for (Int y = 0; y < size.y; y++) {
      const Byte *s = src.data() + Long(z) * src.pitch2() + Long(y) * src.pitch();
      Byte *d = dest.data() + Long(z) * dest.pitch2() + Long(y) * dest.pitch();
      for (Int x = 0; x < size.x; x++, s += 3, d += 4) {
        d[red] = s[0];
        d[1] = s[1];
        d[blue] = s[2];
        d[3] = 255;
      }
    }
}

// Every destination pixel from the source pixel at the same place, clamped to the last source
// pixel or wrapped, per axis.
Int NoScaleIndex(Int i, Int n, Bool clamp) { return clamp ? std::min(i, n - 1) : i % n; }

void CopyNoScale(const Image &src, Image &dest, Bool clamp) {
  const VecI &s = src.lockedSize(), &d = dest.lockedSize();
  if (dest.hwType() == IMAGE_R8G8B8A8) {
    // Whole rows through the colour gather, whose Color is the R8G8B8A8 layout.
    Memc<Int> columns;
    columns.setNum(d.x);
    for (Int x = 0; x < d.x; x++) columns[x] = NoScaleIndex(x, s.x, clamp);
    for (Int z = 0; z < d.z; z++)
      for (Int y = 0; y < d.y; y++) {
        Int sy = NoScaleIndex(y, s.y, clamp), sz = NoScaleIndex(z, s.z, clamp);
        src.gatherColor3D(reinterpret_cast<Color *>(dest.data() + Long(z) * dest.pitch2() + Long(y) * dest.pitch()), columns.data(), d.x, &sy, 1, &sz,
                          1);
      }
    return;
  }
  Bool floats = HighPrecision(src.hwType()) && HighPrecision(dest.hwType());
  EachPixel(d, [&](Int x, Int y, Int z) {
    Int sx = NoScaleIndex(x, s.x, clamp), sy = NoScaleIndex(y, s.y, clamp), sz = NoScaleIndex(z, s.z, clamp);
    if (floats)
      dest.setColorF3D(x, y, z, src.colorF3D(sx, sy, sz));
    else
      dest.setColor3D(x, y, z, src.color3D(sx, sy, sz));
  });
}

// The average of 4 or 8 colours; with alpha weighting colours count by their alpha, and an
// all-transparent set gives its plain average with alpha 0.
Color AverageColors(const Color *c, Int n, Bool alpha_weight) {
  UInt shift = n == 4 ? 2 : 3, half = UInt(n) / 2;
  UInt r = 0, g = 0, b = 0, a = 0, wr = 0, wg = 0, wb = 0;
  for (Int i = 0; i < n; i++) {
    r += c[i].r;
    g += c[i].g;
    b += c[i].b;
    a += c[i].a;
    wr += UInt(c[i].r) * c[i].a;
    wg += UInt(c[i].g) * c[i].a;
    wb += UInt(c[i].b) * c[i].a;
  }
  if (!alpha_weight) return Color(Byte((r + half) >> shift), Byte((g + half) >> shift), Byte((b + half) >> shift), Byte((a + half) >> shift));
  if (!a) return Color(Byte((r + half) >> shift), Byte((g + half) >> shift), Byte((b + half) >> shift), 0);
  return Color(Byte((wr + a / 2) / a), Byte((wg + a / 2) / a), Byte((wb + a / 2) / a), Byte((a + half) >> shift));
}

// The second sample of a 2 x 2 average on an axis of n pixels: 2i + 1, clamped to the last
// pixel or wrapped.
Int SecondSample(Int i, Int n, Bool clamp) { return 2 * i + 1 < n ? 2 * i + 1 : clamp ? n - 1 : (2 * i + 1) % n; }

// The 2 x 2 average of 4-byte pixels with alpha in byte 3 (R8G8B8A8, B8G8R8A8), byte by byte
// as AverageColors does it.
void AverageBytes(const Byte *p0, const Byte *p1, const Byte *p2, const Byte *p3, Bool alpha_weight, Byte *out) {
  UInt a = UInt(p0[3]) + p1[3] + p2[3] + p3[3];
  if (alpha_weight && a)
    for (Int c = 0; c < 3; c++) out[c] = Byte((UInt(p0[c]) * p0[3] + UInt(p1[c]) * p1[3] + UInt(p2[c]) * p2[3] + UInt(p3[c]) * p3[3] + a / 2) / a);
  else
    for (Int c = 0; c < 3; c++) out[c] = Byte((UInt(p0[c]) + p1[c] + p2[c] + p3[c] + 2) >> 2);
  out[3] = Byte((a + 2) >> 2);
}

void HalveAverage(const Image &src, Image &dest, Bool clamp, Bool alpha_weight) {
  const VecI &s = src.lockedSize();
  Int type = src.hwType(), width = dest.lockedSize().x;  // a local: byte stores may alias the Image
  Bool bytes = type == dest.hwType() && (type == IMAGE_R8G8B8A8 || type == IMAGE_B8G8R8A8);
  for (Int y = dest.lockedSize().y - 1; y >= 0; y--) {
    Int ys[2] = {2 * y, SecondSample(y, s.y, clamp)};
    if (bytes) {
      // Straight through the rows: the channels average alike in both layouts.
      const Byte *r0 = src.data() + Long(ys[0]) * src.pitch(), *r1 = src.data() + Long(ys[1]) * src.pitch();
      Byte *d = dest.data() + Long(y) * dest.pitch();
      if (!alpha_weight && s.x >= 2) {  // every second column is 2x + 1: a plain byte loop
        for (Int x = 0; x < width; x++, r0 += 8, r1 += 8, d += 4)
          for (Int c = 0; c < 4; c++) d[c] = Byte((r0[c] + r0[c + 4] + r1[c] + r1[c + 4] + 2) >> 2);
        continue;
      }
      for (Int x = 0; x < width; x++) {
        Int x0 = 8 * x, x1 = 4 * SecondSample(x, s.x, clamp);
        AverageBytes(r0 + x0, r0 + x1, r1 + x0, r1 + x1, alpha_weight, d + 4 * x);
      }
      continue;
    }
    for (Int x = width - 1; x >= 0; x--) {
      Int xs[2] = {2 * x, SecondSample(x, s.x, clamp)};
      Color c[4];
      src.gatherColor(c, xs, 2, ys, 2);
      dest.setColor(x, y, AverageColors(c, 4, alpha_weight));
    }
  }
}

void HalveVolume(const Image &src, Image &dest, Bool alpha_weight) {
  const VecI &s = src.lockedSize();
  EachPixel(dest.lockedSize(), [&](Int x, Int y, Int z) {
    Int x1 = std::min(2 * x + 1, s.x - 1), y1 = std::min(2 * y + 1, s.y - 1), z1 = std::min(2 * z + 1, s.z - 1);
    Color c[8] = {src.color3D(2 * x, 2 * y, 2 * z), src.color3D(x1, 2 * y, 2 * z), src.color3D(2 * x, y1, 2 * z), src.color3D(x1, y1, 2 * z),
                  src.color3D(2 * x, 2 * y, z1), src.color3D(x1, 2 * y, z1), src.color3D(2 * x, y1, z1), src.color3D(x1, y1, z1)};
    dest.setColor3D(x, y, z, AverageColors(c, 8, alpha_weight));
  });
}

// The 8 x 8 kernel: radial Catmull-Rom (CatmullRomSq of (dx^2 + dy^2) / 4) around the centre
// of the 2 x 2 block, in two integer scales, by the distance classes of dx and dy (0 for 0.5,
// 1 for 1.5, 2 for 2.5, 3 for 3.5).
constexpr Int KernelAlphaWeight[4][4] = {{5603, 1328, -537, -154}, {1328, -199, -500, -31}, {-537, -500, -154, 0}, {-154, -31, 0, 0}};
constexpr Int KernelPlainWeight[4][4] = {
    {238767, 56591, -22888, -6558}, {56591, -8477, -21317, -1321}, {-22888, -21317, -6558, 0}, {-6558, -1321, 0, 0}};
constexpr Int KernelDistance[8] = {3, 2, 1, 0, 0, 1, 2, 3};  // samples 2x - 3 .. 2x + 4

// Sample indices 2i - 3 .. 2i + 4 of an axis of size n: the lower three raised to 0 or wrapped
// up, the upper four lowered to the last index or wrapped down.
void KernelIndices(Int out[8], Int i, Int n, Bool clamp) {
  for (Int k = 0; k < 8; k++) {
    Int index = 2 * i - 3 + k;
    if (k < 3)
      out[k] = clamp ? std::max(index, 0) : ModPositive(index, n);
    else if (k > 3)
      out[k] = clamp ? std::min(index, n - 1) : index % n;
    else
      out[k] = index;
  }
}

Byte KernelChannel(Long sum, Long divisor) { return Byte(std::clamp<Long>(sum / divisor, 0, 255)); }

Color KernelColor(const Color *c, Bool alpha_weight) {
  Long r = 0, g = 0, b = 0, a = 0, q = 0, wr = 0, wg = 0, wb = 0;
  for (Int j = 0; j < 8; j++)
    for (Int i = 0; i < 8; i++) {
      const Color &p = c[j * 8 + i];
      Long plain = KernelPlainWeight[KernelDistance[j]][KernelDistance[i]], weight = KernelAlphaWeight[KernelDistance[j]][KernelDistance[i]];
      r += p.r * plain;
      g += p.g * plain;
      b += p.b * plain;
      a += p.a * plain;
      Long alpha = p.a * weight;
      q += alpha;
      wr += p.r * alpha;
      wg += p.g * alpha;
      wb += p.b * alpha;
    }
  constexpr Long PlainScale = 930982;
  Color plain(KernelChannel(r + PlainScale / 2, PlainScale), KernelChannel(g + PlainScale / 2, PlainScale),
              KernelChannel(b + PlainScale / 2, PlainScale), KernelChannel(a + PlainScale / 2, PlainScale));
  if (!alpha_weight) return plain;
  if (q <= 0) return Color(plain.r, plain.g, plain.b, 0);
  Long d = std::max<Long>(q, 436940);  // 20 x 21847
  return Color(KernelChannel(wr + d / 2, d), KernelChannel(wg + d / 2, d), KernelChannel(wb + d / 2, d), KernelChannel(q + 10923, 21847));
}

void HalveKernel(const Image &src, Image &dest, Bool clamp, Bool alpha_weight) {
  const VecI &s = src.lockedSize();
  Int width = dest.lockedSize().x;
  for (Int y = dest.lockedSize().y - 1; y >= 0; y--) {
    Int ys[8];
    KernelIndices(ys, y, s.y, clamp);
    for (Int x = width - 1; x >= 0; x--) {
      Int xs[8];
      KernelIndices(xs, x, s.x, clamp);
      Color c[64];
      src.gatherColor(c, xs, 8, ys, 8);
      dest.setColor(x, y, KernelColor(c, alpha_weight));
    }
  }
}

// Where destination pixel i samples the source on one axis: i x scale + offset.
struct AxisMap {
  Flt scale, offset;
};
AxisMap MapAxis(Int source, Int dest, Bool keep_edges) {
  if (keep_edges) {
    // First and last pixels onto each other; a destination of one pixel samples the centre.
    if (dest == 1) return {0, (source - 1) * 0.5f};
    return {Flt(source - 1) / Flt(dest - 1), 0};
  }
  Flt scale = Flt(source) / Flt(dest);
  return {scale, scale * 0.5f - 0.5f};
}

// Resampled copies go through colours unless both types are equal and have fewer than 2
// channels.
Bool ResampleAsColor(Int src_type, Int dest_type) { return src_type != dest_type || ImageTypeRow(src_type).channels >= 2; }

void Resample(const Image &src, Image &dest, Int filter, Bool clamp, Bool alpha_weight, Bool keep_edges, Flt footprint_scale) {
  const VecI &s = src.lockedSize(), &d = dest.lockedSize();
  AxisMap mx = MapAxis(s.x, d.x, keep_edges), my = MapAxis(s.y, d.y, keep_edges), mz = MapAxis(s.z, d.z, keep_edges);
  const FilterSamplers &samplers = FilterSamplersOf(filter);
  Vec2 footprint(mx.scale * footprint_scale, my.scale * footprint_scale);
  Bool flat = s.z == 1;
  Vec2 scale(mx.scale, my.scale), offset(mx.offset, my.offset);
  if (filter != FILTER_NEAREST && (footprint.x > 1 || footprint.y > 1) && flat && d.z == 1)
    return AreaGrid(src, dest, scale, offset, footprint, clamp, alpha_weight, *samplers.area);
  Bool color = ResampleAsColor(src.type(), dest.type());
  if (color && flat && samplers.colorGrid) return samplers.colorGrid(src, dest, scale, offset, clamp, alpha_weight);
  for (Int z = flat ? 0 : d.z - 1; z >= 0; z--)
    for (Int y = d.y - 1; y >= 0; y--)
      for (Int x = d.x - 1; x >= 0; x--) {
        Flt px = Flt(x) * mx.scale + mx.offset, py = Flt(y) * my.scale + my.offset, pz = Flt(z) * mz.scale + mz.offset;
        // A flat source gives the same value to every destination slice.
        if (color) {
          Vec4 v = flat ? samplers.color(src, px, py, clamp, alpha_weight) : samplers.color3D(src, px, py, pz, clamp);
          for (Int slice = flat ? d.z - 1 : z; slice >= z; slice--) dest.setColorF3D(x, y, slice, v);
        } else {
          Flt v = flat ? samplers.pixel(src, px, py, clamp) : samplers.pixel3D(src, px, py, pz, clamp);
          for (Int slice = flat ? d.z - 1 : z; slice >= z; slice--) dest.setPixelF3D(x, y, slice, v);
        }
      }
}

// The conversion of two locked level-0 images.
void Convert(const Image &src, Image &dest, Int filter, Bool clamp, Bool alpha_weight, Bool keep_edges, Flt footprint_scale) {
  const VecI &s = src.lockedSize(), &d = dest.lockedSize();
  if (EqualSizes(s, d)) {
    if (src.hwType() == dest.hwType())
      CopyRows(src, dest);
    else if (src.hwType() == IMAGE_R8G8B8 && (dest.hwType() == IMAGE_R8G8B8A8 || dest.hwType() == IMAGE_B8G8R8A8))
      dest.hwType() == IMAGE_B8G8R8A8 ? ExpandRGB<true>(src, dest) : ExpandRGB<false>(src, dest);
    else if (HighPrecision(src.hwType()) && HighPrecision(dest.hwType()))
      EachPixel(d, [&](Int x, Int y, Int z) { dest.setColorF3D(x, y, z, src.colorF3D(x, y, z)); });
    else  // through 8-bit colours
      EachPixel(d, [&](Int x, Int y, Int z) { dest.setColor3D(x, y, z, src.color3D(x, y, z)); });
    return;
  }
  if (filter == FILTER_NO_SCALE) return CopyNoScale(src, dest, clamp);
  alpha_weight = alpha_weight && ImageTypeRow(src.hwType()).a > 0;

  Bool halves = d.x == std::max(1, s.x / 2) && d.y == std::max(1, s.y / 2) && d.z == std::max(1, s.z / 2);
  if (halves && !HighPrecision(src.hwType()) && !HighPrecision(dest.hwType()) && !keep_edges &&
      (std::fabs(footprint_scale - 1) <= 3.5e-5f || filter == FILTER_NEAREST)) {
    FILTER_HALVING halving = FilterSamplersOf(filter).halving;
    if (s.z > 1) return HalveVolume(src, dest, alpha_weight);
    switch (halving) {
      case HALVING_PICK:
        for (Int y = d.y - 1; y >= 0; y--)
          for (Int x = d.x - 1; x >= 0; x--) dest.setColor(x, y, src.color(2 * x, 2 * y));
        return;
      case HALVING_AVERAGE: return HalveAverage(src, dest, clamp, alpha_weight);
      case HALVING_KERNEL8: return HalveKernel(src, dest, clamp, alpha_weight);
      case HALVING_NONE: break;
    }
  }
  Resample(src, dest, filter, clamp, alpha_weight, keep_edges, footprint_scale);
}
}  // namespace

Bool Image::copySoftware(Image &dest, Int filter, Bool clamp, Bool alpha_weight, Bool keep_edges, Flt footprint_scale) const {
  if (&dest == this) return true;
  if (!lockRead()) return false;
  if (!dest.lock(LOCK_WRITE)) {
    unlockRead();
    return false;
  }
  Convert(*this, dest, filter, clamp, alpha_weight, keep_edges, footprint_scale);
  dest.unlock();
  unlockRead();
  return true;
}
}  // namespace XN
