// Regions of equal colour: the flood fill and the breadth-first list of a region.
#include "image/ImageEdit.h"
#include "image/VisitMap.h"
#include "math/Vec2.h"
#include "memory/Memc.h"
#include "memory/Memp.h"

namespace XN {
namespace {
// The neighbours along the row and column first, then the diagonal ones; walked from the last
// one used to the first.
constexpr VecI2 RegionOffsets[8] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

Bool RegionColorEqual(const Color &a, const Color &b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Calls visit(q) for every neighbour q of p inside the map that was not visited yet, marking it.
template <typename Visit> void ForUnvisitedNeighbors(VisitMap &map, const VecI2 &p, Bool diagonal, Visit &&visit) {
  for (Int i = (diagonal ? 8 : 4) - 1; i >= 0; i--) {
    VecI2 q(p.x + RegionOffsets[i].x, p.y + RegionOffsets[i].y);
    if (!map.inside(q.x, q.y) || map.at(q.x, q.y)) continue;
    map.at(q.x, q.y) = 1;
    visit(q);
  }
}
}  // namespace

Image &Image::floodFill(Int x, Int y, const Color &color, Bool diagonal) {
  if (x < 0 || y < 0 || x >= size_.x || y >= size_.y) return *this;
  return EditInPlace(*this, true, [&] {
    VisitMap map(locked_size_);
    Memc<VecI2> pending;  // on the heap: a large region keeps many positions waiting
    map.at(x, y) = 1;
    Color target = this->color(x, y);
    pending.add(VecI2(x, y));
    while (pending.elms()) {
      VecI2 p = pending.pop();
      setColor(p.x, p.y, color);
      ForUnvisitedNeighbors(map, p, diagonal, [&](const VecI2 &q) {
        if (RegionColorEqual(this->color(q.x, q.y), target)) pending.add(q);
      });
    }
  });
}

Bool Image::getSameColorNeighbors(Int x, Int y, Memp<VecI2> pixels, Bool diagonal) const {
  pixels.clear();
  if (x < 0 || y < 0 || x >= size_.x || y >= size_.y) return false;
  Image decoded;
  const Image *image = ReadableForEdit(*this, decoded);
  if (!image || !image->lockRead()) return false;
  VisitMap map(image->lockedSize());
  map.at(x, y) = 1;
  Color target = image->color(x, y);
  pixels.New() = VecI2(x, y);
  for (Int i = 0; i < pixels.elms(); i++) {
    VecI2 p = *pixels[i];
    ForUnvisitedNeighbors(map, p, diagonal, [&](const VecI2 &q) {
      if (RegionColorEqual(image->color(q.x, q.y), target)) pixels.New() = q;
    });
  }
  image->unlockRead();
  return true;
}
}  // namespace XN
