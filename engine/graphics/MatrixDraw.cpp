// Debug drawing of a frame's axes, a member of the matrix shaping templates defined here so the
// math folder does not depend on the drawing layer.
#include "graphics/ArrowDraw.h"
#include "graphics/VtxInd.h"
#include "math/Matrix.h"
#include "math/MatrixD.h"

namespace XN {
template <typename M3>
void Frame3Shaping<M3>::draw(const Row &pos, const Color &x_color, const Color &y_color, const Color &z_color, Bool arrow) const {
  const M3 &m = self();
  Vec start(pos), ends[3] = {Vec(pos + m.x), Vec(pos + m.y), Vec(pos + m.z)};
  const Color *colors[3] = {&x_color, &y_color, &z_color};
  if (arrow) {
    for (Int i = 0; i < 3; i++) DrawArrow(*colors[i], start, ends[i], 0.1f, 0.1f);
  } else {
    for (Int i = 0; i < 3; i++) VtxInd::line3DColor(*colors[i], start, ends[i]);
    VtxInd::end();
  }
}

template void Frame3Shaping<Matrix3>::draw(const Vec &, const Color &, const Color &, const Color &, Bool) const;
template void Frame3Shaping<MatrixD3>::draw(const VecD &, const Color &, const Color &, const Color &, Bool) const;
}  // namespace XN
