// "CLMS" cloth mesh files on the memory device, over arbitrary bytes and over valid files with
// bytes changed. The first byte picks: bit 0 the raw input as a file, else one of two seed files
// (bit 1: a skinned mesh split into cloth and skin parts with a bone map, else a plain grid, all
// cloth) edited by the input's (offset, value) triples and, with bit 2, cut after the last edit.
// A cloth mesh that does not load is empty; one that loads has a cloth index buffer of exactly
// its cloth triangles with every index below its cloth vertex count, and saves to a file that
// loads and saves again unchanged. Materials and skeletons named by the bytes load as empty
// (dummy) elements, released after each input.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "GridTriangles.h"
#include "SavesAgain.h"
#include "SeedEdits.h"
#include "animation/SkeletonCache.h"
#include "file/File.h"
#include "gl/GlUploads.h"
#include "gl/MemoryGl.h"
#include "graphics/Display.h"
#include "mesh/Material.h"
#include "physics/ClothMesh.h"

using namespace XN;

namespace {
using ClothBytes = std::vector<uint8_t>;

ClothBytes ClothSaved(const ClothMesh &m) {
  File f;
  f.writeMem();
  if (!m.save(f, nullptr)) std::abort();
  return ClothBytes(f.memData(), f.memData() + f.size());
}

// n x n vertices, two triangles per cell; skinned: bones and weights, flag bit 0 on the first
// rows (so the last rows stay skin).
void ClothSeedGrid(MeshBase &m, Int n, Bool skinned) {
  m.create(n * n, 0, 2 * (n - 1) * (n - 1), 0, VERTEX_UV0 | (skinned ? VERTEX_BONES | VERTEX_WEIGHTS | VERTEX_FLAG : 0u));
  for (Int i = 0; i < n * n; i++) {
    m.position[i] = Vec(Flt(i % n), 0, Flt(i / n));
    m.uv0[i] = Vec2(Flt(i % n), Flt(i / n));
    if (skinned) {
      m.bones[i] = VecB4(1, 2, 0, 0);
      m.weights[i] = VecB4(200, 55, 0, 0);
      m.vertexFlag[i] = i / n < 2 ? 1 : 0;
    }
  }
  GridTriangles(m, n);
}

struct ClothSeeds {
  MemoryGl gl;
  ClothBytes files[2];
  ClothSeeds() {
    D.create();
    for (Int i = 0; i < 2; i++) {
      MeshBase grid;
      ClothSeedGrid(grid, 6, i == 1);
      ClothMesh m;
      m.create(grid, MaterialPtr(), nullptr);
      files[i] = ClothSaved(m);
    }
  }
};

Bool ClothEmpty(const ClothMesh &m) {
  return !m.cloth.vertexCount && !m.cloth.triCount && !m.skin.triCount && !m.cloth_indices.indNum && !m.bone_map.count() && !m.material() && !m.skeleton();
}

void ClothCheck(const ClothMesh &m) {
  const IndexBuffer &ib = m.cloth_indices;
  if (ib.indNum != m.cloth.triCount * 3) std::abort();
  const Byte *ind = ib.lockRead();
  if (ib.indNum && !ind) std::abort();
  for (Int i = 0; i < ib.indNum; i++) {
    UInt v = ib.bit16 ? reinterpret_cast<const UShort *>(ind)[i] : reinterpret_cast<const UInt *>(ind)[i];
    if (v >= UInt(m.cloth.vertexCount)) std::abort();
  }
  if (ib.indNum) ib.unlockRead();
}
}  // namespace

// The seeds and the memory device for the whole run, in a global so the leak checker sees them
// still reachable.
ClothSeeds *ClothMeshLoadSeeds;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size || size > 1 << 20) return 0;
  if (!ClothMeshLoadSeeds) ClothMeshLoadSeeds = new ClothSeeds;
  static const Bool dummies = (Materials.mode(CACHE_DUMMY_ALWAYS), Skeletons.mode(CACHE_DUMMY_ALWAYS), true);
  (void)dummies;
  ClothBytes file;
  if (data[0] & 1) {
    file.assign(data + 1, data + size);
  } else {
    file = ClothMeshLoadSeeds->files[data[0] >> 1 & 1];
    const size_t last = EditSeed(file, data, size);
    if (data[0] & 4) file.resize(last);
  }
  {
    File f(file.data(), Int(file.size()));
    ClothMesh m;
    if (!m.load(f, nullptr)) {
      if (!ClothEmpty(m)) std::abort();
    } else {
      ClothCheck(m);
      SavesAgainUnchangedAt(m, nullptr);
    }
  }
  Materials.del();
  Skeletons.del();
  GlUploadStep(1LL << 40);
  GlDeleteQueued();
  ClothMeshLoadSeeds->gl.clearCalls();
  return 0;
}
