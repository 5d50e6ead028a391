// Moving an animation between skeletons: retarget rebuilds every bone's keys for another
// skeleton (converted key by key where a bone sits as its source namesake does, rebuilt by
// posing both skeletons otherwise); adjustForSkeleton keeps the look after the rest pose of the
// skeleton was edited.
#include <cmath>
#include <utility>

#include "animation/AnimParams.h"
#include "animation/AnimatedSkeleton.h"
#include "animation/Animation.h"
#include "animation/AnimationRetarget.h"
#include "animation/SkelAnim.h"
#include "animation/Skeleton.h"
#include "math/Easing.h"
#include "math/MathConstants.h"
#include "math/RelativeTransform.h"
#include "math/VecCompare.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
constexpr Flt RetargetEps = 2e-4f;           // the rebuilt keys' reduction, every tolerance
constexpr Flt AdjustTurnLeast = 0.9999f;     // dot of rest axes below which a bone gets a key
constexpr Flt AdjustMoveLeast = 2e-4f;       // offset beyond which a bone's positions move

Matrix3 Rest(const SkelBone &b) { return Matrix3(static_cast<const Orient &>(b)); }

// The transpose of a bone's rest orientation.
Matrix3 RestInverse(const SkelBone &b) {
  Matrix3 m;
  static_cast<const Orient &>(b).inverse(m);
  return m;
}

Matrix3 Turn(const Matrix &m) { return static_cast<const Matrix3 &>(m); }

// The animation's keys of a skeleton bone (by name and classification), null for none.
const AnimBone *RetargetKeysOf(const Animation &anim, const SkelBone &b) {
  Int i = anim.findBoneI(b.name, BoneType(b.type), b.typeIndex, b.typeSub);
  return i >= 0 ? &anim.bones[i] : nullptr;
}

// Poses skeleton s with binding at time t (blend 1, identity body matrix).
void RetargetPose(AnimatedSkeleton &s, const SkelAnim &binding, Flt t) {
  // The same skeleton object is posed again for each key time, so the previous pose is cleared
  // first; the matrices are updated last because callers read them.
  s.clear();
  s.animate(binding, t, 1);
  s.updateMatrix(MatrixIdentity);
}

void CollectKeyTimes(const AnimBone *bone, RetargetTimes &orn, RetargetTimes &pos, RetargetTimes &scale) {
  if (bone) AnimKeysCollectTimes(bone->keys, orn, pos, scale);
}

// The target bone's keys converted from the source bone's, which sit alike on their parents.
void ConvertKeys(AnimBone &out, const Skeleton &source, Int s, const Skeleton &target, Int t) {
  // The keys in out are still the source bone's when this starts and are rewritten in place. Times
  // stay as they are.
  const SkelBone &sb = source.bones[s], &tb = target.bones[t];
  Int sp = source.boneParent(s), tp = target.boneParent(t);
  Matrix3 s_rest = Rest(sb), t_rest = Rest(tb);
  for (AnimKeys::Orn &k : out.keys.orns) {
    // The key is taken out of the source parent's rest frame, expressed as a turn away from the
    // source bone's rest, applied to the target bone's rest, and put into the target parent's rest
    // frame. A key equal to the source's rest thus becomes the target's rest.
    if (sp >= 0) k.orn.mul(Rest(source.bones[sp]), false);
    Matrix3 turn = GetTransform(s_rest, Matrix3(k.orn));
    k.orn = static_cast<const Orient &>(tb);
    k.orn.mul(turn, false);
    if (tp >= 0) k.orn.mul(RestInverse(target.bones[tp]), false);
  }
  for (AnimKeys::Pos &k : out.keys.poss) {
    // Positions only change frame, from the source parent's rest axes to the target parent's; a
    // bone without a parent skips that side's step.
    if (sp >= 0) k.pos *= Rest(source.bones[sp]);
    if (tp >= 0) k.pos *= RestInverse(target.bones[tp]);
  }
  Matrix3 rest_turn = GetTransform(s_rest, t_rest);
  for (AnimKeys::Scale &k : out.keys.scales) {
    Vec f = ScaleFactor(k.scale) * rest_turn;
    // Turning the factors to the target's axes can flip signs that mean no mirroring. If the rest
    // turn takes x to -y and y to x, factors (2, 1, 1) become (1, -2, 1), and the absolute values
    // give (1, 2, 1).
    k.scale = ScaleFactorR(Vec(std::abs(f.x), std::abs(f.y), std::abs(f.z)));
  }
}
}  // namespace

// Compares rest positions only, not orientations. With parents, the parents' names must match and
// the offsets from them agree within AnimShortest; without, both bones must be parentless and at
// exactly the same position.
Bool SameBoneOffset(const SkelBone &a, const SkelBone &b, const SkelBone *a_parent, const SkelBone *b_parent) {
  if (a_parent) return b_parent && !Compare(a_parent->name, b_parent->name) && Equal(a.pos - a_parent->pos, b.pos - b_parent->pos, AnimShortest);
  return !b_parent && a.pos == b.pos;
}

namespace {
// Keeps the list ascending and leaves out a time within AnimShortest of one the search meets.
// Inserting 0.3 into 0, 0.5, 1 ends the search with lo at 1, and the later times move up one
// place.
void InsertTime(RetargetTimes &times, Flt t) {
  Int lo = 0, hi = times.elms();
  while (lo < hi) {
    Int mid = (lo + hi) / 2;
    if (Equal(times[mid], t, AnimShortest)) return;
    if (times[mid] < t)
      lo = mid + 1;
    else
      hi = mid;
  }
  times.New();
  for (Int i = times.elms() - 1; i > lo; i--) times[i] = times[i - 1];
  times[lo] = t;
}
}  // namespace

void AnimKeysCollectTimes(const AnimKeys &keys, RetargetTimes &orn, RetargetTimes &pos, RetargetTimes &scale) {
  for (const AnimKeys::Orn &k : keys.orns) InsertTime(orn, k.time);
  for (const AnimKeys::Pos &k : keys.poss) InsertTime(pos, k.time);
  for (const AnimKeys::Scale &k : keys.scales) InsertTime(scale, k.time);
}

// Goes through the target's bones in order, either converting the source namesake's keys or
// sampling both posed skeletons. Sampling poses the target with the bones finished so far, so
// parents have to come before their children in target.bones. A target bone with no source
// namesake gets no keys.
void Animation::retarget(const Skeleton &source, const Skeleton &target) {
  Animation out;
  out.events = events;
  out.keys = keys;
  out.flags = flags;
  out.length = length;
  AnimatedSkeleton a, b;
  a.create(&source, 1, MatrixIdentity);
  b.create(&target, 1, MatrixIdentity);
  // This binding reads the animation being replaced for the whole loop, which is why results
  // gather in out and are moved over only at the end.
  SkelAnim from(source, *this);
  for (Int t = 0; t < target.bones.elms(); t++) {
    const SkelBone &tb = target.bones[t];
    Int s = source.findBoneI(tb.name);
    if (s < 0) continue;
    const SkelBone &sb = source.bones[s];
    Int sp = source.boneParent(s), tp = target.boneParent(t);
    if (SameBoneOffset(sb, tb, sp >= 0 ? &source.bones[sp] : nullptr, tp >= 0 ? &target.bones[tp] : nullptr)) {
      const AnimBone *g = RetargetKeysOf(*this, sb);
      if (!g) continue;
      AnimBone &copy = out.bones.New();
      copy.keys = g->keys;
      copy.set(tb);
      ConvertKeys(copy, source, s, target, t);
      continue;
    }
    // The times at which the motion of either chain up to the bones' shared part can change.
    RetargetTimes orn_times, pos_times, scale_times;
    // Keys of each ancestor are collected before the test, so the first shared ancestor's times
    // are included as well.
    for (Int p = sp; p >= 0; p = source.boneParent(p)) {
      CollectKeyTimes(RetargetKeysOf(*this, source.bones[p]), orn_times, pos_times, scale_times);
      Int namesake = target.findBoneI(source.bones[p].name);
      if (namesake >= 0 && target.isAncestor(namesake, t)) break;
    }
    for (Int p = tp; p >= 0; p = target.boneParent(p)) {
      // The target's ancestors are looked up in out, since their keys there are the rebuilt ones
      // that will play.
      CollectKeyTimes(RetargetKeysOf(out, target.bones[p]), orn_times, pos_times, scale_times);
      Int namesake = source.findBoneI(target.bones[p].name);
      if (namesake >= 0 && source.isAncestor(namesake, s)) break;
    }
    CollectKeyTimes(RetargetKeysOf(*this, sb), orn_times, pos_times, scale_times);
    // Turning or scaling also shifts where a bone ends up, so positions are sampled at orientation
    // and scale times too. If the merged list is empty, no key affects the bone and it is skipped.
    for (Flt time : orn_times) InsertTime(pos_times, time);
    for (Flt time : scale_times) InsertTime(pos_times, time);
    if (!pos_times.elms()) continue;

    AnimKeys built;
    // At this point out has no keys for this bone, so the target pose shows what it does without
    // keys of its own.
    SkelAnim to(target, out);
    for (Flt time : orn_times) {
      RetargetPose(a, from, time);
      RetargetPose(b, to, time);
      // The target's rest orientation turned by the source bone's posed matrix is the orientation
      // wanted in the body's space. Dividing by the target parent's posed orientation makes it
      // relative to that parent, as keys are stored.
      Orient o = static_cast<const Orient &>(tb);
      o.mul(Turn(a.bones[s].matrix), false);
      if (tp >= 0) {
        Orient parent = static_cast<const Orient &>(target.bones[tp]);
        parent.mul(Turn(b.bones[tp].matrix), false);
        Matrix3 inverse;
        parent.inverse(inverse);
        o.mul(inverse, false);
      }
      built.orns.New() = {time, o};
    }
    for (Flt time : scale_times) {
      RetargetPose(a, from, time);
      RetargetPose(b, to, time);
      Matrix3 rest = Rest(tb), by_source, by_target;
      rest.mul(Turn(a.bones[s].matrix), by_source);
      rest.mul(Turn(b.bones[t].matrix), by_target);
      // Only the scale the target pose lacks is keyed: an axis of length 3 in the source pose
      // against 2 in the target pose gives a factor of 1.5.
      Vec ratio(by_source.x.length() / by_target.x.length(), by_source.y.length() / by_target.y.length(), by_source.z.length() / by_target.z.length());
      built.scales.New() = {time, ScaleFactorR(ratio)};
    }
    built.optimize(loop(), false, length, RetargetEps, RetargetEps, RetargetEps);
    // Stays -1 when the reduction leaves no orientation or scale keys, telling the position step
    // below that the bone has no entry yet.
    Int added = -1;
    if (!built.empty()) {
      added = out.bones.elms();
      AnimBone &bone = out.bones.New();
      bone.set(tb);
      bone.keys = built;
    }
    // Bound again because out may have gained this bone. Positions come last so that the offset is
    // measured with the new orientation and scale keys applied.
    to.create(target, out);
    AnimKeys moved;
    for (Flt time : pos_times) {
      RetargetPose(a, from, time);
      RetargetPose(b, to, time);
      // The gap between the bone's posed places in the two skeletons, in the body's space; below
      // it is brought into the target parent's posed axes.
      Vec offset = sb.pos * a.bones[s].matrix - tb.pos * b.bones[t].matrix;
      if (tp >= 0) {
        Matrix3 parent;
        Rest(target.bones[tp]).mul(Turn(b.bones[tp].matrix), parent);
        offset.div(parent, false);
      }
      moved.poss.New() = {time, offset};
    }
    moved.optimize(loop(), false, length, RetargetEps, RetargetEps, RetargetEps);
    if (moved.poss.elms()) {
      if (added < 0) {
        added = out.bones.elms();
        out.bones.New().set(tb);
      }
      // Replaces the position list alone, keeping the orientation and scale keys stored above.
      out.bones[added].keys.poss = moved.poss;
    }
  }
  *this = std::move(out);
}

// Bones are matched by name, and only where their parents match too. The first loop gives bones
// without orientation keys their old rest orientation; the second shifts position keys by the
// difference between the two poses.
void Animation::adjustForSkeleton(const Skeleton &old_skeleton, const Skeleton &new_skeleton) {
  if (&old_skeleton == &new_skeleton) return;
  AnimatedSkeleton a, b;
  b.create(&new_skeleton, 1, MatrixIdentity);
  // Both skeletons are posed once, at time 0 and before any key is added, so each bone gets one
  // constant shift for the whole animation.
  RetargetPose(b, SkelAnim(new_skeleton, *this), 0);
  a.create(&old_skeleton, 1, MatrixIdentity);
  RetargetPose(a, SkelAnim(old_skeleton, *this), 0);
  auto same_parents = [&](Int ai, Int bi) {
    Int ap = old_skeleton.boneParent(ai), bp = new_skeleton.boneParent(bi);
    return ap < 0 ? bp < 0 : bp >= 0 && !Compare(old_skeleton.bones[ap].name, new_skeleton.bones[bp].name);
  };
  // The bone's orientation relative to its parent's rest orientation.
  auto relative = [](const Skeleton &skel, Int i) {
    Orient o = static_cast<const Orient &>(skel.bones[i]);
    Int p = skel.boneParent(i);
    if (p >= 0) o.div(Rest(skel.bones[p]));
    return o;
  };
  for (Int bi = new_skeleton.bones.elms(); --bi >= 0;) {
    const SkelBone &nb = new_skeleton.bones[bi];
    Int ai = old_skeleton.findBoneI(nb.name);
    if (ai < 0 || !same_parents(ai, bi)) continue;
    const AnimBone *keys = findBone(nb.name);
    // Existing orientation keys already decide how the bone turns, so they are left alone.
    if (keys && keys->keys.orns.elms()) continue;
    Orient o_new = relative(new_skeleton, bi), o_old = relative(old_skeleton, ai);
    // A dot of 0.9999 is about 0.8 degrees, so smaller rest changes add no key. Testing two axes
    // is enough because together they fix the third.
    if (Dot(o_old.dir, o_new.dir) < AdjustTurnLeast || Dot(o_old.perp, o_new.perp) < AdjustTurnLeast)
      getBone(nb.name, BoneType(nb.type), nb.typeIndex, nb.typeSub).keys.orns.New() = {0, o_old};
  }
  // A bone's posed place in its parent's rest frame.
  auto placed = [](const Skeleton &skel, const AnimatedSkeleton &posed, Int i) {
    Vec u = skel.bones[i].pos * posed.bones[i].matrix;
    Int p = skel.boneParent(i);
    // Undoes the parent's posed matrix, or the root's for a parentless bone, and then the parent's
    // rest placement, so places from both skeletons can be subtracted.
    u.div(p >= 0 ? posed.bones[p].matrix : posed.root.matrix, false);
    if (p >= 0) u.div(Matrix(static_cast<const OrientP &>(skel.bones[p])), false);
    return u;
  };
  for (Int bi = new_skeleton.bones.elms(); --bi >= 0;) {
    const SkelBone &nb = new_skeleton.bones[bi];
    Int ai = old_skeleton.findBoneI(nb.name);
    if (ai < 0 || !same_parents(ai, bi)) continue;
    Vec move = placed(old_skeleton, a, ai) - placed(new_skeleton, b, bi);
    if (move.length() <= AdjustMoveLeast) continue;
    AnimBone &bone = getBone(nb.name, BoneType(nb.type), nb.typeIndex, nb.typeSub);
    // A bone without position keys gets a zero key to carry the shift. Existing keys all move
    // equally, which keeps the motion between them: 0.1 and 0.3 shifted by 0.05 become 0.15 and
    // 0.35.
    if (!bone.keys.poss.elms()) bone.keys.poss.New() = {0, Vec(0, 0, 0)};
    for (AnimKeys::Pos &k : bone.keys.poss) k.pos += move;
  }
}
}  // namespace XN
