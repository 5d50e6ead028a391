// The Matrix members that map boxes (MatrixRotations.h): a box onto another, and a box into the
// unit cube.
#include "geometry/Box.h"
#include "math/Matrix.h"

namespace XN {
// Maps src.min to dest.min and src.max to dest.max. On one axis, 1..3 onto 10..14 gives scale 2
// and position 10 - 1*2 = 8, so 3 lands on 14. Since src's extent is the divisor, it must not be
// zero on any axis.
template <typename M>
M &FrameRotations<M>::setTransform(const Box &src, const Box &dest)
  requires SingleFrame<M>
{
  Row scale = (dest.max - dest.min) / (src.max - src.min);
  return setScalePos(scale, dest.min - src.min * scale);
}
// The largest extent sets one scale for all axes, so proportions survive: extents (2, 4, 1) become
// (0.5, 1, 0.25).
template <typename M>
M &FrameRotations<M>::setNormalize(const Box &box)
  requires SingleFrame<M>
{
  Row extent = box.max - box.min;
  if (extent.x >= extent.y && extent.x >= extent.z) return setNormalizeBy(box, extent.x);
  if (extent.y >= extent.x && extent.y >= extent.z) return setNormalizeBy(box, extent.y);
  return setNormalizeBy(box, extent.z);
}
template <typename M>
M &FrameRotations<M>::setNormalizeX(const Box &box)
  requires SingleFrame<M>
{
  return setNormalizeBy(box, box.max.x - box.min.x);
}
template <typename M>
M &FrameRotations<M>::setNormalizeY(const Box &box)
  requires SingleFrame<M>
{
  return setNormalizeBy(box, box.max.y - box.min.y);
}
template <typename M>
M &FrameRotations<M>::setNormalizeZ(const Box &box)
  requires SingleFrame<M>
{
  return setNormalizeBy(box, box.max.z - box.min.z);
}
// Centres the box on the origin: 2..6 gets scale 0.25 and position -1, giving -0.5..0.5. An extent
// of EPS or less keeps scale 1, so the box is only centred.
template <typename M>
M &FrameRotations<M>::setNormalizeBy(const Box &box, Flt extent)
  requires SingleFrame<M>
{
  Flt scale = extent > EPS ? 1 / extent : 1;
  return setScalePos(scale, -(box.min + box.max) / 2 * scale);
}

// The member bodies live in this source file, so other files link against these instantiations.
template Matrix &FrameRotations<Matrix>::setTransform(const Box &src, const Box &dest);
template Matrix &FrameRotations<Matrix>::setNormalize(const Box &box);
template Matrix &FrameRotations<Matrix>::setNormalizeX(const Box &box);
template Matrix &FrameRotations<Matrix>::setNormalizeY(const Box &box);
template Matrix &FrameRotations<Matrix>::setNormalizeZ(const Box &box);
template Matrix &FrameRotations<Matrix>::setNormalizeBy(const Box &box, Flt extent);
}  // namespace XN
