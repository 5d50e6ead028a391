#pragma once
// Conversions between engine matrices (row vectors: a point is v * M) and backend poses. The
// backend's quaternion turns the other way round from the engine's, so its w is negated both
// ways. Any thread.
#include "math/Matrix.h"
#include "physics/backend/BackendTypes.h"

namespace XN {
Matrix PoseToMatrix(const Backend::Pose &pose);
Backend::Pose MatrixToPose(const Matrix &matrix);  // the orientation must be a rotation
}  // namespace XN
