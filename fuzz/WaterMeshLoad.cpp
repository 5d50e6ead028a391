// Water meshes on the memory device, over arbitrary bytes and over a valid file with bytes
// changed. The first byte picks: bit 0 the raw input as the file, else the seed (a sloped square
// of two triangles with a material) edited by the input's (offset, value) triples and, with bit
// 1, cut after the last edit. A water mesh that does not load is empty; one that loads answers
// under for points over its box and saves to bytes that load and save again unchanged. Material
// names resolve to dummy elements of the "Water Material" cache.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "SavesAgain.h"
#include "SeedEdits.h"
#include "cache/CacheMode.h"
#include "file/File.h"
#include "gl/GlUploads.h"
#include "gl/MemoryGl.h"
#include "graphics/Display.h"
#include "renderer/WaterMesh.h"

using namespace XN;

namespace {
using Body = std::vector<uint8_t>;

struct Seed {
  MemoryGl gl;
  Body body;
  Seed() {
    D.create();
    WaterMtrls.mode(CACHE_DUMMY_ALWAYS);
    MeshBase shape;
    shape.create(4, 0, 2, 0, VERTEX_POSITION);
    shape.position[0] = Vec(0, 0, 0), shape.position[1] = Vec(10, 4, 0), shape.position[2] = Vec(10, 4, 10), shape.position[3] = Vec(0, 0, 10);
    shape.triVertices[0] = VecI(0, 1, 2), shape.triVertices[1] = VecI(0, 2, 3);
    WaterMesh w;
    if (!w.create(shape, false, 1, WaterMtrlPtr(u"a.wmtrl"))) std::abort();
    File f;
    f.writeMem();
    if (!w.save(f)) std::abort();
    body.assign(f.memData(), f.memData() + f.size());
  }
};
}  // namespace

// The seed and the memory device for the whole run, in a global so the leak checker sees them
// still reachable.
Seed *WaterMeshLoadSeed;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  if (!WaterMeshLoadSeed) WaterMeshLoadSeed = new Seed;
  Body body;
  if (data[0] & 1) {
    body.assign(data + 1, data + size);
  } else {
    body = WaterMeshLoadSeed->body;
    const size_t last = EditSeed(body, data, size);
    if (data[0] & 2) body.resize(last);
  }
  {
    File f(body.data(), Int(body.size()));
    WaterMesh w;
    if (!w.load(f)) {
      if (w.shape.vertexCount || w.render.vtxs() || w.material) std::abort();
    } else {
      Vec mid = (w.box.min + w.box.max) * 0.5f;
      w.under(mid);
      w.under(Vec(w.box.min.x, w.box.max.y, w.box.max.z));
      SavesAgainUnchanged(w);
    }
  }
  GlUploadStep(1LL << 40);
  GlDeleteQueued();
  WaterMeshLoadSeed->gl.clearCalls();
  return 0;
}
