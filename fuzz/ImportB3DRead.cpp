// Blitz3D model files over arbitrary bytes, as SkinnedImport.h runs them, from a seed with
// textures, brushes, a skinned mesh of two coordinate sets and two triangle groups, bones with
// rotation and position keys and the animation's timing.
#include <cstdint>

#include "SkinnedImport.h"
#include "import/ImportB3D.h"
#include "support/ChunksB3D.h"

namespace {
XNTest::Bytes SeedB3D() {
  using namespace XNTest;
  using XN::Vec;
  XN::Quaternion turn;
  turn.setRotateX(0.5f);
  std::vector<Vec> quad = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)};
  std::vector<XN::Vec2> uvs = {XN::Vec2(0, 0), XN::Vec2(1, 0), XN::Vec2(1, 1), XN::Vec2(0, 1)};
  ChunkB3D mesh = MeshB3D(0, {VrtsB3D(quad, quad, {uvs, uvs}), TrisB3D(0, {XN::VecI(0, 1, 2)}), TrisB3D(1, {XN::VecI(0, 2, 3)})});
  ChunkB3D knee = NodeB3D("knee", {BoneB3D({{2, 0.5f}, {3, 1}}), KeysB3D(5, {{0, Vec(0, 1, 0)}, {10, Vec(0, 2, 0), turn}})}, Vec(0, 1, 0));
  ChunkB3D hip = NodeB3D("hip", {BoneB3D({{0, 1}, {1, 1}, {2, 0.5f}}), KeysB3D(4, {{0}, {10, Vec(0, 0, 0), turn}}), knee});
  return FileB3D({TexsB3D({{"a_lm.png", 0x10003}, {"b.png", 1}}), BrusB3D(2, {{"a", XN::Vec4(1, 1, 1, 1), 1, 17, {0, 1}}, {"b", XN::Vec4(1, 0, 0, 1), 0, 0, {1, 0}}}),
                  NodeB3D("root", {mesh, hip, AnimB3D(10, 30)}, Vec(1, 2, 3), Vec(2, 2, 2))});
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const XNTest::Bytes seed = SeedB3D();
  static FuzzProcessFolder folder("xn_fuzz_b3d_");
  FuzzSkinnedImport(data, size, seed, folder, "model.b3d", XN::ImportB3D);
  return 0;
}
