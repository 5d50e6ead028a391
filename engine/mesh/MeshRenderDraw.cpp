// The draw calls of a MeshRender: buffers, whole draws and draws split by bones.
#include "graphics/Display.h"
#include "graphics/GpuDraw.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/ShaderParam.h"
#include "graphics/VtxInd.h"
#include "mesh/MeshRender.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
void CommitCurrent() {
  if (CurrentShaderTech) CurrentShaderTech->commit();
}

}  // namespace

void MeshRender::set() const {
  GpuStream(&vertexBuffer, vtxSize());
  GpuIndices(&indexBuffer);
  D.vtxDecl(declaration);
}

void MeshRender::drawRaw() const { GpuDrawIndexedRange(PRIM_TRIANGLE_LIST, 0, vtxs(), 0, triCount); }

void MeshRender::draw() const {
  if (!splitCount) return drawRaw();
  // Split i's vertices follow those of the splits before it, its triangles theirs.
  Int vertices = 0, tris = 0;
  for (Int i = 0; i < splitCount; i++) {
    const BoneSplit &s = splits[i];
    UploadMatrixesIndexed(s.bones, s.boneCount);
    CommitCurrent();
    GpuDrawIndexedRange(PRIM_TRIANGLE_LIST, vertices, s.vertexCount, tris * 3, s.triCount);
    vertices += s.vertexCount;
    tris += s.triCount;
  }
  UploadMatrixes();
  CommitCurrent();
}

void MeshRender::drawBoneHighlight(Int bone) const {
  ShaderParam *highlight = FindShaderParam("BoneHighlight");
  if (!splitCount) {
    if (highlight) highlight->set(bone + 1);
    CommitCurrent();
    return drawRaw();
  }
  // Every split draws its triangles over the whole vertex range, its bones named locally.
  Int tris = 0;
  for (Int i = 0; i < splitCount; i++) {
    const BoneSplit &s = splits[i];
    if (highlight) highlight->set(s.findBone(bone + 1));
    UploadMatrixesIndexed(s.bones, s.boneCount);
    CommitCurrent();
    GpuDrawIndexedRange(PRIM_TRIANGLE_LIST, 0, vtxs(), tris * 3, s.triCount);
    tris += s.triCount;
  }
  UploadMatrixes();
  CommitCurrent();
}
}  // namespace XN
