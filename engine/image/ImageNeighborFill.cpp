// Fully transparent pixels take the colours of their nearest visible neighbours, ring by ring
// outward, so that filtering and mip maps do not bleed dark borders into the visible part.
#include "image/ImageEdit.h"
#include "image/VisitMap.h"
#include "math/ColorConstants.h"
#include "math/Vec2.h"
#include "memory/Memc.h"

namespace XN {
namespace {
// Marks of the visit map: 0 unvisited, 1 visible; rings count on from 2 and wrap from 255 to 1,
// which is safe because ring n only ever looks at ring n - 1.
constexpr Byte VisibleMark = 1;
Byte NextRingMark(Byte mark) { return mark == 255 ? 1 : Byte(mark + 1); }

// Calls visit(nx, ny) for the pixels of the 3 x 3 neighbourhood of (x, y) inside the map.
template <typename Visit> void ForNeighborhood(const VisitMap &map, Int x, Int y, Visit &&visit) {
  for (Int ny = y - 1; ny <= y + 1; ny++)
    for (Int nx = x - 1; nx <= x + 1; nx++)
      if (map.inside(nx, ny)) visit(nx, ny);
}

// The first pass over the locked image: visible pixels are marked, transparent ones touching
// one become the first ring.
void MarkVisible(const Image &image, VisitMap &map, Memc<VecI2> &ring) {
  const VecI &size = image.lockedSize();
  for (Int y = size.y - 1; y >= 0; y--)
    for (Int x = size.x - 1; x >= 0; x--) {
      if (image.color(x, y).a) {
        map.at(x, y) = VisibleMark;
        continue;
      }
      Bool touches = false;
      ForNeighborhood(map, x, y, [&](Int nx, Int ny) { touches = touches || image.color(nx, ny).a; });
      if (touches) {
        map.at(x, y) = NextRingMark(VisibleMark);
        ring.add(VecI2(x, y));
      }
    }
}

// Colours one ring from the ring before it (marked prev) and collects the next ring.
void FillRing(Image &image, VisitMap &map, const Memc<VecI2> &ring, Byte prev, Byte next, Memc<VecI2> &next_ring) {
  for (Int i = ring.elms() - 1; i >= 0; i--) {
    VecI2 p = ring[i];
    UInt r = 0, g = 0, b = 0, weights = 0;
    ForNeighborhood(map, p.x, p.y, [&](Int nx, Int ny) {
      Byte &mark = map.at(nx, ny);
      if (mark == prev) {
        Color c = image.color(nx, ny);
        UInt w = (c.a + 1u) * (nx == p.x || ny == p.y ? 2 : 1);
        r += c.r * w, g += c.g * w, b += c.b * w, weights += w;
      } else if (!mark) {
        mark = next;
        next_ring.add(VecI2(nx, ny));
      }
    });
    Color c = TRANSPARENT;
    if (weights) c = Color(Byte((r + weights / 2) / weights), Byte((g + weights / 2) / weights), Byte((b + weights / 2) / weights), 0);
    image.setColor(p.x, p.y, c);
  }
}
}  // namespace

Image &Image::transparentToNeighbor() {
  return EditInPlace(*this, true, [&] {
    VisitMap map(locked_size_);
    Memc<VecI2> rings[2];  // the current ring and the next, alternating
    Int c = 0;
    MarkVisible(*this, map, rings[c]);
    for (Byte prev = VisibleMark, cur = NextRingMark(VisibleMark); rings[c].elms(); c ^= 1) {
      Byte next = NextRingMark(cur);
      FillRing(*this, map, rings[c], prev, next, rings[c ^ 1]);
      rings[c].clear();
      prev = cur;
      cur = next;
    }
  });
}
}  // namespace XN
