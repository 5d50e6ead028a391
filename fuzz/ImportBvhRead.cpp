// BVH motion files over arbitrary bytes or edits of a small valid file (a root with position
// and rotation channels, a joint with an end site, a leaf, three frames), made into a file as
// SkinnedImport.h makes it. Whatever is read: a skeleton ordered parents first with at most 254
// bones, every key array in time order and no longer than the values the file holds; a false
// import leaves both outputs empty.
#include <string>

#include "SkinnedImport.h"
#include "import/ImportBVH.h"
#include "mesh/ImportAnimation.h"

namespace {
XNTest::Bytes SeedBVH() {
  const std::string text =
      "HIERARCHY\nROOT Hips\n{\n OFFSET 0 0 0\n CHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation\n"
      " JOINT Spine\n {\n  OFFSET 0 5 0\n  CHANNELS 3 Zrotation Xrotation Yrotation\n  End Site\n  {\n   OFFSET 0 10 0\n  }\n }\n"
      " JOINT Leaf\n {\n  OFFSET 3 0 0\n }\n}\nMOTION\nFrames: 3\nFrame Time: 0.0333333\n"
      "1 2 3 10 20 30 40 50 60\n4 5 6 -10 -20 -30 1 2 3\n7 8 9 90 0 0 0 90 0\n";
  return XNTest::Bytes(text.begin(), text.end());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  static const XNTest::Bytes seed = SeedBVH();
  static FuzzProcessFolder folder("xn_fuzz_bvh_");
  std::filesystem::path path = FuzzModelFile(data, size, seed, folder, "motion.bvh");
  Skeleton skeleton;
  ImportAnimation animation;
  if (!ImportBVH(Str(Str8(path.c_str())), &skeleton, &animation)) {
    Require(!skeleton.bones.elms() && !animation.animation.bones.elms() && !animation.fps);
    return 0;
  }
  Require(skeleton.bonesOrdered() && skeleton.bones.elms() <= 254);
  for (const AnimBone &bone : animation.animation.bones) {
    Require(Long(bone.keys.orns.elms()) + bone.keys.poss.elms() <= Long(size) + Long(seed.size()));
    for (Int k = 1; k < bone.keys.orns.elms(); k++) Require(!(bone.keys.orns[k].time < bone.keys.orns[k - 1].time));
  }
  return 0;
}
