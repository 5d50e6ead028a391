/*
 * Places rectangles one at a time into a fixed bin, row by row. insert tries the waste map's free
 * room, then the existing shelves by the given rule, then a new shelf, and stops at the first of
 * these that takes the rectangle. init must have run before, because insert reads the last shelf
 * without checking that there is one. Shelves and free room carry over between calls, so the order
 * of insertion shapes the layout.
 */
#include "image/ShelfPacker.h"

#include <algorithm>
#include <climits>

namespace XN {
namespace {
// The waste map's placement rule (best short side fit) and split rule (maximise area).
constexpr Int WastePlaceRule = 1, WasteSplitRule = 3;

// What shelf rules 2 to 6 compare (the areas are never negative, so comparing them signed is
// comparing them unsigned), and whether larger wins.
Long ShelfValue(const PackShelf &shelf, Int bin_width, Int height, Int width, Int rule) {
  Long room = Long(bin_width) - shelf.currentX;
  switch (rule) {
    case 2:
    case 3: return room * shelf.height;
    // An open shelf that would have to grow scores 0, the best value for rule 4.
    case 4: return std::max(Long(shelf.height) - height, Long(0));
    default: return room - width;  // 5, 6
  }
}
Bool LargerWins(Int rule) { return rule == 3 || rule == 6; }
}  // namespace

void ShelfPacker::init(Int width, Int height, Bool use_waste_map, Bool allow_flip) {
  binWidth = width;
  binHeight = height;
  useWasteMap = use_waste_map;
  allowFlip = allow_flip;
  currentY = 0;
  usedArea = 0;
  shelves.clear();
  openShelf(0);
  if (use_waste_map) {
    wasteMap.init(width, height, allow_flip);
    // Cleared after init, so that find offers nothing until a shelf closes and cannot hand out
    // room the shelves will use.
    wasteMap.free.clear();
  }
}

Bool ShelfPacker::fits(const PackShelf &shelf, Int width, Int height, Bool can_grow) const {
  Int room = can_grow ? binHeight - shelf.startY : shelf.height;
  Long right = Long(binWidth) - shelf.currentX;
  return (width <= right && height <= room) || (allowFlip && height <= right && width <= room);
}

void ShelfPacker::turnToShelf(const PackShelf &shelf, Int &width, Int &height) const {
  Long right = Long(binWidth) - shelf.currentX;
  // With height 20 and 30 left, 40 x 10 turns to 10 x 40 (too wide), 15 x 10 to 10 x 15 (saves
  // width), and 25 x 10 stays.
  if ((width > height && (width > right || width < shelf.height)) || (width < height && height > shelf.height && height <= right))
    std::swap(width, height);
}

PackRect ShelfPacker::addToShelf(PackShelf &shelf, Int width, Int height) {
  if (allowFlip) turnToShelf(shelf, width, height);
  PackRect rect{shelf.currentX, shelf.startY, width, height};
  shelf.used.add(rect);
  shelf.currentX += width;
  shelf.height = std::max(shelf.height, height);
  usedArea += UInt(width) * UInt(height);
  return rect;
}

Bool ShelfPacker::canOpenShelf(Int height) const {
  const PackShelf &last = shelves.last();
  return Long(last.startY) + last.height + height <= binHeight;
}

void ShelfPacker::openShelf(Int height) {
  // Added only now, because the last shelf could still grow until this point.
  if (shelves.elms()) currentY += shelves.last().height;
  PackShelf &shelf = shelves.New();
  shelf.currentX = 0;
  shelf.startY = currentY;
  shelf.height = height;
  shelf.used.clear();
}

void ShelfPacker::closeToWasteMap(PackShelf &shelf) {
  // In a shelf of height 20, a 30 x 12 rectangle leaves 30 x 8 free beyond it.
  for (const PackRect &u : shelf.used)
    if (shelf.height - u.height > 0) wasteMap.free.add(PackRect{u.x, u.y + u.height, u.width, shelf.height - u.height});
  shelf.used.clear();
  if (binWidth - shelf.currentX > 0) wasteMap.free.add(PackRect{shelf.currentX, shelf.startY, binWidth - shelf.currentX, shelf.height});
  // No width remains, so fits refuses later rectangles here and they cannot overlap the room just
  // given away.
  shelf.currentX = binWidth;
  wasteMap.merge();
}

PackRect ShelfPacker::insert(Int width, Int height, Int rule) {
  if (useWasteMap) {
    Int index;
    PackRect rect = wasteMap.find(width, height, WastePlaceRule, index);
    if (rect.height) {
      PackRect free_rect = wasteMap.free[index];
      wasteMap.split(free_rect, rect, WasteSplitRule);
      wasteMap.free.remove(index);
      wasteMap.merge();
      wasteMap.used.add(rect);
      usedArea += UInt(width) * UInt(height);
      return rect;
    }
  }

  Int last = shelves.elms() - 1;
  if (rule == 0) {
    if (fits(shelves[last], width, height, true)) return addToShelf(shelves[last], width, height);
  } else if (rule == 1) {
    for (Int i = 0; i <= last; i++)
      if (fits(shelves[i], width, height, i == last)) return addToShelf(shelves[i], width, height);
  } else if (rule >= 2 && rule <= 6) {
    Int kept = -1;
    // Starting at -1 lets a shelf of area 0, such as the first one while empty, still win under
    // rule 3.
    Long best = LargerWins(rule) ? -1 : LONG_MAX;
    for (Int i = 0; i <= last; i++) {
      if (allowFlip) turnToShelf(shelves[i], width, height);  // the turn stays for the next shelves
      if (!fits(shelves[i], width, height, i == last)) continue;
      Long value = ShelfValue(shelves[i], binWidth, height, width, rule);
      if (LargerWins(rule) ? value > best : value < best) kept = i, best = value;
    }
    // The size may still be turned for a later shelf; addToShelf turns it again for the kept one.
    if (kept >= 0) return addToShelf(shelves[kept], width, height);
  }

  // A new shelf, with the rectangle's long side along it.
  if (allowFlip && width < height && height <= binWidth) std::swap(width, height);
  // Checked before anything closes, so a failed insert leaves the open shelf usable for smaller
  // rectangles.
  if (width > binWidth || !canOpenShelf(height)) return PackRect{};
  if (useWasteMap) closeToWasteMap(shelves.last());
  openShelf(height);
  if (fits(shelves.last(), width, height, true)) return addToShelf(shelves.last(), width, height);
  return PackRect{};
}

// The bin's area is multiplied as Flt, which avoids Int overflow; an empty 0 x 0 bin gives NaN.
Flt ShelfPacker::usedFraction() const { return Flt(usedArea) / (Flt(binWidth) * Flt(binHeight)); }
}  // namespace XN
