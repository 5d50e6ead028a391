// FBX import blocks (what the FBX import library answers) over arbitrary bytes. With the low bit
// of the first byte clear, the rest is the block as it stands; with it set, the rest edits a
// valid block (a mesh, a two-bone skeleton, an animation, a material and two part-material
// indexes) and the block is cut after the last byte edited, so the reads meet nearly valid
// sections and every section's end. A list's count is never more than its bytes could hold.
// Material, skeleton and enumeration names in the mesh resolve to dummy elements, as in the
// mesh target (the caches' default stops the program on a name that does not load).
#include <cstdint>
#include <vector>

#include "Require.h"
#include "SeedEdits.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonCache.h"
#include "cache/CacheMode.h"
#include "cache/Enum.h"
#include "file/File.h"
#include "import/ImportFBX.h"
#include "memory/Memc.h"
#include "mesh/MaterialPtr.h"
#include "mesh/Mesh.h"

namespace {
std::vector<uint8_t> FuzzFBXSeed() {
  using namespace XN;
  File f;
  f.writeMem();
  f.putVarUInt(0);
  Mesh mesh;
  mesh.New().base.createGrid(2, 2, 0);
  mesh.save(f, nullptr);
  Skeleton skeleton;
  skeleton.bones.New().setName("root");
  skeleton.bones.New().setName("tip");
  skeleton.bones[1].parent = 0;
  skeleton.bones[0].childrenNum = 1, skeleton.bones[0].childrenOffset = 1;
  skeleton.save(f);
  ImportAnimation animation;
  animation.fps = 30;
  animation.name = u"walk";
  f.putVarUInt(1);
  animation.save(f);
  ImportMaterial material;
  material.texts[IMPORT_NAME] = u"red";
  f.putVarUInt(1);
  material.save(f);
  f.putVarUInt(2).putInt(0).putInt(-1);
  const Byte *data = f.memData();
  return std::vector<uint8_t>(data, data + f.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  static const Bool dummies = (Materials.mode(CACHE_DUMMY_ALWAYS), Skeletons.mode(CACHE_DUMMY_ALWAYS), Enums.mode(CACHE_DUMMY_ALWAYS), true);
  (void)dummies;
  static const std::vector<uint8_t> seed = FuzzFBXSeed();
  std::vector<uint8_t> block;
  if (size && (data[0] & 1)) {
    block = seed;
    block.resize(EditSeed(block, data, size) + 1);
  } else if (size) {
    block.assign(data + 1, data + size);
  }
  File f(block.data(), Int(block.size()));
  Mesh mesh;
  Skeleton skeleton;
  Memc<ImportAnimation> animations;
  Memc<ImportMaterial> materials;
  Memc<Int> parts;
  LoadFBXData(f, mesh, skeleton, animations, materials, parts);
  Require(size_t(animations.elms() + materials.elms() + parts.elms()) <= block.size());
  return 0;
}
