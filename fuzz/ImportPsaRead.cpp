// PSA animations over arbitrary bytes, made into a file as SkinnedImport.h makes it, from a seed
// of three bones and two animations over four frames. Whatever is read: a skeleton ordered
// parents first and every animation's keys at finite, ascending times; a false import leaves
// both outputs empty.
#include <cstdint>

#include "SkinnedImport.h"
#include "import/ImportPSK.h"
#include "memory/Memc.h"
#include "mesh/ImportAnimation.h"
#include "support/PSKFiles.h"

namespace {
XNTest::Bytes SeedPSA() {
  XNTest::PSAFile f;
  f.bones = XNTest::PSKChainBones();
  f.infos = {{"walk", 3, 0, 30, 0, 2}, {"run", 3, 3, 30, 2, 2}};
  for (int k = 0; k < 12; k++) f.keys.push_back({XN::Vec(0, 0, XN::Flt(k)), XN::Quaternion(0, 0, 0.6f, 0.8f), 0.5f});
  return f.bytes();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  static const XNTest::Bytes seed = SeedPSA();
  static FuzzProcessFolder folder("xn_fuzz_psa_");
  std::filesystem::path path = FuzzModelFile(data, size, seed, folder, "anims.psa");
  Skeleton skeleton;
  Memc<ImportAnimation> animations;
  if (!ImportPSA(Str(Str8(path.c_str())), &skeleton, animations)) {
    Require(!skeleton.bones.elms() && !animations.elms());
    return 0;
  }
  Require(skeleton.bonesOrdered());
  for (const ImportAnimation &a : animations)
    for (const AnimBone &bone : a.animation.bones) RequireAscendingTimes(bone.keys);
  return 0;
}
