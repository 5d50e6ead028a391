// 3D Studio mesh files over arbitrary bytes. With the low bit of the first byte clear, the rest
// is the file as it stands; with it set, the rest is a list of (two-byte position, value) pairs
// xor-ed into a small valid file (materials, an object with every data chunk the importer reads,
// two keyframer nodes), so the walk meets nearly valid chunk trees. The file is written into a
// folder of the process's own and imported: true, one part-material index per part within the
// materials (or -1), and every face index within its part's vertices.
#include <cstdint>
#include <filesystem>

#include "ProcessFolder.h"
#include "ImportedMesh.h"
#include "import/Import3DS.h"
#include "support/Chunks3DS.h"

namespace {
XNTest::Bytes Seed3DS() {
  using namespace XNTest;
  XN::Matrix m = XN::Matrix().identity();
  m.x = XN::Vec(-1, 0, 0);
  return File3DS({Material3DS("A", {1, 2, 3}, {{0xA200, "a.png"}, {0xA230, "b.png"}}), Material3DS("B", {4, 5, 6}),
                  Object3DS("o", {Vertices3DS({XN::Vec(0, 0, 0), XN::Vec(1, 0, 0), XN::Vec(1, 1, 0), XN::Vec(0, 1, 0)}),
                                  Faces3DS({{0, 1, 2}, {0, 2, 3}}, {Group3DS("A", {0}), Group3DS("B", {1}), Smoothing3DS({1, 2})}),
                                  Mapping3DS({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), Matrix3DS(m)})},
                 {Node3DS("o"), Node3DS("o", XN::Vec(1, 2, 3))});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  static const XNTest::Bytes seed = Seed3DS();
  static FuzzProcessFolder folder("xn_fuzz_3ds_");
  XNTest::Bytes file;
  if (size && (data[0] & 1)) {
    file = seed;
    for (size_t i = 1; i + 2 < size; i += 3) file[((size_t(data[i]) | size_t(data[i + 1]) << 8)) % file.size()] ^= data[i + 2];
  } else if (size) {
    file.assign(data + 1, data + size);
  }
  const std::filesystem::path path = folder.write("model.3ds", file.data(), file.size());

  RequireImported(Import3DS, path);
  return 0;
}
