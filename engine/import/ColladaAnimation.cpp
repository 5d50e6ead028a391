// COLLADA channels evaluated at a time, and resampled into the bone keys of the imported
// animation.
#include <algorithm>
#include <vector>

#include "animation/Skeleton.h"
#include "import/ColladaBuild.h"
#include "import/ColladaDocument.h"
#include "import/NodeKeys.h"
#include "mesh/ImportAnimation.h"

namespace XN {
namespace {
// Where a time lies among a channel's key times: keys a and b (equal at or outside the ends)
// and the fraction from a to b.
struct ColladaKeySpan {
  Long a = 0, b = 0;
  Flt f = 0;

  // times must not be empty. For times 0, 1, 3 and t = 2 the first key after t is index 2, so b =
  // 2, a = 1 and f = (2 - 1) / 2 = 0.5.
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
    // A span of 0 takes key a's value instead of dividing by zero; the clamp keeps out-of-order
    // times from extrapolating.
    f = span != 0 ? std::clamp((t - times[size_t(a)]) / span, 0.0f, 1.0f) : 0;
  }
  Flt value(const ColladaSource &s, Int component) const {
    Flt va = s.value(a, component), vb = s.value(b, component);
    return va + (vb - va) * f;
  }
};
}  // namespace

// Leaves the result in node.current, starting from the bind pose. Channels run from last to first,
// and the order matters: turns do not commute, and a matrix channel replaces any position set
// before it. Turns and scales gather in r and replace the axes only at the end.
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
  // Assigns the axes alone, so the position stays; without an angle or scale channel the bind or
  // matrix axes stay too.
  if (rotated) static_cast<Matrix3 &>(node.current) = r;
}

void ColladaBuildAnimation(ColladaDocument &document, ImportAnimation &animation, const Skeleton &skeleton) {
  Flt interval_sum = 0;
  Int intervals = 0;
  // Bone i and joint i are matched by position, so both lists must be in the same order.
  for (Int i = 0; i < skeleton.bones.elms() && size_t(i) < document.joints.size(); i++) {
    ColladaNode &node = *document.joints[size_t(i)];
    if (node.channels.empty()) continue;
    const SkelBone &bone = skeleton.bones[i];
    AnimBone &track = animation.animation.bones.New();
    track.set(bone.name);

    const NodeKeyBasis basis(node.bind_local, node.world, node.parent ? Matrix3(node.parent->world) : Matrix3().identity(), skeleton, bone);

    // Joined channel after channel, so not in order yet; the span below needs them ascending after
    // keysAt.
    std::vector<Flt> times;
    for (const ColladaChannel *c : node.channels) times.insert(times.end(), c->times->floats.begin(), c->times->floats.end());
    basis.keysAt(track.keys, times, 1, [&](Flt t) {
      ColladaEvaluateNode(node, t);
      return node.current;
    });
    node.current = node.bind_local;

    if (times.empty()) continue;
    // Times 0, 0.5 and 1 give a mean of 1 / 2 = 0.5. A single key gives 0 and is left out of the
    // average.
    Flt span = times.back() - times.front(), mean = times.size() > 2 ? span / Flt(times.size() - 1) : span;
    if (mean != 0) {
      interval_sum += mean;
      intervals++;
    }
  }
  Flt mean = intervals ? interval_sum / Flt(intervals) : 0;
  // The document's own rate wins. Otherwise each counted joint weighs the same: means of 0.04 and
  // 0.06 average 0.05, so 20 frames a second.
  animation.fps = document.frame_rate != 0 ? document.frame_rate : mean != 0 ? 1 / mean : 0;
  animation.animation.setLength(document.end_time >= 0 ? document.end_time : document.last_key_time, false);
}
}  // namespace XN
