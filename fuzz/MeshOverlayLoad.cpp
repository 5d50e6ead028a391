// "Mesh Overlay" records on the memory device over arbitrary bytes: an overlay that does not load
// is empty; one that loads saves to bytes that load and save again unchanged. Materials named by
// the bytes load as empty elements and are released at the end of each input.
#include <cstdint>
#include <cstdlib>

#include "SavesAgain.h"
#include "file/File.h"
#include "game/MeshOverlay.h"
#include "gl/GlUploads.h"
#include "gl/MemoryGl.h"
#include "graphics/Display.h"
#include "mesh/Material.h"

namespace {
XN::Bool OverlayAnyMaterial(XN::Material &, const XN::Str &, XN::Ptr) { return true; }

struct OverlayDevice {
  XN::MemoryGl gl;
  OverlayDevice() { XN::D.create(); }
};
}  // namespace

// The memory device for the whole run, in a global so the leak checker sees it still reachable.
OverlayDevice *MeshOverlayLoadDevice;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!MeshOverlayLoadDevice) MeshOverlayLoadDevice = new OverlayDevice;
  Materials.setLoadUser(OverlayAnyMaterial, nullptr);
  {
    File f(data, Int(size));
    MeshOverlay o;
    if (!o.load(f, nullptr)) {
      if (o.lods() || o.material()) std::abort();
    } else {
      SavesAgainUnchangedAt(o, nullptr);
    }
  }
  Materials.del();
  Materials.setLoadUser(nullptr, nullptr);
  GlUploadStep(1LL << 40);
  GlDeleteQueued();
  MeshOverlayLoadDevice->gl.clearCalls();
  return 0;
}
