#pragma once
// ShelfPacker: rectangles into one bin on horizontal shelves. Each shelf starts at the bottom
// edge of the one before, takes rectangles from left to right and is as high as its tallest
// one; only the last (open) shelf may grow. A new shelf opens when a rectangle fits on no open
// shelf. With the waste map (a GuillotinePacker), the room a shelf leaves empty when it closes
// (above its shorter rectangles and right of its last one) is tried first by later rectangles.
//
// Shelf rules: 0 next fit (the last shelf only), 1 first fit, 2 best area fit, 3 worst area
// fit, 4 best height fit, 5 best width fit, 6 worst width fit (rules 2 to 6 keep the first of
// equally good shelves); others only open new shelves. One object per thread; no globals.
#include "image/GuillotinePacker.h"
#include "image/PackRect.h"
#include "memory/Memc.h"

namespace XN {
struct PackShelf {
  Int currentX = 0;  // where the shelf's next rectangle goes
  Int startY = 0;
  Int height = 0;
  Memc<PackRect> used;
};

class ShelfPacker {
 public:
  Int binWidth = 0, binHeight = 0;
  Bool allowFlip = false;
  Int currentY = 0;     // where the next shelf starts
  UInt usedArea = 0;    // of every rectangle placed, on shelves or in the waste map
  Bool useWasteMap = false;
  GuillotinePacker wasteMap;  // holds only the room closed shelves gave up
  Memc<PackShelf> shelves;    // in opening order; the last one is open

  ShelfPacker() = default;
  ShelfPacker(Int width, Int height, Bool use_waste_map, Bool allow_flip) { init(width, height, use_waste_map, allow_flip); }

  // Starts an empty bin with one open shelf of height 0.
  void init(Int width, Int height, Bool use_waste_map, Bool allow_flip);
  // Places one rectangle (width and height exchanged when turned); the zero rectangle when it
  // fits nowhere.
  PackRect insert(Int width, Int height, Int rule);
  // Whether (width, height), upright or (allowFlip) turned, fits after the shelf's last
  // rectangle; can_grow lets the rectangle be as high as the room left to the bin's bottom.
  Bool fits(const PackShelf &shelf, Int width, Int height, Bool can_grow) const;
  // Turns (width, height) when that suits the shelf better: a wide rectangle that does not fit
  // the shelf's remaining width or is lower than the shelf, or a tall one higher than the shelf
  // that fits its remaining width lying.
  void turnToShelf(const PackShelf &shelf, Int &width, Int &height) const;
  PackRect addToShelf(PackShelf &shelf, Int width, Int height);
  Bool canOpenShelf(Int height) const;
  void openShelf(Int height);
  // Gives the shelf's empty room to the waste map and closes it.
  void closeToWasteMap(PackShelf &shelf);
  Flt usedFraction() const;
};
}  // namespace XN
