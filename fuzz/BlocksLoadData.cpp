// The unversioned voxel block form over arbitrary bytes with a shared name table of a few
// names: a Blocks that does not load is empty; one that loads has a positive sub-division, keeps
// its layers' keys ascending with R x R cells each and saves to bytes that load and save again
// unchanged.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "file/File.h"
#include "game/Blocks.h"
#include "file/StrSet.h"
#include "Require.h"

namespace {
XN::Bool LoadAnyTableMaterial(XN::Material &, const XN::Str &, XN::Ptr) { return true; }

std::vector<uint8_t> SavedData(const XN::Blocks &b, const XN::StrSet &table) {
  XN::File f;
  f.writeMem();
  Require(b.saveData(f, table));
  return std::vector<uint8_t>(f.memData(), f.memData() + f.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (size > 1 << 20) return 0;
  Materials.setLoadUser(LoadAnyTableMaterial, nullptr);
  {
    XN::Memc<Str> names;
    for (const char16_t *n : {u"grass", u"stone", u"dirt"}) names.add(Str(n));
    const StrSet table(names);
    File f(data, Int(size));
    Blocks b;
    if (!b.loadData(f, table)) {
      Require(!b.resolution() && !b.layers().elms() && !b.types().elms() && !b.palette().elms());
    } else {
      Require(b.subDivision() >= 1);
      for (Int i = 0; i < b.layers().elms(); i++) {
        Require(b.layers()[i].cells.elms() == b.resolution() * b.resolution());
        Require(!i || b.layers()[i - 1].y < b.layers()[i].y);
      }
      const std::vector<uint8_t> saved = SavedData(b, table);
      File again_file(saved.data(), Int(saved.size()));
      Blocks again;
      Require(again.loadData(again_file, table) && again_file.end() && SavedData(again, table) == saved);
    }
  }
  Materials.del();
  return 0;
}
