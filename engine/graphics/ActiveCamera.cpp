/*
 * Holds the shared camera matrix and velocity, starting as identity and zero.
 */
#include "graphics/ActiveCamera.h"

namespace XN {
Matrix ActiveCamera(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
Vec ActiveCameraVel(0, 0, 0);
}  // namespace XN
