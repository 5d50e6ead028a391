// Debug drawing of a 3-D cell grid, a member of CellGrid3D defined here so the geometry folder
// does not depend on the drawing layer.
#include "geometry/CellGrid3D.h"

namespace XN {
void CellGrid3D::draw(const Color &color) const {
  for (Int z = cells.z - 1; z >= 0; z--)
    for (Int y = cells.y - 1; y >= 0; y--)
      for (Int x = cells.x - 1; x >= 0; x--) cellBox(VecI(x, y, z)).draw(color, false);
}
}  // namespace XN
