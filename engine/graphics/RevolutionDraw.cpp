// Debug drawing of the solids of revolution (tube, cone, torus), members of those types defined
// here so the geometry folder does not depend on the drawing layer.
#include "geometry/Cone.h"
#include "geometry/Torus.h"
#include "geometry/Tube.h"
#include "graphics/DrawResolution.h"
#include "graphics/VtxInd.h"
#include "math/Constants.h"
#include "math/Matrix.h"

namespace XN {
namespace {
// The n steps around an axis from n - 1 down to 0, each drawn against the previous one, the
// first previous step being step 0: f(step, previous step).
template <typename F> void AroundSteps(Int n, F f) {
  for (Int j = n - 1, previous = 0; j >= 0; previous = j--) f(j, previous);
}
Flt StepAngle(Int j, Int n) { return j * PI2 * (1.0f / n); }

// The unit direction across the axis at an angle, in the frame whose y axis is the axis.
Vec Across(const Matrix3 &frame, Flt angle) {
  Flt s, c;
  SinCos(s, c, angle);
  return frame.x * c + frame.z * s;
}
}  // namespace

void Tube::draw(const Color &color, Bool fill, Int resolution) const {
  const Int n = DrawResolution(resolution, 24, 3);
  Matrix3 frame;
  frame.setUp(up);
  const Vec u = frame.y * (h * 0.5f);
  VtxInd::color(color);
  AroundSteps(n, [&](Int j, Int previous) {
    Vec p = pos + Across(frame, StepAngle(j, n)) * r, q = pos + Across(frame, StepAngle(previous, n)) * r;
    if (fill) {
      VtxInd::quad3D(p + u, q + u, q - u, p - u);
    } else {
      VtxInd::line3D(q - u, q + u);
      VtxInd::line3D(q + u, p + u);
      VtxInd::line3D(q - u, p - u);
    }
  });
  VtxInd::end();
}

void Cone::draw(const Color &color, Bool fill, Int resolution) const {
  const Int n = DrawResolution(resolution, 24, 3);
  Matrix3 frame;
  frame.setUp(up);
  const Vec top = pos + frame.y * h;
  VtxInd::color(color);
  AroundSteps(n, [&](Int j, Int previous) {
    Vec d = Across(frame, StepAngle(j, n)), d_prev = Across(frame, StepAngle(previous, n));
    Vec low = pos + d * r_low, low_prev = pos + d_prev * r_low, high = top + d * r_high, high_prev = top + d_prev * r_high;
    if (fill) {
      VtxInd::quad3D(high, high_prev, low_prev, low);
    } else {
      VtxInd::line3D(high, high_prev);
      VtxInd::line3D(low, high);
      VtxInd::line3D(low, low_prev);
    }
  });
  VtxInd::end();
}

void Torus::draw(const Color &color, Bool fill, Int main_resolution, Int tube_resolution) const {
  const Int main_n = DrawResolution(main_resolution, 12, 3), tube_n = DrawResolution(tube_resolution, 12, 3);
  Matrix3 frame;
  frame.setUp(up);
  auto angle = [](Int j, Int n) { return Flt(PID2 * j / n); };
  auto point = [&](Int main_step, Int tube_step) {
    Vec d = Across(frame, angle(main_step, main_n));
    Flt s, c;
    SinCos(s, c, angle(tube_step, tube_n));
    return pos + d * R + (d * c + frame.y * s) * r;
  };
  VtxInd::color(color);
  AroundSteps(main_n, [&](Int m, Int m_prev) {
    AroundSteps(tube_n, [&](Int t, Int t_prev) {
      if (fill) {
        VtxInd::quad3D(point(m_prev, t_prev), point(m_prev, t), point(m, t), point(m, t_prev));
      } else {
        VtxInd::line3D(point(m_prev, t_prev), point(m_prev, t));
        VtxInd::line3D(point(m_prev, t_prev), point(m, t_prev));
      }
    });
  });
  VtxInd::end();
}
}  // namespace XN
