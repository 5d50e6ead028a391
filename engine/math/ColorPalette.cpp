/*
 * Picks a repeating colour for an index from a constant table.
 */
#include "math/ColorPalette.h"

#include "math/ColorConstants.h"

namespace XN {
namespace {
constexpr Color Palette[] = {RED, GREEN, BLUE, YELLOW, CYAN, PURPLE, ORANGE, AZURE, BROWN};
constexpr Int PaletteSize = Elms(Palette);
}  // namespace

Color ColorI(Int i) {
  Int entry = i % PaletteSize;
  // The remainder of a negative i is negative or zero: -10 leaves -1, which becomes entry 8.
  return Palette[entry < 0 ? entry + PaletteSize : entry];
}
}  // namespace XN
