#pragma once
// The camera: a plain value that an application places by angles, by a look-at pair, by a
// position and direction, by a matrix, or moves with the mouse; and the active camera the
// renderer draws from. Making a camera active (Camera::set) copies it into ActiveCamera and
// publishes CameraMatrix (camera to world), ViewMatrix (its inverse, world to camera), the per-eye
// matrices, the shader parameters "MatrixCam" and "MatrixAngVelCam", and rebuilds the view
// frustum from the display's applied viewport.
//
// Camera block (Camera::save/load): the version 0 as a variable-length unsigned, then yaw,
// pitch, roll, dist, at, matrix, vel, angVel as 25 little-endian floats (100 bytes); matrixPrev
// is not stored and equals matrix after a load.
//
// Main thread only (the globals are the renderer's).
#include "base/Types.h"
#include "math/Matrix.h"

namespace XN {
class File;

struct Camera {
  Flt yaw = 0, pitch = 0, roll = 0;  // radians: about the vertical, the camera's x, the view direction
  Flt dist = 1;                      // from the eye to at
  Vec at{0, 0, 0};                   // the point looked at and orbited
  Matrix matrix{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, -1)};  // camera to world; pos is the eye
  Vec vel{0, 0, 0}, angVel{0, 0, 0};  // world units and radians per second, from updateVelocities
  Matrix matrixPrev = matrix;         // matrix at the last updateVelocities

  // The eye at pos looking along the angles; dist 1, at one unit ahead.
  Camera &setAngle(const Vec &pos, Flt yaw, Flt pitch, Flt roll);
  // The eye orbiting at at distance dist along the angles; the second form rebuilds matrix from
  // the stored fields.
  Camera &setSpherical(const Vec &at, Flt yaw, Flt pitch, Flt roll, Flt dist);
  Camera &setSpherical();
  // The eye at from looking at at with the world's up (0, 1, 0), then rolled; a zero direction
  // or one straight up or down gives the identity axes.
  Camera &setFromAt(const Vec &from, const Vec &at, Flt roll = 0);
  // The eye at pos looking along dir (zero: (0, 0, 1)) with up made perpendicular to it (one
  // parallel to dir: any perpendicular); dist = |dir|, at = pos + dir, roll 0.
  Camera &setPosDir(const Vec &pos, const Vec &dir, const Vec &up = Vec(0, 1, 0));
  // matrix = m; dist 1, at one z axis ahead, yaw and pitch from m.z, roll 0.
  Camera &setMatrix(const Matrix &m);

  // What transformByMouse does, one bit each (combined with |).
  enum MOUSE_CONTROL : UInt {
    MOUSE_ZOOM = 0x1,              // zoom by the wheel: dist within dist_min..dist_max
    MOUSE_ROTATE = 0x2,            // yaw and pitch by the mouse's movement
    MOUSE_PAN = 0x4,               // move at in the view plane
    MOUSE_MOVE_ON_GROUND = 0x8,    // move at on the ground plane
    MOUSE_KEEP_VELOCITIES = 0x10,  // the velocities are not updated
    MOUSE_KEEP_ACTIVE = 0x20,      // the camera is not made the active one
  };
  // Mouse control by the MOUSE_CONTROL flags; matrix is rebuilt spherically after the moves.
  Camera &transformByMouse(Flt dist_min, Flt dist_max, UInt flags);
  // vel and angVel from matrixPrev to matrix over the frame's time step (modes 1 and 2: the
  // physics step while physics exists; nothing at all when physics did not step this frame),
  // then matrixPrev = matrix.
  Camera &updateVelocities(Int mode = 0);
  // Makes the camera active.
  const Camera &set() const;

  // The camera block; false on a write failure.
  Bool save(File &f) const;
  // False, the camera unchanged, on another version or a block cut short; else true when the
  // file is still healthy.
  Bool load(File &f);
};

// Camera::set copies into ActiveCamera; it starts as a default camera.
extern Camera ActiveCamera;
// The active matrices (the identity until a camera is made active): camera to world, world to camera, the camera without and with each stereo
// eye's offset (eye 0 half the eye distance to the left, eye 1 to the right).
extern Matrix CameraMatrix, ViewMatrix, CenterCameraMatrix, EyeMatrix[2];

// CameraMatrix = m, ViewMatrix its inverse (m orthonormal), "MatrixCam" = ViewMatrix (world to
// camera, as the shaders read it); with update_frustum the view frustum is rebuilt.
void SetCamera(const Matrix &m, Bool update_frustum);
// The renderer's create step: ActiveCamera rebuilt from its spherical fields, matrixPrev =
// matrix, made active.
void CameraReset();
}  // namespace XN
