// A hand-built cube mesh on Mesa's llvmpipe: buffers built on a worker thread, drawn on the main
// thread with a main-shader technique chosen through the user hook, covering the pixels its
// projection predicts, with back faces culled by Direct3D's winding.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "gl/GlCalls.h"
#include "gl/GlUploads.h"
#include "graphics/Display.h"
#include "graphics/ShaderChoice.h"
#include "image/LockMode.h"
#include "mesh/Mesh.h"
#include "support/MainShaderTarget.h"

using namespace XN;

namespace {
ShaderTech *BehindFlat(Int mode, const MaterialList &, UInt, Int, Bool) { return mode == 7 ? MainShader.draw3DFlat : nullptr; }

// A box from lo to hi as six quads, each wound clockwise as seen from outside (Direct3D's front
// face); reversed turns every quad inside out. only_front keeps the quad facing -z.
void BoxPart(MeshPart &p, const Vec &lo, const Vec &hi, Bool reversed, Bool only_front) {
  Vec c[8];
  for (Int i = 0; i < 8; i++) c[i] = Vec(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
  const Int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  const Vec normals[6] = {Vec(0, 0, -1), Vec(0, 0, 1), Vec(0, -1, 0), Vec(0, 1, 0), Vec(-1, 0, 0), Vec(1, 0, 0)};
  Int n = only_front ? 1 : 6;
  p.base.create(4 * n, 0, 0, n, VERTEX_POSITION);
  for (Int f = 0; f < n; f++) {
    Int q[4] = {faces[f][0], faces[f][1], faces[f][2], faces[f][3]};
    // Clockwise from outside in a left-handed frame: (b - a) x (d - a) points outward.
    Vec e = Cross(c[q[1]] - c[q[0]], c[q[3]] - c[q[0]]);
    if ((Dot(e, normals[f]) < 0) != reversed) std::swap(q[1], q[3]);
    for (Int k = 0; k < 4; k++) p.base.position[f * 4 + k] = c[q[k]];
    p.base.quadVertices[f] = VecI4(f * 4, f * 4 + 1, f * 4 + 2, f * 4 + 3);
  }
}
}  // namespace

class MeshDrawGl : public XNTest::MainShaderTargetTest {
 protected:
  // Pixels lit (alpha not 0) and whether each lies inside the clip rectangle lo..hi.
  void expectCovers(const Vec2 &lo, const Vec2 &hi, Int &lit) {
    lit = 0;
    for (Int y = 0; y < H; y++)
      for (Int x = 0; x < W; x++) {
        Vec2 centre((x + 0.5f) / W * 2 - 1, 1 - (y + 0.5f) / H * 2);
        Bool inside = centre.x > lo.x && centre.x < hi.x && centre.y > lo.y && centre.y < hi.y;
        Bool on = pixel(x, y)[3] != 0;
        lit += on;
        EXPECT_EQ(on, inside) << x << "," << y;
      }
  }
};

TEST_F(MeshDrawGl, CubeBuiltOnAWorkerCoversItsProjectionWithBackFacesCulled) {
  ASSERT_TRUE(D.create());
  ShaderChoice.shaderHook = BehindFlat;
  {
    Mesh cube;
    BoxPart(cube.New(), Vec(0.5f, 0.5f, 0.25f), Vec(1.5f, 1.5f, 0.75f), false, false);
    BoxPart(cube.New(), Vec(-1.5f, -1.5f, 0.25f), Vec(-0.5f, -0.5f, 0.75f), true, true);
    std::thread worker([&cube] {
      for (MeshPart &p : cube.parts) p.setRender();
    });
    worker.join();
    ASSERT_EQ(cube.parts[0].defaultVariation.technique[7], MainShader.draw3DFlat);

    // The camera at the origin looking along +z; the projection halves x and y.
    const Flt cam[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    MainShader.matrixCam->setStruct(cam);
    const Flt proj[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    MainShader.matrixProj->setStruct(proj);
    Gl->Enable(GL_CULL_FACE);
    Gl->CullFace(GL_BACK);
    cube.lod(0).drawBehind(Color(0, 255, 0, 255), Color(0, 0, 0, 0));
    Gl->Disable(GL_CULL_FACE);
    // The cube's face covers clip 0.25..0.75 in x and y; the inside-out quad at -0.75..-0.25
    // shows its back and is culled.
    Int lit = 0;
    expectCovers(Vec2(0.25f, 0.25f), Vec2(0.75f, 0.75f), lit);
    EXPECT_EQ(lit, 4);
    EXPECT_EQ(pixel(5, 2), std::vector<Byte>({0, 255, 0, 255}));
  }
  ShaderChoice = ShaderChoiceHooks();
  D.del();
}

// Released processor copies: the buffers draw the same pixels from GL, a read lock reads the same
// bytes back from GL, and the copies are gone again after it.
TEST_F(MeshDrawGl, ReleasedBufferDataDrawsAndReadsBackTheSame) {
  ASSERT_TRUE(D.create());
  ShaderChoice.shaderHook = BehindFlat;
  {
    Mesh quad;
    BoxPart(quad.New(), Vec(-0.5f, -0.5f, 0.25f), Vec(1.5f, 1.5f, 0.75f), false, true);
    quad.setRender();
    MeshRender &r = quad.parts[0].render;
    const Flt cam[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    MainShader.matrixCam->setStruct(cam);
    const Flt proj[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    MainShader.matrixProj->setStruct(proj);
    auto draw = [&] {
      Gl->Clear(GL_COLOR_BUFFER_BIT);
      quad.lod(0).drawBehind(Color(0, 255, 0, 255), Color(0, 0, 0, 0));
      std::vector<Byte> all;
      for (Int y = 0; y < H; y++)
        for (Int x = 0; x < W; x++) all.push_back(pixel(x, y)[1]);
      return all;
    };
    Long vtx_bytes = Long(r.vtxSize()) * r.vtxs();
    const Byte *v = r.vertexBuffer.lockRead();
    std::vector<Byte> packed(v, v + vtx_bytes);
    r.vertexBuffer.unlockRead();
    EXPECT_EQ(r.vertexBuffer.dataBytes(), vtx_bytes);

    std::vector<Byte> before = draw();  // uploads the copies
    EXPECT_GT(std::count(before.begin(), before.end(), Byte(255)), 0);
    quad.releaseBufferData();
    EXPECT_EQ(r.vertexBuffer.dataBytes(), 0);
    EXPECT_EQ(r.indexBuffer.dataBytes(), 0);
    EXPECT_EQ(draw(), before);

    v = r.vertexBuffer.lockRead();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::vector<Byte>(v, v + vtx_bytes), packed);
    r.vertexBuffer.unlockRead();
    EXPECT_EQ(r.vertexBuffer.dataBytes(), 0);

    // A copy not yet uploaded goes up at once; a writing lock brings it back until the upload.
    MeshRender fresh;
    ASSERT_TRUE(fresh.create(quad.parts[0].base));
    fresh.vertexBuffer.releaseData();
    EXPECT_EQ(fresh.vertexBuffer.dataBytes(), 0);
    ASSERT_NE(fresh.vertexBuffer.lock(LOCK_READ_WRITE), nullptr);
    fresh.vertexBuffer.unlock();
    EXPECT_GT(fresh.vertexBuffer.dataBytes(), 0);
    GlUploadStep(1LL << 40);
    EXPECT_EQ(fresh.vertexBuffer.dataBytes(), 0);
  }
  ShaderChoice = ShaderChoiceHooks();
  D.del();
}
