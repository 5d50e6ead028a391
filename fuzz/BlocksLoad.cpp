// Voxel block files over arbitrary bytes, taken raw and (first byte 128 and above) behind a
// plausible head: version 0 or 1, a small resolution and sub-division, a small palette, then
// the rest. A Blocks that does not load is empty; one that loads keeps its layers' keys
// ascending with R x R cells each, and saves to bytes that load and save again unchanged.
// Materials named by the bytes load as empty elements and are released after each input.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "file/File.h"
#include "game/Blocks.h"
#include "Require.h"

namespace {
XN::Bool LoadAnyBlocksMaterial(XN::Material &, const XN::Str &, XN::Ptr) { return true; }

std::vector<uint8_t> Saved(const XN::Blocks &b) {
  XN::File f;
  f.writeMem();
  Require(b.save(f, nullptr));
  return std::vector<uint8_t>(f.memData(), f.memData() + f.size());
}

void LoadBlocksAndCheck(const uint8_t *data, size_t size) {
  using namespace XN;
  {
    File f(data, Int(size));
    Blocks b;
    if (!b.load(f, nullptr)) {
      Require(!b.resolution() && !b.subDivision() && !b.layers().elms() && !b.types().elms() && !b.palette().elms() && !b.mesh.partCount());
    } else {
      const Int R = b.resolution();
      Require(b.subDivision() >= 1 && b.palette().elms() <= PaletteMaxEntries && b.types().elms() <= BlocksMaxTypes);
      for (Int i = 0; i < b.layers().elms(); i++) {
        Require(b.layers()[i].cells.elms() == R * R);
        Require(!i || b.layers()[i - 1].y < b.layers()[i].y);
      }
      const std::vector<uint8_t> saved = Saved(b);
      File again_file(saved.data(), Int(saved.size()));
      Blocks again;
      Require(again.load(again_file, nullptr) && again_file.end() && Saved(again) == saved);
    }
  }
  Materials.del();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 1 << 20) return 0;
  XN::Materials.setLoadUser(LoadAnyBlocksMaterial, nullptr);
  LoadBlocksAndCheck(data, size);
  if (size >= 4 && data[0] >= 128) {
    const uint8_t version = data[0] & 1, R = data[1] % 9, s = 1 + data[2] % 3, entries = data[3] % 4;
    std::vector<uint8_t> made = {version};
    if (version) {
      made.insert(made.end(), {R, s, 1, entries});
    } else {
      made.insert(made.end(), {R, 0, 0, 0, entries, 0, 0, 0});
    }
    for (uint8_t i = 0; i < entries; i++) {
      // Compact entries of a short name, or 32-bit-length names in version 0.
      if (version) made.insert(made.end(), {255, 0x40, uint8_t('a' + i)});
      else made.insert(made.end(), {1, 0, 0, 0, uint8_t('a' + i)});
    }
    made.insert(made.end(), data + 4, data + size);
    LoadBlocksAndCheck(made.data(), made.size());
  }
  return 0;
}
