// Whole renderer frames on llvmpipe at 128 x 128 with D created on the GL device: the clear
// colour of an empty frame and a quad of known albedo lit by the ambient colour in each
// pipeline, and the colour and normal buffers shown instead of the result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/file/FileTestSupport.h"
#include "engine/image/RendererTargetsScope.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "graphics/VtxInd.h"
#include "shader/MainShader.h"
#include "shader/ShaderCompile.h"
#include "shader/ShaderFile.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"
#include "support/StrText.h"

using namespace XN;

namespace {
// A quad technique lit as the forward and simple pipelines light geometry: vertex colour times
// the ambient colour plus the directional light on a normal facing the camera (-z).
constexpr char RfgManifest[] = "source RfgLit.glsl\ntech Lit vs Lit ps Lit\n";
constexpr char RfgSource[] =
    "#include \"Params.h\"\n"
    "VARY(2) vec4 vcolor;\n"
    "#ifdef VS_Lit\n"
    "layout(location = ATTR_POSITION) in vec3 vtxPos;\n"
    "layout(location = ATTR_COLOR1) in vec4 vtxColor;\n"
    "void main() {\n"
    "  gl_Position = vec4(vec4(vtxPos, 1.0) * MatrixCam, 1.0) * MatrixProj;\n"
    "  vcolor = vtxColor;\n"
    "}\n"
    "#endif\n"
    "#ifdef PS_Lit\n"
    "layout(location = 0) out vec4 outColor;\n"
    "void main() {\n"
    "  float d = max(-Light_dir.dir.z, 0.0);\n"
    "  outColor = vec4(vcolor.rgb * (AmbColor.rgb + Light_dir.color * d), vcolor.a);\n"
    "}\n"
    "#endif\n";

const Color RfgAlbedo(200, 100, 60, 255);
ShaderTech *RfgLit = nullptr;

// Draws the unit quad at z = 0 in the solid mode: colour only for deferred (lit later), lit
// while drawn otherwise.
void RfgQuad() {
  if (Renderer.modeGet() != RM_SOLID) return;
  VtxInd::shader(Renderer.typeUsed() == RT_DEFERRED ? MainShader.draw3DCol : RfgLit);
  VtxInd::quad3DColor(RfgAlbedo, Vec(-0.5f, 0.5f, 0), Vec(0.5f, 0.5f, 0), Vec(0.5f, -0.5f, 0), Vec(-0.5f, -0.5f, 0));
  VtxInd::end();
}
void RfgNothing() {}

class RendererFrameGl : public XNTest::RendererGlDisplay {
 protected:
  static constexpr Int S = 128;
  RendererFrameGl() : RendererGlDisplay(S, S) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    D.renderRes = {S, S};
    // The lit technique from its own shader file.
    std::filesystem::copy(std::string(XN_SHADER_SOURCES) + "/Params.h", folder_ / "Params.h");
    std::ofstream(folder_ / "RfgLit.tech") << RfgManifest;
    std::ofstream(folder_ / "RfgLit.glsl") << RfgSource;
    Str messages;
    std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path);  // where the compiler finds the include
    Bool built = ShaderCompile(XNTest::Name(folder_ / "RfgLit.tech"), XNTest::Name(folder_ / "RfgLit"), SM_GL, {}, &messages);
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(built) << XNTest::Narrow(messages);
    Str main_path = MainShader.path;
    MainShader.path = XNTest::Name(folder_.path + "/");
    ASSERT_TRUE(ShaderFile::load(lit_, u"RfgLit"));
    MainShader.path = main_path;
    RfgLit = lit_.findTech(Str8("Lit"));
    ASSERT_NE(RfgLit, nullptr);
    // A camera 3 units in front of the quad, the view over the whole target.
    view_ = std::make_unique<XNTest::SavedView>(S, S);
    D.windowW = D.windowH = S;
    const Vec2 fov(1.0f, 1.0f);
    D.setView(RectI({0, 0}, {S, S}), 0.1f, 50, &fov, FOV_Y);
    Camera cam;
    cam.setFromAt(Vec(0, 0, -3), Vec(0, 0, 0)).set();
    Renderer.clearColor = Color(10, 20, 30, 0);
    D.ambColor(Vec(0.5f, 0.5f, 0.5f));
  }
  void TearDown() override {
    if (!IsSkipped()) {
      view_.reset();
      RfgLit = nullptr;
      lit_.del();
      Renderer.type(RT_DEFERRED);
      Renderer.showBuffer = 0;
      Renderer.clearColor = Color(0, 0, 0, 0);
      D.ambColor(Vec(0.4f, 0.4f, 0.4f));
    }
    RendererGlDisplay::TearDown();
  }
  Color at(const std::vector<Color> &pixels, Int x, Int y) const { return pixels[size_t(y) * S + x]; }
  static void expectRgb(const Color &c, const Color &want, Int tolerance, const char *where) {
    EXPECT_LE(std::abs(c.r - want.r), tolerance) << where << " r " << Int(c.r);
    EXPECT_LE(std::abs(c.g - want.g), tolerance) << where << " g " << Int(c.g);
    EXPECT_LE(std::abs(c.b - want.b), tolerance) << where << " b " << Int(c.b);
  }

  XNTest::TempFolder folder_;
  Shader lit_;
  std::unique_ptr<XNTest::SavedView> view_;
};

TEST_F(RendererFrameGl, EmptyFrameIsTheClearColourAndTheQuadAlbedoTimesAmbient) {
  const Color clear(10, 20, 30, 0), lit(100, 50, 30, 0);
  for (Int type : {RT_SIMPLE, RT_FORWARD, RT_DEFERRED}) {
    Renderer.type(type);
    Renderer(RfgNothing);
    std::vector<Color> pixels = mainPixels();
    ASSERT_EQ(pixels.size(), size_t(S) * S);
    for (Int i : {0, S / 2 * S + S / 2, S * S - 1}) expectRgb(pixels[i], clear, 0, "empty");
    Renderer(RfgQuad);
    pixels = mainPixels();
    expectRgb(at(pixels, S / 2, S / 2), lit, 2, "centre");
    for (auto [x, y] : {std::pair{0, 0}, {S - 1, 0}, {0, S - 1}, {S - 1, S - 1}}) expectRgb(at(pixels, x, y), clear, 0, "corner");
    EXPECT_EQ(Renderer.typeUsed(), type);
  }
  // The frame's shadow and fog values reach the shader from the view range (50).
  D.shadowFrac(0.5f);
  D.shadowFade(0.5f);
  Renderer.vertexFog(0.2f, 0.6f);
  Renderer(RfgNothing);
  auto floats = [](ShaderParam *p) { return reinterpret_cast<const Flt *>(p->data); };
  EXPECT_FLOAT_EQ(floats(MainShader.shdRange)[0], 25);
  Vec2 shadow = RendererClass::ShadowRangeMulAdd(50, 25, 0.5f), fog = RendererClass::VertexFogMulAdd(50, 0.2f, 0.6f);
  EXPECT_FLOAT_EQ(floats(MainShader.shdRangeMulAdd)[0], shadow.x);
  EXPECT_FLOAT_EQ(floats(MainShader.shdRangeMulAdd)[1], shadow.y);
  EXPECT_FLOAT_EQ(floats(MainShader.vertexFogMulAdd)[0], fog.x);
  EXPECT_FLOAT_EQ(floats(MainShader.vertexFogMulAdd)[1], fog.y);
  D.shadowFrac(1);
  D.shadowFade(1);
  Renderer.vertexFog(0.8f, 0.97f);
}

TEST_F(RendererFrameGl, ShowBufferShowsTheColourAndNormalBuffers) {
  Renderer.type(RT_DEFERRED);
  Renderer.showBuffer = 2;
  Renderer(RfgQuad);
  std::vector<Color> pixels = mainPixels();
  expectRgb(at(pixels, S / 2, S / 2), RfgAlbedo, 0, "colour centre");
  expectRgb(at(pixels, 1, 1), Color(10, 20, 30, 0), 0, "colour corner");
  Renderer.showBuffer = 3;
  Renderer(RfgQuad);
  pixels = mainPixels();
  // The clear value where nothing was drawn (the quad's technique writes no normal).
  expectRgb(at(pixels, 1, 1), Color(128, 128, 0, 0), 1, "normal");
  EXPECT_EQ(XNTest::RendererTargetsScope::PoolUsers(), 0);
}
}  // namespace
