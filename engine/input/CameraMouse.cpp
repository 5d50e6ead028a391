// Mouse control of a camera and its velocities.
#include <cmath>

#include "services/Time.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "input/Mouse.h"
#include "math/RotationAnalysis.h"
#include "physics/Physics.h"

namespace XN {
// Applies the chosen mouse actions to distance, angles and target, then rebuilds the camera from
// them. Velocities come after setSpherical because they compare the new matrix with the previous
// one.
Camera &Camera::transformByMouse(Flt dist_min, Flt dist_max, UInt flags) {
  if (flags & MOUSE_ZOOM) {
    Flt w = Mouse.wheel * -0.3f;
    // Equal turns either way cancel: wheel -1 multiplies by 1.3, wheel 1 divides by 1.3.
    dist *= w >= 0 ? 1 + w : 1 / (1 - w);
    if (dist < dist_min) dist = dist_min;
    if (dist > dist_max) dist = dist_max;
  }
  if (flags & MOUSE_ROTATE) {
    yaw -= Mouse.delta.x;
    pitch += Mouse.delta.y;
  }
  if (flags & (MOUSE_PAN | MOUSE_MOVE_ON_GROUND)) {
    Flt k = 1 / D.scale();
    Bool perspective = !D.view.orthographic();
    Vec2 d = Mouse.delta * k * D.projScale;
    if (flags & MOUSE_PAN) {
      Vec2 pan = perspective ? d * ActiveCamera.dist : d;
      at -= CameraMatrix.x * pan.x + CameraMatrix.y * pan.y;
    }
    if (flags & MOUSE_MOVE_ON_GROUND) {
      Vec2 move = perspective ? d * dist : d;
      // Yaw alone sets these, so pitch never changes the height; yaw 0 gives right (1, 0, 0) and
      // forward (0, 0, 1).
      Vec right(std::cos(yaw), 0, std::sin(yaw)), forward(std::cos(yaw + PI_2), 0, std::sin(yaw + PI_2));
      at.x -= right.x * move.x + forward.x * move.y;
      at.z -= right.z * move.x + forward.z * move.y;
    }
  }
  setSpherical();
  if (!(flags & MOUSE_KEEP_VELOCITIES)) updateVelocities(0);
  if (!(flags & MOUSE_KEEP_ACTIVE)) set();
  return *this;
}

Camera &Camera::updateVelocities(Int mode) {
  Flt dt = Flt(Time.delta);
  if ((mode == 1 || mode == 2) && Physics.created()) {
    // Leaves matrixPrev alone too, so the next simulated step measures the whole movement since
    // the last update.
    if (!Physics.simulated) return *this;
    dt = Physics.last_step_time;
  }
  GetVel(vel, angVel, matrixPrev, matrix, dt);
  matrixPrev = matrix;
  return *this;
}
}  // namespace XN
