#include <cmath>
#include <vector>

#include "animation/Skeleton.h"
#include "file/File.h"
#include "import/Import.h"
#include "import/ImportBytes.h"
#include "import/ImportPSK.h"
#include "import/PSKFile.h"
#include "import/RemoveNubBones.h"
#include "math/Matrix.h"
#include "math/RelativeTransform.h"
#include "memory/Memc.h"
#include "mesh/ImportAnimation.h"

namespace XN {
namespace {
struct PSAInfo {
  Str8 name;
  Int bones;
  Flt track_time, rate;
  Int first, frames;
};
struct PSAKey {
  Vec position;
  Quaternion orientation;
  Flt time;
};
// The records of a PSA file as read.
struct PSAFile {
  std::vector<PSKBone> bones;
  std::vector<PSAInfo> infos;
  std::vector<PSAKey> keys;
};
}  // namespace

// False also when an animation's frames pass the keys, or the animations together claim more
// keys than there are (each takes its own range, so none can be made many times over).
static Bool ReadPSA(ImportBytes &in, PSAFile &a) {
  PSKSections f(in);
  if (!f.header() || !ReadPSKBones(f, a.bones)) return false;
  // Name, group (64 bytes each), bones, root include, key compression, key quota, key reduction,
  // track time, rate, start bone, first raw frame, frame count.
  Bool read = f.records(168, a.infos, [](const Byte *p) {
    return PSAInfo{PSKText(p, 64), Int(ImportU32(p + 128)), ImportF32(p + 148), ImportF32(p + 152), Int(ImportU32(p + 160)),
                   Int(ImportU32(p + 164))};
  });
  if (!read || !f.records(32, a.keys, [](const Byte *p) { return PSAKey{ImportVec(p), PSKQuaternion(p + 12), ImportF32(p + 28)}; }))
    return false;
  Long n = Long(a.keys.size());
  Long claimed = 0;
  for (const PSAInfo &info : a.infos) {
    if (info.bones < 0 || info.first < 0 || info.frames < 0) return false;
    Long keys = Long(info.frames) * info.bones;
    if ((Long(info.first) + info.frames) * info.bones > n || (claimed += keys) > n) return false;
  }
  return true;
}

// The animation of one info over the skeleton made from the file's bones (file order): per bone
// of the animation an orientation key relative to the parent's rest frame, turned by the key's
// change from the rest rotation, and a position key that is the key's offset from the rest
// position; times in frames until the rate scales them into seconds.
static void BuildPSAAnimation(const PSAFile &a, const PSAInfo &info, const Skeleton &skel, ImportAnimation &out) {
  out.fps = info.rate;
  out.name = info.name;  // through the 8-bit code page
  Animation &anim = out.animation;
  Int bones = skel.bones.elms();
  anim.bones.setNum(bones);
  Flt length = 0;
  for (Int i = 0; i < bones; i++) {
    const SkelBone &bone = skel.bones[i];
    AnimBone &track = anim.bones[i];
    track.set(bone.name);
    if (i >= info.bones) continue;  // the animation has no keys for it
    track.keys.orns.setNum(info.frames);
    track.keys.poss.setNum(info.frames);
    Quaternion rest = a.bones[size_t(i)].orientation;
    if (!i) rest.w = -rest.w;
    Matrix3 rest_rotation(rest);
    Orient base(bone.dir, bone.perp);
    if (bone.parent != SkelNoBone) base.div(Matrix3(static_cast<const Orient &>(skel.bones[bone.parent])));
    Flt time = 0;
    for (Int k = 0; k < info.frames; k++) {
      const PSAKey &key = a.keys[size_t((Long(info.first) + k) * info.bones + i)];
      Quaternion q = key.orientation;
      if (!i) q.w = -q.w;
      Orient o = base;
      o.mul(GetTransform(rest_rotation, Matrix3(q)), false);
      track.keys.orns[k] = AnimKeys::Orn{time, o};
      track.keys.poss[k] = AnimKeys::Pos{time, key.position - a.bones[size_t(i)].position};
      if (time > length) length = time;
      // A time value that is negative, not a number or too large to add counts as nothing, so
      // the keys stay in time order.
      if (Flt next = time + key.time; key.time > 0 && std::isfinite(next)) time = next;
    }
  }
  // Frames into seconds; a rate or track time giving no finite length is passed over.
  anim.length = length;
  Bool rate = info.rate > 0 && std::isfinite(length / info.rate);
  if (rate) anim.setLength(length / info.rate, true);
  if (Flt track = rate ? info.track_time / info.rate : info.track_time; info.track_time > 0 && std::isfinite(track)) anim.setLength(track, false);
  anim.removeUnusedBones();
  anim.convertAxes(skel);
}

Bool ImportPSA(const Str &name, Skeleton *skeleton, Memp<ImportAnimation> animations) {
  if (skeleton) skeleton->del();
  animations.clear();
  PSAFile a;
  {
    File f;
    ImportBytes bytes;
    if (!f.read(name) || !bytes.read(f) || !ReadPSA(bytes, a)) return false;
  }

  Skeleton skel;
  CreatePSKSkeleton(skel, a.bones);
  if (ImportWanted(animations))
    for (const PSAInfo &info : a.infos) BuildPSAAnimation(a, info, skel, animations.New());
  skel.sortBones();
  skel.rightToLeft();
  skel.setBoneTypes();
  Memc<Animation *> list;
  for (Int i = 0; i < animations.elms(); i++) {
    animations[i]->animation.setBoneTypes(skel, false);
    list.New() = &animations[i]->animation;
  }
  if (skeleton) {
    *skeleton = skel;
    RemoveNubBones(nullptr, *skeleton, list);
    skeleton->setBoneShapes();
  }
  return true;
}
}  // namespace XN
