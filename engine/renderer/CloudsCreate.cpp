// CloudsCreate: cloud volumes grown by a cellular automaton of humidity, activation and cloud.
#include <algorithm>
#include <cmath>
#include <vector>

#include "renderer/Clouds.h"
#include "graphics/Display.h"
#include "image/Image.h"
#include "math/Easing.h"
#include "math/Random.h"

namespace XN {
namespace {
constexpr Byte CcHumid = 1, CcActive = 2, CcCloud = 4;
constexpr Int CcSteps = 24;
constexpr Long CcMaxCells = Long(1) << 30;
// The chances (percent) inside a growth region: cloud survival, humidity supply, activation.
constexpr Flt CcSurvival = 90, CcSupply = 4, CcActivation = 0.01f;

// Smallest power of two not below x, at least 1: 100 gives 128. Long because an x above 2^30 needs
// 2^31, which Int cannot hold.
Long CcPow2(Int x) {
  Long p = 1;
  while (p < x) p <<= 1;
  return p;
}

// A random number in [0, 100).
Flt CcChance(Random &r) { return Flt(r.next() * (100.0 / 4294967296.0)); }

// The automaton's state. The sides must be powers of two for the wrapping by mask, cells and next
// must both hold w x h x d bytes before step runs, and regions, if used, comes before the first
// step.
struct CcGrid {
  Int w, h, d;
  std::vector<Byte> cells, next;
  std::vector<Flt> chances;  // 3 per cell with growth regions; empty: the region's values everywhere

  Long index(Int x, Int y, Int z) const { return (Long(z) * h + y) * w + x; }
  // Any activation among the 12 cells at +-1 and +-2 along each axis (wrapping).
  Bool activeAround(Int x, Int y, Int z) const {
    for (Int o : {-2, -1, 1, 2}) {
      // The mask wraps negative values too: with w = 8, x = 0 and o = -2, -2 & 7 is 6.
      if ((cells[index((x + o) & (w - 1), y, z)] & CcActive) || (cells[index(x, (y + o) & (h - 1), z)] & CcActive) ||
          (cells[index(x, y, (z + o) & (d - 1))] & CcActive))
        return true;
    }
    return false;
  }
  void regions(const CloudEllipsoid *list, Int n) {
    chances.assign(size_t(Long(w) * h * d * 3), 0.0f);
    for (Int e = 0; e < n; e++) {
      const CloudEllipsoid &c = list[e];
      if (c.radius <= 0) continue;
      // The box is cut at the borders: regions do not wrap, although activation does.
      for (Int z = std::max(c.z - c.radius, 0); z <= std::min(c.z + c.radius, d - 1); z++)
        for (Int y = std::max(c.y - c.radius, 0); y <= std::min(c.y + c.radius, h - 1); y++)
          for (Int x = std::max(c.x - c.radius, 0); x <= std::min(c.x + c.radius, w - 1); x++) {
            Flt dist = std::sqrt(Flt((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) + (z - c.z) * (z - c.z)));
            Flt b = BlendSqr(dist / c.radius);
            Flt *p = &chances[size_t(index(x, y, z) * 3)];
            // Where ellipsoids overlap the higher chance holds; they do not add up.
            p[0] = std::max(p[0], b * CcSurvival), p[1] = std::max(p[1], b * CcSupply), p[2] = std::max(p[2], b * CcActivation);
          }
    }
  }
  void step(Random &rnd) {
    const Flt all[3] = {CcSurvival, CcSupply, CcActivation};
    for (Int z = 0; z < d; z++)
      for (Int y = 0; y < h; y++)
        for (Int x = 0; x < w; x++) {
          Long i = index(x, y, z);
          const Flt *p = chances.empty() ? all : &chances[size_t(i * 3)];
          Byte c = cells[size_t(i)];
          // One draw serves all three tests, so they are linked: with the full chances, r = 3
          // keeps a cloud and supplies humidity but does not activate.
          Flt r = CcChance(rnd);
          Bool act = c & CcActive, hum = c & CcHumid;
          Byte n = 0;
          if ((act || (c & CcCloud)) && r <= p[0]) n |= CcCloud;
          // Humidity lasts until the cell activates, which uses it up.
          if ((hum && !act) || r <= p[1]) n |= CcHumid;
          // An active cell does not stay active, unless the random activation hits it again.
          if ((!act && hum && activeAround(x, y, z)) || r <= p[2]) n |= CcActive;
          next[size_t(i)] = n;
        }
    // Swapped only after the full pass, so every cell was computed from the old state.
    cells.swap(next);
  }
};

std::vector<CloudEllipsoid> CcRandomEllipsoids(Int n, Int w, Int h, Int d, Bool centred, Random &r) {
  std::vector<CloudEllipsoid> list(size_t(std::max(n, 0)));
  for (CloudEllipsoid &e : list) {
    e.y = r.range(h / 3, h * 2 / 3);
    if (centred) {
      e.x = r.range(w / 3, w * 2 / 3), e.z = r.range(d / 3, d * 2 / 3);
      // The distances to all six borders bound the radius, so the ball stays inside. With a side
      // of 1 it becomes 0 and regions skips the ellipsoid.
      e.radius = std::min({e.x, w - e.x, e.y, h - e.y, e.z, d - e.z, r.range(w / 2, w), r.range(h / 2, h), r.range(d / 2, d)});
    } else {
      e.x = r.range(0, w - 1), e.z = r.range(0, d - 1);
      e.radius = r.range(h / 2, h);
    }
  }
  return list;
}

// Value v times the detail factor at (x, y, z) of detail (wrapping).
Int CcDetail(Int v, const Image &detail, Int x, Int y, Int z) {
  const VecI &s = detail.size();
  auto factor = [&](Int dx, Int dy, Int dz) {
    UInt raw = detail.pixel3D((x + dx) % s.x, (y + dy) % s.y, (z + dz) % s.z) & 0xFF;
    // A texel of 0 gives 0.25 and 255 gives 3, so the two factors together scale by 0.0625 to 9
    // before the clamp.
    return raw / 255.0f * 2.75f + 0.25f;
  };
  Flt f = v * factor(0, 0, 0) * factor(s.x / 2, s.y / 2, s.z / 2);
  return std::clamp(Int(std::lround(f)), 0, 255);
}
}  // namespace

Bool CloudsCreate(Image &dest, const Image *detail, Int w, Int h, Int d, Int blur, Bool centred, Int ellipsoids,
                  const CloudEllipsoid *list) {
  // dest is emptied before detail is read, so the two must be different images.
  dest.del();
  if (w < 1 || h < 1 || d < 1) return false;
  Long lw = CcPow2(w), lh = CcPow2(h), ld = CcPow2(d), limit = D.maxTexSize > 0 ? D.maxTexSize : 16384;
  // The cell limit can bite with every side allowed: 2048 x 2048 x 512 is 2^31.
  if (lw > limit || lh > limit || ld > limit || lw * lh * ld > CcMaxCells) return false;
  Random &rnd = GlobalRandom;
  CcGrid g{Int(lw), Int(lh), Int(ld), {}, {}, {}};
  Long n = lw * lh * ld;
  if (ellipsoids > 0) {
    // Declared outside the test below because list points into it while regions runs.
    std::vector<CloudEllipsoid> made;
    if (!list) made = CcRandomEllipsoids(ellipsoids, g.w, g.h, g.d, centred, rnd), list = made.data();
    g.regions(list, ellipsoids);
  }
  g.cells.resize(size_t(n));
  g.next.resize(size_t(n));
  for (Byte &c : g.cells) c = Byte(rnd.next() & 7);
  for (Int s = 0; s < CcSteps; s++) g.step(rnd);

  // The soft image's rows are written in place (one byte per cell).
  Image soft;
  if (!soft.createTry(g.w, g.h, g.d, IMAGE_L8, IMAGE_MODE_MEMORY, 1)) return false;
  auto row = [&](Int y, Int z) { return soft.data() + Long(z) * soft.pitch2() + Long(y) * soft.pitch(); };
  for (Int z = 0; z < g.d; z++)
    for (Int y = 0; y < g.h; y++) {
      Byte *out = row(y, z);
      const Byte *cells = &g.cells[size_t(g.index(0, y, z))];
      for (Int x = 0; x < g.w; x++) out[x] = cells[x] & CcCloud ? 255 : 0;
    }
  if (blur > 0) soft.blur(Byte(std::min(blur, 255)), false);
  // If detail cannot be locked the volume is made without it.
  Bool detail_read = detail && detail->size().x > 0 && detail->lockRead();
  for (Int z = 0; z < g.d; z++)
    for (Int y = 0; y < g.h; y++) {
      Byte *out = row(y, z);
      // Cleared after the blur, which would otherwise spread cloud back into these rows.
      if (y == 0 || y == g.h - 1)
        std::fill(out, out + g.w, Byte(0));
      else if (detail_read)
        for (Int x = 0; x < g.w; x++) out[x] = Byte(CcDetail(out[x], *detail, x, y, z));
    }
  if (detail_read) detail->unlockRead();
  if (!soft.copyTry(dest, -1, -1, -1, IMAGE_L8, IMAGE_MODE_VOLUME, 1)) {
    dest.del();
    return false;
  }
  return true;
}

Bool CloudsCreate(Image &dest, Int w, Int h, Int d) { return CloudsCreate(dest, nullptr, w, h, d, 0, false, 0, nullptr); }
}  // namespace XN
