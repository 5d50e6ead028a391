#pragma once
// What a vehicle is made from besides its body: its wheels (both vehicles) and, for Vehicle, the
// masses. Wheel order everywhere: 0 front left, 1 front right, 2 rear left, 3 rear right (front =
// the chassis' +z side, right = +x, up = +y).
#include "math/Vec.h"

namespace XN {
// A wheel given at creation, in the body's units before scaling.
struct VehicleWheel {
  Flt radius = 0, width = 0;
  Vec pos{0, 0, 0};
};

struct VehicleParams {
  Flt mass = 0;                // the chassis
  Flt wheel_mass = 0;          // each wheel
  Vec mass_offset{0, 0, 0};    // added to the chassis' centre of mass, before scaling
  VehicleWheel wheel[4];
};
}  // namespace XN
