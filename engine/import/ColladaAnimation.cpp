// COLLADA channels evaluated at a time, and resampled into the bone keys of the imported
// animation.
#include <algorithm>
#include <utility>
#include <vector>

#include "animation/Skeleton.h"
#include "import/ColladaBuild.h"
#include "import/ColladaDocument.h"
#include "mesh/ImportAnimation.h"

namespace XN {
namespace {
// Where a time lies among a channel's key times: keys a and b (equal at or outside the ends)
// and the fraction from a to b.
struct ColladaKeySpan {
  Long a = 0, b = 0;
  Flt f = 0;

  ColladaKeySpan(const std::vector<Flt> &times, Flt t) {
    Long last = Long(times.size()) - 1;
    if (t <= times.front()) return;
    if (t >= times.back()) {
      a = b = last;
      return;
    }
    // Times out of order still give a span inside the keys.
    b = std::clamp(Long(std::upper_bound(times.begin(), times.end(), t) - times.begin()), Long(1), last);
    a = b - 1;
    Flt span = times[size_t(b)] - times[size_t(a)];
    f = span != 0 ? std::clamp((t - times[size_t(a)]) / span, 0.0f, 1.0f) : 0;
  }
  Flt value(const ColladaSource &s, Int component) const {
    Flt va = s.value(a, component), vb = s.value(b, component);
    return va + (vb - va) * f;
  }
};
}  // namespace

void ColladaEvaluateNode(ColladaNode &node, Flt time) {
  node.current = node.bind_local;
  Matrix3 r = Matrix3().identity();
  Bool rotated = false;
  for (size_t i = node.channels.size(); i-- > 0;) {
    const ColladaChannel &c = *node.channels[i];
    if (c.times->floats.empty()) continue;
    ColladaKeySpan k(c.times->floats, time);
    if (const ColladaSource *s = c.values[COLLADA_TRANSLATION]) node.current.pos = Vec(k.value(*s, 0), k.value(*s, 1), k.value(*s, 2));
    if (const ColladaSource *s = c.values[COLLADA_TRANSLATION_X]) node.current.pos.x = k.value(*s, 0);
    if (const ColladaSource *s = c.values[COLLADA_TRANSLATION_Y]) node.current.pos.y = k.value(*s, 0);
    if (const ColladaSource *s = c.values[COLLADA_TRANSLATION_Z]) node.current.pos.z = k.value(*s, 0);
    constexpr Flt degrees = 0.017453292f;
    if (const ColladaSource *s = c.values[COLLADA_ANGLE_X]) r.rotateX(k.value(*s, 0) * degrees), rotated = true;
    if (const ColladaSource *s = c.values[COLLADA_ANGLE_Y]) r.rotateY(k.value(*s, 0) * degrees), rotated = true;
    if (const ColladaSource *s = c.values[COLLADA_ANGLE_Z]) r.rotateZ(k.value(*s, 0) * degrees), rotated = true;
    if (const ColladaSource *s = c.values[COLLADA_SCALE]) r.scale(k.value(*s, 0)), rotated = true;
    if (const ColladaSource *s = c.values[COLLADA_MATRIX]) {
      Matrix a = Matrix().zero(), b = Matrix().zero();
      s->matrix(k.a, a);
      if (k.a == k.b) {
        node.current = a;
      } else {
        s->matrix(k.b, b);
        b -= a;
        b.scale(k.f);
        a += b;
        node.current = a;
      }
    }
  }
  if (rotated) static_cast<Matrix3 &>(node.current) = r;
}

// The scale offset of the length ratio r: r - 1 from 1 up, 1 - 1 / r below.
static Flt ColladaScaleOffset(Flt current, Flt bind) {
  Flt r = bind > 0 ? current / bind : 1;
  return r >= 1 ? r - 1 : r > 0 ? 1 - 1 / r : 0;
}

void ColladaBuildAnimation(ColladaDocument &document, ImportAnimation &animation, const Skeleton &skeleton) {
  Flt interval_sum = 0;
  Int intervals = 0;
  for (Int i = 0; i < skeleton.bones.elms() && size_t(i) < document.joints.size(); i++) {
    ColladaNode &node = *document.joints[size_t(i)];
    if (node.channels.empty()) continue;
    const SkelBone &bone = skeleton.bones[i];
    AnimBone &track = animation.animation.bones.New();
    track.set(bone.name);

    // P: the parent's world orientation in the bind pose; Q: into the parent bone's frame.
    Matrix3 bind_inverse = Matrix3().identity(), p, q = Matrix3().identity();
    Matrix3(node.bind_local).inverseNonOrthogonal(bind_inverse);
    bind_inverse.mul(node.world, p);
    Bool has_parent = bone.parent < skeleton.bones.elms();
    if (has_parent) skeleton.bones[bone.parent].inverse(q);
    Matrix3 parent_world = node.parent ? Matrix3(node.parent->world) : Matrix3().identity();

    std::vector<Flt> times;
    for (const ColladaChannel *c : node.channels) times.insert(times.end(), c->times->floats.begin(), c->times->floats.end());
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());

    AnimKeys &keys = track.keys;
    keys.orns.setNum(Int(times.size()));
    keys.poss.setNum(Int(times.size()));
    keys.scales.setNum(Int(times.size()));
    for (size_t k = 0; k < times.size(); k++) {
      Flt t = times[k];
      ColladaEvaluateNode(node, t);
      Matrix3 m = node.current;
      std::swap(m.x, m.z);  // the bone's direction follows the node's x axis
      m.mul(p, m);
      if (has_parent) m.mul(q, m);
      Orient o(m.z, m.y);
      o.fix();
      keys.orns[Int(k)] = {t, o};

      Vec d = node.current.pos - node.bind_local.pos;
      if (node.parent) d *= parent_world;
      if (has_parent) d *= q;
      keys.poss[Int(k)] = {t, d};

      const Matrix &c = node.current, &b = node.bind_local;
      keys.scales[Int(k)] = {t, Vec(ColladaScaleOffset(c.z.length(), b.z.length()), ColladaScaleOffset(c.y.length(), b.y.length()),
                                    ColladaScaleOffset(c.x.length(), b.x.length()))};
    }
    node.current = node.bind_local;

    if (times.empty()) continue;
    Flt span = times.back() - times.front(), mean = times.size() > 2 ? span / Flt(times.size() - 1) : span;
    if (mean != 0) {
      interval_sum += mean;
      intervals++;
    }
  }
  Flt mean = intervals ? interval_sum / Flt(intervals) : 0;
  animation.fps = document.frame_rate != 0 ? document.frame_rate : mean != 0 ? 1 / mean : 0;
  animation.animation.setLength(document.end_time >= 0 ? document.end_time : document.last_key_time, false);
}
}  // namespace XN
