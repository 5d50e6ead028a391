// A voxel layer's buffers drawn on llvmpipe at 128 x 128: the buffers built with merged coplanar
// faces show the same depth at every pixel as the buffers of every block face.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "game/Blocks.h"
#include "gl/GlCalls.h"
#include "graphics/Display.h"
#include "mesh/MeshPart.h"
#include "support/Heightmaps.h"
#include "support/MainShaderTarget.h"
#include "support/TestShaderFile.h"

using namespace XN;

namespace {
// Each fragment's depth along a view looking down at 45 degrees onto the layer's centre (4, 0.5,
// 4), orthographic, as a grey level.
constexpr char BgManifest[] = "source BgDepth.glsl\ntech Depth vs Depth ps Depth\n";
constexpr char BgSource[] =
    "#include \"Params.h\"\n"
    "VARY(0) float depth;\n"
    "#ifdef VS_Depth\n"
    "layout(location = ATTR_POSITION) in vec3 vtxPos;\n"
    "void main() {\n"
    "  vec3 p = vtxPos - vec3(4.0, 0.5, 4.0);\n"
    "  float up = 0.70710677 * (p.y + p.z), along = 0.70710677 * (p.z - p.y);\n"
    "  depth = along / 16.0 + 0.5;\n"
    "  gl_Position = vec4(p.x / 7.0, up / 7.0, depth, 1.0);\n"
    "}\n"
    "#endif\n"
    "#ifdef PS_Depth\n"
    "layout(location = 0) out vec4 outColor;\n"
    "void main() { outColor = vec4(depth, depth, depth, 1.0); }\n"
    "#endif\n";

class BlocksBuildGl : public XNTest::MainShaderTargetTest {
 protected:
  static constexpr Int S = 128;
  BlocksBuildGl() : MainShaderTargetTest(S, S) {}

  // The nearest depth over every triangle of the part's buffers (blending keeps the minimum, so
  // the order of the triangles does not matter), row by row; background 255.
  std::vector<Byte> depths(ShaderTech &tech, const MeshPart &part) {
    Gl->ClearColor(1, 1, 1, 1);
    Gl->Clear(GL_COLOR_BUFFER_BIT);
    Gl->Enable(GL_BLEND);
    Gl->BlendEquation(GL_MIN);
    tech.begin();
    part.render.set();
    part.render.draw();
    Gl->BlendEquation(GL_FUNC_ADD);
    Gl->Disable(GL_BLEND);
    std::vector<Byte> all = readPixels(S, S), out;
    for (size_t i = 0; i < all.size(); i += 4) out.push_back(all[i]);
    return out;
  }
  XNTest::TempFolder folder_;
};
}  // namespace

TEST_F(BlocksBuildGl, MergedBuffersShowTheSameDepth) {
  ASSERT_TRUE(D.create());
  XNTest::BuildTestShader(folder_, "BgDepth", BgManifest, BgSource, shader_);
  if (HasFatalFailure()) return;
  ShaderTech *tech = shader_.findTech(Str8("Depth"));
  ASSERT_NE(tech, nullptr);
  {
    XNTest::AnyMaterials materials;
    MaterialPtr stone{u"stone"};
    Blocks plain, merged;
    for (Blocks *b : {&plain, &merged}) {
      b->create(8, 1);
      for (Int z = 0; z < 8; z++)
        for (Int x = 0; x < 8; x++) b->set(x, 0, z, stone);
    }
    plain.build(1, nullptr, nullptr, VecI2(0, 0), nullptr, Memp<BlocksLight>(), false, -1);
    merged.build(1, nullptr, nullptr, VecI2(0, 0), nullptr, Memp<BlocksLight>(), true, -1);
    ASSERT_LT(merged.mesh.parts[0].render.triCount, plain.mesh.parts[0].render.triCount);
    std::vector<Byte> want = depths(*tech, plain.mesh.parts[0]), got = depths(*tech, merged.mesh.parts[0]);
    ASSERT_EQ(got.size(), want.size());
    Int covered = 0, wrong = 0;
    for (size_t i = 0; i < want.size(); i++) {
      covered += want[i] != 255;
      if (std::abs(Int(got[i]) - Int(want[i])) > 1 && wrong++ < 5)
        ADD_FAILURE() << "pixel " << i % S << "," << i / S << ": " << Int(got[i]) << " against " << Int(want[i]);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(covered, S * S / 4);  // the layer fills a good part of the view
  }
  D.del();
}
