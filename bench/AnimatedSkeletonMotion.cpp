// One character's motion per frame for a 120-bone skeleton: AnimatedSkeleton::updateVelocities
// (each bone's centre through its matrix, its velocity from the last frame's centre, the fur
// velocity eased towards its clamped target) and setMatrix while the renderer draws velocities
// (each matrix times the view into its object-matrix slot, each velocity relative to the
// camera's turned into view space), next to a plain loop over the same matrices doing the same
// arithmetic in scalar floats and writing the same slots, timed side by side in every iteration.
// Reports ms_engine, ms_plain and engine_vs_plain (the engine's time over the loop's; goal at
// most 1.3).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "animation/AnimatedSkeleton.h"
#include "animation/Skeleton.h"
#include "graphics/Camera.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "math/Random.h"
#include "services/Time.h"
#include "thread/FPUMode.h"

using namespace XN;

namespace {
constexpr Int MotionBones = 120;
constexpr Flt MotionFrame = 1.0f / 60;

// Limbs of eight bones hanging off bone 0, each bone along its own direction.
void MotionSkeleton(Skeleton &skeleton) {
  Random rnd(3, 5);
  skeleton.bones.setNum(MotionBones);
  for (Int i = 0; i < MotionBones; i++) {
    SkelBone &b = skeleton.bones[i];
    b.setName((std::string("bone") + std::to_string(i)).c_str());
    b.parent = i == 0 ? SkelNoBone : Byte(i % 8 == 1 ? 0 : i - 1);
    b.pos = Vec(rnd.range(-1.0f, 1.0f), rnd.range(0.0f, 2.0f), rnd.range(-1.0f, 1.0f));
    b.dir = Vec(rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f), 1);
    b.dir.normalize();
    b.length = rnd.range(0.1f, 0.5f);
  }
  skeleton.sortBones();
}

// A matrix turned about y by angle, at pos.
Matrix MotionTurn(Flt angle, const Vec &pos) {
  const Flt c = std::cos(angle), s = std::sin(angle);
  return Matrix(Vec(c, 0, -s), Vec(0, 1, 0), Vec(s, 0, c), pos);
}

// The plain loop's state: per record (the root, then the bones) the bind-space centre, the last
// world centre, the velocity and the fur velocity, three floats each.
struct PlainMotion {
  std::vector<Flt> bindCenter, center, vel, fur;

  explicit PlainMotion(const AnimatedSkeleton &pose) : bindCenter(3), center(3 * (MotionBones + 1)), vel(center.size()), fur(center.size()) {
    for (const SkelBone &b : pose.skeleton->bones) {
      const Vec c = b.pos + b.dir * (b.length * 0.5f);
      bindCenter.insert(bindCenter.end(), {c.x, c.y, c.z});
    }
  }
};

// Point p through m (row vectors: p.x m.x + p.y m.y + p.z m.z + m.pos), into out.
inline void PlainTransform(const Flt *p, const Matrix &m, Flt *out) {
  out[0] = p[0] * m.x.x + p[1] * m.y.x + p[2] * m.z.x + m.pos.x;
  out[1] = p[0] * m.x.y + p[1] * m.y.y + p[2] * m.z.y + m.pos.y;
  out[2] = p[0] * m.x.z + p[1] * m.y.z + p[2] * m.z.z + m.pos.z;
}

void PlainMotionFrame(const AnimatedSkeleton &pose, PlainMotion &s, Flt rate, Flt retain) {
  const Flt factor = pose.furVelFactor, gravity = pose.furGravity;
  for (Int r = 0; r <= MotionBones; r++) {  // record 0 the root (its matrix's position), r the bone r - 1
    const Matrix &m = r ? pose.bones[r - 1].matrix : pose.root.matrix;
    Flt c[3];
    if (r) {
      PlainTransform(&s.bindCenter[size_t(3 * r)], m, c);
    } else {
      c[0] = m.pos.x, c[1] = m.pos.y, c[2] = m.pos.z;
    }
    Flt *center = &s.center[size_t(3 * r)], *vel = &s.vel[size_t(3 * r)], *fur = &s.fur[size_t(3 * r)], t[3];
    for (Int k = 0; k < 3; k++) {
      vel[k] = (c[k] - center[k]) * rate;
      center[k] = c[k];
      t[k] = vel[k] * factor + (k == 1 ? gravity : 0);
    }
    const Flt length2 = t[0] * t[0] + t[1] * t[1] + t[2] * t[2];
    if (length2 > 0.92f * 0.92f) {
      const Flt scale = 0.92f / std::sqrt(length2);
      for (Flt &v : t) v *= scale;
    }
    for (Int k = 0; k < 3; k++) fur[k] = t[k] + (fur[k] - t[k]) * retain;
  }
  // The slots, last bone first as setMatrix writes them: the matrix times the view in the
  // shaders' three-row form, and the velocity relative to the camera's in view space.
  const Matrix &v = ViewMatrix;
  const Vec &camera = ActiveCamera.vel;
  for (Int r = MotionBones; r >= 0; r--) {
    const Matrix &m = r ? pose.bones[r - 1].matrix : pose.root.matrix;
    Vec4 *row = ObjMatrixes[r].row;
    const Flt *axes[4] = {&m.x.x, &m.y.x, &m.z.x, &m.pos.x};
    for (Int k = 0; k < 3; k++) {
      const Flt vx = (&v.x.x)[k], vy = (&v.y.x)[k], vz = (&v.z.x)[k];
      Flt e[4];
      for (Int a = 0; a < 4; a++) e[a] = axes[a][0] * vx + axes[a][1] * vy + axes[a][2] * vz;
      row[k] = Vec4(e[0], e[1], e[2], e[3] + (&v.pos.x)[k]);
    }
    const Flt *vel = &s.vel[size_t(3 * r)];
    const Flt d[3] = {vel[0] - camera.x, vel[1] - camera.y, vel[2] - camera.z};
    Vec &out = ObjVelocities[r];
    out.x = d[0] * v.x.x + d[1] * v.y.x + d[2] * v.z.x;
    out.y = d[0] * v.x.y + d[1] * v.y.y + d[2] * v.z.y;
    out.z = d[0] * v.x.z + d[1] * v.y.z + d[2] * v.z.z;
  }
  ObjMatrixNum = MotionBones + 1;
  ObjMatrix = pose.root.matrix;
}

void BM_AnimatedSkeletonMotionVsPlain(benchmark::State &state) {
  SetFPUMode();  // as on the engine's threads: no denormal slow paths on either side
  const Dbl saved_delta = Time.delta;
  const RENDER_MODE saved_mode = Renderer.mode;
  Time.delta = MotionFrame;
  Renderer.mode = RM_SOLID;  // a mode that draws velocities
  Skeleton skeleton;
  MotionSkeleton(skeleton);
  AnimatedSkeleton pose;
  pose.create(&skeleton, 1, MotionTurn(0, Vec(0, 0, 0)));
  pose.updateMatrix(MotionTurn(0.3f, Vec(1, 0, 2)));
  pose.updateVelocities();  // the first takes the centres only
  PlainMotion plain(pose);
  const Flt retain = std::pow(pose.furRetain, MotionFrame);
  // The pose stays: the arithmetic does not depend on the values.
  XNBench::SideBySide(
      state,
      [&] {
        pose.updateVelocities();
        pose.setMatrix();
      },
      [&] { PlainMotionFrame(pose, plain, 1 / MotionFrame, retain); }, "ms_engine", "ms_plain", "engine_vs_plain");
  benchmark::DoNotOptimize(ObjVelocities[MotionBones]);
  Time.delta = saved_delta;
  Renderer.mode = saved_mode;
  SetOneMatrix(MotionTurn(0, Vec(0, 0, 0)));
}
BENCHMARK(BM_AnimatedSkeletonMotionVsPlain)->Unit(benchmark::kMicrosecond);
}  // namespace
