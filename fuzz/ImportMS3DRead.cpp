// MilkShape 3D model files over arbitrary bytes, as SkinnedImport.h runs them (the importer
// reads the file from the disk, so every input goes through a temporary file), from a seed with
// groups, a material, weighted vertices, joints with keys and every optional section.
#include <cstdint>

#include "SkinnedImport.h"
#include "import/ImportMS3D.h"
#include "support/FileMS3D.h"

namespace {
XNTest::Bytes SeedMS3D() {
  using XN::Vec;
  XNTest::FileMS3D f;
  f.vertices = {{Vec(2, 0, 0), 2}, {Vec(3, 0, 0), 1, {2, 0, -1}, {50, 30, 0}}, {Vec(2, 1, 0), 0}, {Vec(3, 1, 0), 1}};
  f.triangles = {{{0, 1, 2}}, {{1, 3, 2}}};
  f.groups = {{"body", {0, 1}, 0}, {"rest", {1}, -1}};
  f.materials = {{"skin", XN::Vec4(1, 0.5f, 0.25f, 1), XN::Vec4(0, 0, 0, 1), XN::Vec4(0, 0, 0, 1), 0.5f, "skin.png", "alpha.png"}};
  f.joints = {{"root", "", Vec(0, 0, 0), Vec(0, 0, 0), {{0.5f, Vec(0, 0, 0)}, {1, Vec(0, 0.5f, 0)}}, {{0, Vec(0, 0, 0)}}},
              {"arm", "root", Vec(0, 0, 0.5f), Vec(0, 1, 0), {{0, Vec(0, 0, 0)}}, {{1, Vec(1, 0, 0)}}},
              {"hand", "arm", Vec(0.3f, 0, 0), Vec(0, 1, 0), {}, {}}};
  f.comments = true;
  f.vertex_extras = 2;
  f.joint_extras = f.model_extras = true;
  return f.bytes();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const XNTest::Bytes seed = SeedMS3D();
  static FuzzProcessFolder folder("xn_fuzz_ms3d_");
  FuzzSkinnedImport(data, size, seed, folder, "model.ms3d", XN::ImportMS3D);
  return 0;
}
