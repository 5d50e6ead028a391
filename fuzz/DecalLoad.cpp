// "Decal" records over arbitrary bytes: a decal that does not load is reset without a material;
// one that loads saves to bytes that load and save again unchanged. Materials named by the bytes
// load as empty elements and are released at the end of each input.
#include <cstdint>
#include <cstdlib>

#include "SavesAgain.h"
#include "file/File.h"
#include "game/Decal.h"
#include "mesh/Material.h"

namespace {
XN::Bool DecalAnyMaterial(XN::Material &, const XN::Str &, XN::Ptr) { return true; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  Materials.setLoadUser(DecalAnyMaterial, nullptr);
  {
    File f(data, Int(size));
    Decal d;
    if (!d.load(f, nullptr)) {
      if (d.stencil || d.material() || d.matrix.x.x != 1 || d.color.w != 1) std::abort();
    } else {
      SavesAgainUnchangedAt(d, nullptr);
    }
  }
  Materials.del();
  Materials.setLoadUser(nullptr, nullptr);
  return 0;
}
