// MeshRender bodies on the memory device, over arbitrary bytes and over valid bodies with bytes
// changed. The first byte picks: bit 0 the raw input as a body, else one of two seed bodies
// (bit 1: compressed, or skinned with a bone split) edited by the input's
// (offset, value) triples and, with bit 2, cut after the last edit. A render that does not load
// is empty; one that loads has every index below its vertex count, split counts that add up to
// its buffers', and saves to a body that loads and saves again unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "GridTriangles.h"
#include "SavesAgain.h"
#include "SeedEdits.h"
#include "file/File.h"
#include "gl/GlUploads.h"
#include "gl/MemoryGl.h"
#include "graphics/Display.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"
#include "memory/Memory.h"

using namespace XN;

namespace {
using Body = std::vector<uint8_t>;

Body Saved(const MeshRender &r) {
  File f;
  f.writeMem();
  if (!r.save(f)) std::abort();
  return Body(f.memData(), f.memData() + f.size());
}

// An n x n grid with every component a render holds, bone values below 4.
void SeedGrid(MeshBase &m, Int n) {
  m.create(n * n, 0, 2 * (n - 1) * (n - 1), 0, VERTEX_NORMAL | VERTEX_TANGENT | VERTEX_UV0 | VERTEX_COLOR | VERTEX_BONES | VERTEX_WEIGHTS);
  for (Int i = 0; i < n * n; i++) {
    m.position[i] = Vec(Flt(i % n), Flt(i % 3) * 0.1f, Flt(i / n));
    m.normal[i] = Vec(0, 1, 0);
    m.tangent[i] = Vec(1, 0, 0);
    m.uv0[i] = Vec2(Flt(i % n), Flt(i / n));
    m.color[i] = Color(Byte(i), 200, 100, 255);
    m.bones[i] = VecB4(Byte(i & 3), Byte((i + 1) & 3), 0, 0);
    m.weights[i] = VecB4(200, 55, 0, 0);
  }
  GridTriangles(m, n);
}

struct Seeds {
  MemoryGl gl;
  Body bodies[2];
  Seeds() {
    D.create();
    MeshBase small;
    SeedGrid(small, 4);
    MeshRender r;
    if (!r.create(small, VERTEX_NORMAL | VERTEX_TANGENT | VERTEX_UV0 | VERTEX_COLOR, false, true)) std::abort();
    bodies[0] = Saved(r);
    if (!r.create(small, 0xFFFFFFFF, false, false)) std::abort();
    r.splits = Alloc<BoneSplit>(1);
    std::memset(r.splits, 0, sizeof(BoneSplit));
    for (Int b = 0; b < 4; b++) r.splits[0].bones[b] = Byte(b);
    r.splits[0].vertexCount = r.vtxs();
    r.splits[0].triCount = r.triCount;
    r.splits[0].boneCount = 4;
    r.splitCount = 1;
    r.storage |= STORAGE_LOCAL_BONES;
    bodies[1] = Saved(r);
    r.del();
  }
};

Bool Empty(const MeshRender &r) { return !r.vtxs() && !r.indexBuffer.indNum && !r.triCount && !r.splitCount && !r.format && !r.declaration; }

void Check(const MeshRender &r) {
  Int inds = r.indexBuffer.indNum;
  if (inds != r.triCount * 3) std::abort();
  const Byte *ind = r.indexBuffer.lockRead();
  if (inds && !ind) std::abort();
  for (Int i = 0; i < inds; i++) {
    UInt v = r.is16() ? reinterpret_cast<const UShort *>(ind)[i] : reinterpret_cast<const UInt *>(ind)[i];
    if (v >= UInt(r.vtxs())) std::abort();
  }
  if (inds) r.indexBuffer.unlockRead();
  if (r.splitCount) {
    Long vtxs = 0, tris = 0;
    for (Int s = 0; s < r.splitCount; s++) {
      vtxs += r.splits[s].vertexCount;
      tris += r.splits[s].triCount;
      if (UInt(r.splits[s].boneCount) > UInt(MeshRenderMaxBones)) std::abort();
    }
    if (vtxs != r.vtxs() || tris != r.triCount) std::abort();
  }
}
}  // namespace

// The seeds and the memory device for the whole run, in a global so the leak checker sees them
// still reachable.
Seeds *MeshRenderLoadSeeds;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  if (!MeshRenderLoadSeeds) MeshRenderLoadSeeds = new Seeds;
  Body body;
  if (data[0] & 1) {
    body.assign(data + 1, data + size);
  } else {
    body = MeshRenderLoadSeeds->bodies[data[0] >> 1 & 1];
    const size_t last = EditSeed(body, data, size);
    if (data[0] & 4) body.resize(last);
  }
  {
    File f(body.data(), Int(body.size()));
    MeshRender r;
    if (!r.load(f)) {
      if (!Empty(r)) std::abort();
    } else {
      Check(r);
      SavesAgainUnchanged(r);
    }
  }
  GlUploadStep(1LL << 40);
  GlDeleteQueued();
  MeshRenderLoadSeeds->gl.clearCalls();
  return 0;
}
