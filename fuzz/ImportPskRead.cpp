// PSK skinned meshes over arbitrary bytes, as SkinnedImport.h runs them (without an animation),
// from a seed of two faces over four points, three bones, weights and two materials, with a
// side file of materials beside it.
#include <cstdint>

#include "SkinnedImport.h"
#include "import/ImportPSK.h"
#include "support/PSKFiles.h"

namespace {
XNTest::Bytes SeedPSK() {
  XNTest::PSKFile f;
  f.points = {XN::Vec(0, 0, 0), XN::Vec(1, 0, 0), XN::Vec(1, 1, 0), XN::Vec(0, 1, 0)};
  f.wedges = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 0, 1}};
  f.faces = {{{0, 1, 2}, 0}, {{0, 2, 3}, 1}};
  f.materials = {"A", "B"};
  f.bones = XNTest::PSKChainBones();
  f.weights = {{0.5f, 0, 0}, {0.5f, 0, 1}, {1, 1, 1}, {1, 2, 2}, {0.2f, 3, 0}};
  return f.bytes();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  static const XNTest::Bytes seed = SeedPSK();
  static FuzzProcessFolder folder("xn_fuzz_psk_");
  static const bool side = [] {
    std::ofstream(folder.path / "X_ModelInfo_model.LOG") << "= materials =\n* Index: 0\nOriginal Bitmap: a.png Path: x\n* Index: 1\n";
    return true;
  }();
  (void)side;
  FuzzSkinnedImport(data, size, seed, folder, "model.psk",
                    [](const Str &name, Mesh *mesh, Skeleton *skeleton, ImportAnimation *, Memp<ImportMaterial> materials, Memp<Int> parts) {
                      return ImportPSK(name, mesh, skeleton, materials, parts);
                    });
  return 0;
}
