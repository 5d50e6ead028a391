// The BC1, BC2 and BC3 block encoders: end points by weighted least squares, indices along the
// fitted line, colour and alpha quantisation errors diffused inside the block.
#include <cfloat>

#include "image/BCCodec.h"

namespace XN {
namespace {
// Float to Int by truncation toward zero, defined for every input: NaN gives 0, values beyond
// the Int range the nearest end of it.
Int TruncInt(Flt v) {
  // NaN is the one value that differs from itself.
  if (!(v == v)) return 0;
  // 2147483520 is the largest Flt below 2^31, so the plain conversion at the end is reached only
  // by values that fit.
  if (v >= 2147483520.0f) return 0x7FFFFFFF;
  if (v <= -2147483648.0f) return Int(0x80000000u);
  return Int(v);
}

// The quantisation error e of pixel i spread over its unprocessed neighbours: 7/16 right, 3/16
// down-left, 5/16 down, 1/16 down-right (Floyd-Steinberg inside the block).
template <typename T> void Diffuse(T err[16], Int i, const T &e) {
  // Shares that would leave the block are dropped. Pixel 5 feeds 6, 8, 9 and 10; pixel 3 feeds
  // only 6 and 7. Callers must visit pixels in ascending order, as every share goes to a later
  // index.
  Int x = i & 3;
  if (x < 3) err[i + 1] += e * (7.0f / 16);
  if (i < 12) {
    if (x > 0) err[i + 3] += e * (3.0f / 16);
    err[i + 4] += e * (5.0f / 16);
    if (x < 3) err[i + 5] += e * (1.0f / 16);
  }
}

Flt Dot3(const Vec4 &a, const Vec4 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec4 Rgb(const Vec4 &v) { return Vec4(v.x, v.y, v.z, 0); }
// NaN passes both tests unchanged; TruncInt later turns it into 0.
Flt Clamp01(Flt v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Channels must already be in 0..1, or one field would spill into the next. 0.5 in all three gives
// 16, 32 and 16, packed as 0x8410.
UInt Pack565(const Vec4 &c) {
  return UInt(TruncInt(c.x * 31 + 0.5f)) << 11 | UInt(TruncInt(c.y * 63 + 0.5f)) << 5 | UInt(TruncInt(c.z * 31 + 0.5f));
}
Vec4 Unpack565(UInt c) { return Vec4(Flt(c >> 11) / 31, Flt((c >> 5) & 63) / 63, Flt(c & 31) / 31, 0); }

void Write16(Byte *p, UInt v) {
  p[0] = Byte(v);
  p[1] = Byte(v >> 8);
}
void Write32(Byte *p, UInt v) {
  Write16(p, v);
  Write16(p + 2, v >> 16);
}

constexpr Flt SmallestNormal = FLT_MIN;  // 1.1754944e-38

// Palette weights of the two end points per level, in order along the line.
constexpr Flt Rgb3C[3] = {1, 0.5f, 0}, Rgb3D[3] = {0, 0.5f, 1};
// The weights of a level add up to 1. Levels run from one end to the other, which is not the order
// of the block's indices; the encoders' tables translate between them.
constexpr Flt Rgb4C[4] = {1, 2.0f / 3, 1.0f / 3, 0}, Rgb4D[4] = {0, 1.0f / 3, 2.0f / 3, 1};
constexpr Flt Alpha6C[6] = {1, 0.8f, 0.6f, 0.4f, 0.2f, 0}, Alpha6D[6] = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1};
constexpr Flt Alpha8C[8] = {1, 6.0f / 7, 5.0f / 7, 4.0f / 7, 3.0f / 7, 2.0f / 7, 1.0f / 7, 0};
constexpr Flt Alpha8D[8] = {0, 1.0f / 7, 2.0f / 7, 3.0f / 7, 4.0f / 7, 5.0f / 7, 6.0f / 7, 1};
}  // namespace

// Starts from the bounding box of the points, picks the box diagonal they follow, then alternates
// between assigning points to their nearest level and moving both ends to reduce the squared
// error.
void OptimizeRGB(Vec4 &a, Vec4 &b, const Vec4 points[16], Int steps, const Vec4 *weights) {
  // The low corner starts at the weights because a 0..1 colour times its weight cannot exceed
  // them.
  Vec4 x = weights ? Rgb(*weights) : Vec4(1, 1, 1, 0), y(0, 0, 0, 0);
  for (Int i = 0; i < 16; i++) {
    const Vec4 &p = points[i];
    x = Vec4(p.x < x.x ? p.x : x.x, p.y < x.y ? p.y : x.y, p.z < x.z ? p.z : x.z, 0);
    y = Vec4(p.x > y.x ? p.x : y.x, p.y > y.y ? p.y : y.y, p.z > y.z ? p.z : y.z, 0);
  }
  Vec4 span = y - x;
  Flt span2 = Dot3(span, span);
  // Points that coincide leave no direction to fit, and dividing by a span this small could
  // overflow.
  if (span2 >= SmallestNormal) {
    // The box diagonal the points follow best.
    Vec4 mid = (x + y) * 0.5f, f = span / span2;
    // Each sum tests one diagonal, with green and blue rising or falling as red rises. If blue
    // falls while the others rise, sums[1] wins and only the blue ends are swapped.
    Flt sums[4] = {};
    for (Int i = 0; i < 16; i++) {
      Flt pr = (points[i].x - mid.x) * f.x, pg = (points[i].y - mid.y) * f.y, pb = (points[i].z - mid.z) * f.z;
      Flt s0 = pr + pg + pb, s1 = pr + pg - pb, s2 = pr - pg + pb, s3 = pr - pg - pb;
      sums[0] += s0 * s0;
      sums[1] += s1 * s1;
      sums[2] += s2 * s2;
      sums[3] += s3 * s3;
    }
    Int best = 0;
    for (Int k = 1; k < 4; k++)
      if (sums[k] > sums[best]) best = k;
    if (best & 2) std::swap(x.y, y.y);
    if (best & 1) std::swap(x.z, y.z);

    // A diagonal shorter than 1/64 is kept as it is, without refinement.
    if (span2 >= 1.0f / 4096) {
      const Flt *pc = steps == 3 ? Rgb3C : Rgb4C, *pd = steps == 3 ? Rgb3D : Rgb4D;
      // Newton's method on the summed squared error of the points against their levels.
      for (Int round = 0; round < 8; round++) {
        Vec4 levels[4];
        for (Int k = 0; k < steps; k++) levels[k] = x * pc[k] + y * pd[k];
        Vec4 v = y - x;
        Flt v2 = Dot3(v, v);
        if (v2 < 1.0f / 4096) break;
        // Scaled so that the dot product below is the position in levels: 0 at x, steps - 1 at y.
        // With four steps, the midpoint gives 1.5 and rounds to level 2.
        Vec4 dir = v * (Flt(steps - 1) / v2);
        Vec4 dx(0, 0, 0, 0), dy(0, 0, 0, 0);
        Flt d2x = 0, d2y = 0;
        for (Int i = 0; i < 16; i++) {
          Flt t = Dot3(points[i] - x, dir);
          Int k = t <= 0 ? 0 : t >= steps - 1 ? steps - 1 : TruncInt(t + 0.5f);
          Vec4 diff = Rgb(levels[k] - points[i]);
          // The division by 8 cancels in dx / d2x; it only affects the size of the slopes compared
          // with Tiny.
          Flt c = pc[k] / 8, e = pd[k] / 8;
          d2x += c * pc[k];
          d2y += e * pd[k];
          dx += diff * c;
          dy += diff * e;
        }
        // The sum is zero when no point landed on a level that uses this end, which then stays
        // where it is.
        if (d2x > 0) x -= dx / d2x;
        if (d2y > 0) y -= dy / d2y;
        constexpr Flt Tiny = 1.0f / 65536;
        if (dx.x * dx.x < Tiny && dx.y * dx.y < Tiny && dx.z * dx.z < Tiny && dy.x * dy.x < Tiny && dy.y * dy.y < Tiny && dy.z * dy.z < Tiny) break;
      }
    }
  }
  a = x;
  b = y;
}

// The one-channel counterpart of OptimizeRGB, with the same assign-and-move rounds.
void OptimizeAlpha(Flt &a, Flt &b, const Flt points[16], Int steps) {
  Bool six = steps == 6;
  const Flt *pc = six ? Alpha6C : Alpha8C, *pd = six ? Alpha6D : Alpha8D;
  Flt x, y;
  if (six) {
    x = 1;
    y = 0;
    // Exact 0 and 1 are skipped because the six-level palette holds them anyway. A block of
    // nothing else leaves x at 1 and y at 0, and the refinement ends at once.
    for (Int i = 0; i < 16; i++) {
      if (points[i] > 0 && points[i] < x) x = points[i];
      if (points[i] < 1 && points[i] > y) y = points[i];
    }
    // A single distinct value between 0 and 1 would give an empty range, so the upper end is
    // opened to 1.
    if (x == y) y = 1;
  } else {
    x = 1;
    y = 0;
    for (Int i = 0; i < 16; i++) {
      if (points[i] < x) x = points[i];
      if (points[i] > y) y = points[i];
    }
  }
  for (Int round = 0; round < 8; round++) {
    // Stops at ranges under 1/256, which also keeps the division by y - x away from zero.
    if (y - x < 1.0f / 256) break;
    Flt levels[8];
    for (Int k = 0; k < steps; k++) levels[k] = pc[k] * x + pd[k] * y;
    Flt dx = 0, dy = 0, d2x = 0, d2y = 0;
    for (Int i = 0; i < 16; i++) {
      Flt p = points[i], t = (p - x) * Flt(steps - 1) / (y - x);
      Int k;
      if (t <= 0) {
        // With x = 0.4, a point at 0.1 is closer to 0 than to x and must not pull x down.
        if (six && p <= x * 0.5f) continue;  // nearer the palette's fixed 0
        k = 0;
      } else if (t >= steps - 1) {
        if (six && p >= (y + 1) * 0.5f) continue;  // nearer the fixed 1
        k = steps - 1;
      } else {
        k = TruncInt(t + 0.5f);
      }
      Flt diff = levels[k] - p;
      dx += pc[k] * diff;
      d2x += pc[k] * pc[k];
      dy += pd[k] * diff;
      d2y += pd[k] * pd[k];
    }
    if (d2x > 0) x -= dx / d2x;
    if (d2y > 0) y -= dy / d2y;
    // The two ends move independently and can cross; the next round needs y above x.
    if (x > y) std::swap(x, y);
    if (dx * dx < 1.0f / 64 && dy * dy < 1.0f / 64) break;
  }
  a = Clamp01(x);
  b = Clamp01(y);
}

// Works in weighted colour space: quantise the pixels, fit the line, pack the ends to 5-6-5, then
// choose indices against the palette those packed words really give.
void EncodeBC1Colors(Byte *block, const Vec4 colors[16], const Vec4 *weights, Bool color_key, Flt threshold, UInt flags) {
  Int steps = 4;
  if (color_key) {
    Int transparent = 0;
    for (Int i = 0; i < 16; i++) transparent += colors[i].w < threshold;
    if (transparent == 16) {
      Write16(block, 0x0000);
      Write16(block + 2, 0xFFFF);
      Write32(block + 4, 0xFFFFFFFF);
      return;
    }
    // One keyed pixel is enough to give up the fourth colour, since index 3 then means
    // transparent.
    if (transparent) steps = 3;
  }
  Vec4 w = weights ? Rgb(*weights) : Vec4(1, 1, 1, 0);
  Bool dither = flags & BC_DITHER_RGB;

  // The colours quantised to 5-6-5, weighted.
  Vec4 quantised[16], err[16] = {};
  // This first dithering pass only prepares the points for the fit; the errors are cleared and
  // diffused anew when indices are chosen.
  for (Int i = 0; i < 16; i++) {
    Vec4 c = Rgb(colors[i]);
    if (dither) c += err[i];
    Vec4 q(Flt(TruncInt(c.x * 31 + 0.5f)) / 31, Flt(TruncInt(c.y * 63 + 0.5f)) / 63, Flt(TruncInt(c.z * 31 + 0.5f)) / 31, 0);
    if (dither) Diffuse(err, i, c - q);
    quantised[i] = q * w;
  }
  Vec4 a, b;
  OptimizeRGB(a, b, quantised, steps, &w);
  // A zero weight has erased its channel, so 0 is returned instead of dividing by it. Clamping
  // keeps Pack565's fields apart.
  auto unweight = [&](const Vec4 &v) {
    return Vec4(Clamp01(w.x ? v.x / w.x : 0), Clamp01(w.y ? v.y / w.y : 0), Clamp01(w.z ? v.z / w.z : 0), 0);
  };
  UInt word_a = Pack565(unweight(a)), word_b = Pack565(unweight(b));
  // Equal words cannot be ordered to signal four colours, but index 0 means the same colour in
  // either reading.
  if (steps == 4 && word_a == word_b) {
    Write16(block, word_a);
    Write16(block + 2, word_b);
    Write32(block + 4, 0);
    return;
  }
  Vec4 level_a = Unpack565(word_a) * w, level_b = Unpack565(word_b) * w;
  UInt c0 = word_b, c1 = word_a;
  Vec4 levels[4] = {level_b, level_a};
  // The order of the words selects the palette: four colours need c0 > c1, three need c0 <= c1.
  // With four steps, word_a 0x8410 and word_b 0x1000, the swap puts 0x8410 first.
  if ((word_b < word_a) != (steps == 3)) {
    c0 = word_a;
    c1 = word_b;
    levels[0] = level_a;
    levels[1] = level_b;
  }
  // Maps the position along the line to the block's index: the far end is index 1, and the levels
  // between start at 2.
  static constexpr Int Table3[3] = {0, 2, 1}, Table4[4] = {0, 2, 3, 1};
  const Int *table = steps == 3 ? Table3 : Table4;
  Vec4 span = levels[1] - levels[0];
  if (steps == 3) {
    levels[2] = (levels[0] + levels[1]) * 0.5f;
  } else {
    levels[2] = levels[0] + span / 3;
    levels[3] = levels[0] + span * 2 / 3;
  }
  Flt span2 = Dot3(span, span);
  // Three-step blocks can still have equal ends; a zero direction then sends every opaque pixel to
  // index 0.
  Vec4 dir = span2 > 0 ? span * (Flt(steps - 1) / span2) : Vec4(0, 0, 0, 0);

  UInt indices = 0;
  for (Int i = 0; i < 16; i++) err[i] = Vec4(0, 0, 0, 0);
  for (Int i = 0; i < 16; i++) {
    // Keyed pixels keep index 3 and pass on no error, as their colour is not shown.
    UInt index = 3;
    if (!(steps == 3 && colors[i].w < threshold)) {
      Vec4 c = Rgb(colors[i]) * w;
      if (dither) c += err[i];
      Flt t = Dot3(c - levels[0], dir);
      index = t <= 0 ? 0 : t >= steps - 1 ? 1 : table[TruncInt(t + 0.5f)];
      if (dither) Diffuse(err, i, Rgb(c - levels[index]));
    }
    indices |= index << (2 * i);
  }
  Write16(block, c0);
  Write16(block + 2, c1);
  Write32(block + 4, indices);
}

// With alpha dithering, each alpha becomes a whole number and its error moves on: after a 0.4 that
// rounds to 0, a neighbour of 0.4 receives 0.175 and rounds to 1. Threshold 0.5 then separates the
// two.
void EncodeBC1(Byte *block, const Vec4 colors[16], const Vec4 *weights, UInt flags) {
  Vec4 keyed[16];
  Flt err[16] = {};
  for (Int i = 0; i < 16; i++) {
    keyed[i] = colors[i];
    if (flags & BC_DITHER_ALPHA) {
      Flt alpha = colors[i].w + err[i];
      keyed[i].w = Flt(TruncInt(alpha + 0.5f));
      Diffuse(err, i, alpha - keyed[i].w);
    }
  }
  EncodeBC1Colors(block, keyed, weights, true, 0.5f, flags);
}

void EncodeBC2(Byte *block, const Vec4 colors[16], const Vec4 *weights, UInt flags) {
  Flt err[16] = {};
  // The nibbles are ORed in below, so old contents of the block must go first.
  for (Int i = 0; i < 16; i += 2) block[i / 2] = 0;
  for (Int i = 0; i < 16; i++) {
    Flt alpha = colors[i].w;
    if (flags & BC_DITHER_ALPHA) alpha += err[i];
    Int u = TruncInt(alpha * 15 + 0.5f);
    u = u < 0 ? 0 : u > 15 ? 15 : u;  // alphas outside 0..1 must not spill into the next nibble
    if (flags & BC_DITHER_ALPHA) Diffuse(err, i, alpha - Flt(u) / 15);
    block[i / 2] |= Byte(u << ((i & 1) * 4));
  }
  EncodeBC1Colors(block + 8, colors, weights, false, 0, flags);
}

void EncodeBC3(Byte *block, const Vec4 colors[16], const Vec4 *weights, UInt flags) {
  Bool dither = flags & BC_DITHER_ALPHA;
  Flt quantised[16], err[16] = {};
  for (Int i = 0; i < 16; i++) {
    Flt alpha = colors[i].w;
    if (dither) alpha += err[i];
    // Rounding to bytes makes the exact comparisons with 0 and 1 below meaningful.
    quantised[i] = Flt(TruncInt(alpha * 255 + 0.5f)) / 255;
    if (dither) Diffuse(err, i, alpha - quantised[i]);
  }
  Flt lowest = quantised[0], highest = quantised[0];
  for (Int i = 1; i < 16; i++) {
    if (quantised[i] < lowest) lowest = quantised[i];
    if (quantised[i] > highest) highest = quantised[i];
  }
  EncodeBC1Colors(block + 8, colors, weights, false, 0, flags);
  // The early returns rely on these zeros: every pixel then reads index 0, the first end point.
  for (Int i = 2; i < 8; i++) block[i] = 0;
  if (lowest == 1) {
    block[0] = block[1] = 255;
    return;
  }
  // Blocks that touch 0 or 1 use the palette with those two built in, leaving its six levels for
  // the values between.
  Int steps = lowest == 0 || highest == 1 ? 6 : 8;
  Flt a, b;
  OptimizeAlpha(a, b, quantised, steps);
  Int byte_a = TruncInt(a * 255 + 0.5f), byte_b = TruncInt(b * 255 + 0.5f);
  a = Flt(byte_a) / 255;
  b = Flt(byte_b) / 255;
  Flt levels[8];
  const Int *table;
  if (steps == 8) {
    if (byte_a == byte_b) {
      block[0] = Byte(byte_a);
      block[1] = Byte(byte_b);
      return;
    }
    static constexpr Int Table8[8] = {0, 2, 3, 4, 5, 6, 7, 1};
    // The larger byte goes first, which tells the decoder to use eight levels.
    block[0] = Byte(byte_b);
    block[1] = Byte(byte_a);
    levels[0] = b;
    levels[1] = a;
    for (Int k = 2; k < 8; k++) levels[k] = (Flt(8 - k) * b + Flt(k - 1) * a) / 7;
    table = Table8;
  } else {
    static constexpr Int Table6[6] = {0, 2, 3, 4, 5, 1};
    // With a no greater than b, this order selects the six-level palette.
    block[0] = Byte(byte_a);
    block[1] = Byte(byte_b);
    levels[0] = a;
    levels[1] = b;
    for (Int k = 2; k < 6; k++) levels[k] = (Flt(6 - k) * a + Flt(k - 1) * b) / 5;
    levels[6] = 0;
    levels[7] = 1;
    table = Table6;
  }
  Bool six = steps == 6;
  for (Int i = 0; i < 16; i++) err[i] = 0;
  ULong indices = 0;
  for (Int i = 0; i < 16; i++) {
    Flt alpha = colors[i].w;
    if (dither) alpha += err[i];
    // Ends that round to the same byte would divide by zero. The tests below use the same halfway
    // rule as OptimizeAlpha: with levels[0] = 0.4, an alpha of 0.1 takes index 6, the fixed 0.
    Flt t = levels[1] == levels[0] ? 0 : (alpha - levels[0]) * Flt(steps - 1) / (levels[1] - levels[0]);
    Int index;
    if (t <= 0)
      index = six && alpha <= levels[0] * 0.5f ? 6 : 0;
    else if (t >= steps - 1)
      index = six && alpha >= (levels[1] + 1) * 0.5f ? 7 : 1;
    else
      index = table[TruncInt(t + 0.5f)];
    if (dither) Diffuse(err, i, alpha - levels[index]);
    indices |= ULong(index) << (3 * i);
  }
  for (Int i = 0; i < 6; i++) block[2 + i] = Byte(indices >> (8 * i));
}
}  // namespace XN
