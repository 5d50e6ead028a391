// Whole renderer frames on llvmpipe at 128 x 128 with D created on the GL device: the clear
// colour of an empty frame and a quad of known albedo lit by the ambient colour in each
// pipeline, the colour and normal buffers shown instead of the result, the shared techniques
// taken at create, edge detection on a cube, the outline of a highlighted quad and wireframe.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/file/FileTestSupport.h"
#include "engine/image/RendererTargetsScope.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "renderer/Light.h"
#include "graphics/Renderer.h"
#include "renderer/RendererParts.h"
#include "graphics/ScreenProjection.h"
#include "graphics/ShaderParam.h"
#include "renderer/Sky.h"
#include "graphics/VtxInd.h"
#include "gui/Font.h"
#include "gui/TextStyle.h"
#include "shader/MainShader.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"
#include "support/TestFont.h"
#include "support/TestShaderFile.h"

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

// A quad wider than the view in the solid mode, under a grey directional light travelling away
// from the camera (along +z), added without shadow.
void RfgWideQuadLit() {
  if (Renderer.modeGet() == RM_PREPARE) LightDir(Vec(0, 0, 1), Vec(0.5f, 0.5f, 0.5f)).add(false);
  if (Renderer.modeGet() != RM_SOLID) return;
  VtxInd::shader(Renderer.typeUsed() == RT_DEFERRED ? MainShader.draw3DCol : RfgLit);
  VtxInd::quad3DColor(RfgAlbedo, Vec(-4, 4, 0), Vec(4, 4, 0), Vec(4, -4, 0), Vec(-4, -4, 0));
  VtxInd::end();
}

// A line of white text over the quad's middle drawn in every render mode, as a program's render
// callback draws its overlay texts; with RfgTextQuad also the quad. RfgTextKeptBlend: whether
// the blend mode set before the text was the one after it every time.
const TextStyle *RfgText = nullptr;
Bool RfgTextQuad = true, RfgTextKeptBlend = true;
void RfgQuadWithText() {
  if (RfgTextQuad) RfgQuad();
  const Byte stage = D.alpha(ALPHA_ADD);
  RfgText->draw(-0.2f, 0.05f, "AAAA");
  RfgTextKeptBlend &= D.alpha(stage) == ALPHA_ADD;
}

// A cube of side 1 at the origin in the albedo, drawn with the depth test and no culling.
void RfgCube() {
  if (Renderer.modeGet() != RM_SOLID) return;
  D.cull(false);
  D.depth(true);
  VtxInd::shader(Renderer.typeUsed() == RT_DEFERRED ? MainShader.draw3DCol : RfgLit);
  auto corner = [](Int i) { return Vec(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f); };
  const Int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (auto &f : faces) VtxInd::quad3DColor(RfgAlbedo, corner(f[0]), corner(f[1]), corner(f[2]), corner(f[3]));
  VtxInd::end();
}

// A green wall behind the origin and the quad of RfgQuad in front of it, outlined in red.
const Color RfgRim(255, 0, 0, 255);
void RfgOutlined() {
  auto quad = [](Flt half, Flt z, const Color &c) { VtxInd::quad3DColor(c, Vec(-half, half, z), Vec(half, half, z), Vec(half, -half, z), Vec(-half, -half, z)); };
  D.cull(false);
  if (Renderer.modeGet() == RM_SOLID) {
    D.depth(true);
    VtxInd::shader(Renderer.typeUsed() == RT_DEFERRED ? MainShader.draw3DCol : RfgLit);
    quad(0.5f, 0, RfgAlbedo);
    quad(4, 2, Color(60, 200, 100, 255));
    VtxInd::end();
  } else if (Renderer.modeGet() == RM_OUTLINE) {
    Renderer.setOutline(RfgRim);
    MainShader.color[0]->set(RfgRim);
    D.depth(true);
    VtxInd::shader(MainShader.draw3DFlat);
    quad(0.5f, 0, RfgRim);
    VtxInd::end();
  }
}

class RendererFrameGl : public XNTest::RendererGlDisplay {
 protected:
  static constexpr Int S = 128;
  RendererFrameGl() : RendererGlDisplay(S, S) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The lit technique from its own shader file.
    XNTest::BuildTestShader(folder_, "RfgLit", RfgManifest, RfgSource, lit_);
    if (HasFatalFailure()) return;
    RfgLit = lit_.findTech(Str8("Lit"));
    ASSERT_NE(RfgLit, nullptr);
    // A camera 3 units in front of the quad, the view over the whole target.
    view_ = XNTest::FrameView(S, S);
    const Vec2 fov(1.0f, 1.0f);
    D.setView(RectI({0, 0}, {S, S}), 0.1f, 50, &fov, FOV_Y);
    Camera cam;
    cam.setFromAt(Vec(0, 0, -3), Vec(0, 0, 0)).set();
    Renderer.clearColor = Color(10, 20, 30, 0);
    D.ambColor(Vec(0.5f, 0.5f, 0.5f));
    Sky.hide();  // the clear colour shows where nothing is drawn
  }
  void TearDown() override {
    if (!IsSkipped()) {
      view_.reset();
      Sky.clear();
      RfgLit = nullptr;
      lit_.del();
      Renderer.type(RT_DEFERRED);
      Renderer.showBuffer = SHOW_NONE;
      Renderer.clearColor = Color(0, 0, 0, 0);
      D.ambColor(Vec(0.4f, 0.4f, 0.4f));
      RendererDefaultLight();  // a lit frame's light stays in the shader values otherwise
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
  for (RENDER_PATH type : {RT_SIMPLE, RT_FORWARD, RT_DEFERRED}) {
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

TEST_F(RendererFrameGl, DirectionalLightWithoutShadowLightsTheWholeView) {
  // One light over a quad across the view, facing the camera: every pixel the albedo times the
  // ambient light plus the light's N.L of 1, in each pipeline. Deferred, the quad drawn with
  // "Draw3DCol" leaves a normal facing the camera (once the normal buffer held what the
  // rasteriser left in unwritten outputs, different in each triangle).
  for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD, RT_SIMPLE}) {
    Renderer.type(type);
    Renderer(RfgWideQuadLit);
    std::vector<Color> pixels = mainPixels();
    ASSERT_EQ(pixels.size(), size_t(S) * S);
    Int differ = 0;
    for (Int y = 0; y < S; y++)
      for (Int x = 0; x < S; x++) {
        const Color &c = at(pixels, x, y);
        Bool off = std::abs(c.r - RfgAlbedo.r) > 2 || std::abs(c.g - RfgAlbedo.g) > 2 || std::abs(c.b - RfgAlbedo.b) > 2;
        if (off && differ++ < 5) ADD_FAILURE() << type << " pixel " << x << "," << y << ": " << Int(c.r) << "," << Int(c.g) << "," << Int(c.b);
      }
    EXPECT_EQ(differ, 0) << type;
  }
  // A forward frame without a light after the lit ones: the quad's technique is shown no light,
  // only the ambient (not the last frame's light left in the shader values).
  Renderer.type(RT_FORWARD);
  Renderer(RfgQuad);
  expectRgb(at(mainPixels(), S / 2, S / 2), Color(100, 50, 30, 0), 2, "unlit centre");
}

TEST_F(RendererFrameGl, WireframeLeavesTheClearColourBetweenTheEdges) {
  // Renderer.wire (the tutorial's key 2) draws the solid geometry as its triangles' edges: the
  // clear colour shows inside the quad (the probe lies off its edges and diagonals), and far
  // fewer pixels differ from it than in the solid frame, in each pipeline and in the forward
  // pipeline's lit pass; the frame ends with wire off.
  const Color clear(10, 20, 30, 0);
  struct Case {
    const char *name;
    RENDER_PATH type;
    void (*render)();
  } cases[] = {
      {"simple", RT_SIMPLE, RfgQuad},
      {"forward", RT_FORWARD, RfgQuad},
      {"forward, lit", RT_FORWARD, RfgWideQuadLit},
      {"deferred", RT_DEFERRED, RfgQuad},
  };
  auto not_clear = [&](const std::vector<Color> &pixels) {
    Int n = 0;
    for (const Color &c : pixels) n += c.r != clear.r || c.g != clear.g || c.b != clear.b;
    return n;
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Renderer.type(c.type);
    Renderer(c.render);
    const std::vector<Color> solid = mainPixels();
    ASSERT_EQ(solid.size(), size_t(S) * S);
    Renderer.wire = true;
    Renderer(c.render);
    Renderer.wire = false;
    const std::vector<Color> wire = mainPixels();
    EXPECT_FALSE(D.wireOn);
    const Int probe_x = S / 2, probe_y = S / 2 - 12;
    EXPECT_NE(at(solid, probe_x, probe_y).r, clear.r);
    expectRgb(at(wire, probe_x, probe_y), clear, 0, "between the edges");
    const Int edges = not_clear(wire);
    EXPECT_GT(edges, 0);
    EXPECT_LT(edges, not_clear(solid) / 4);
  }
}

TEST_F(RendererFrameGl, SharedTechniquesComeFromTheMaterialFiles) {
  // Early-Z of positions ("Early Z": skin), shadows of positions and of skinned positions
  // ("Position": skin, test, blended test, group, high).
  ASSERT_NE(Renderer.earlyZTech, nullptr);
  ASSERT_NE(Renderer.shadowTech, nullptr);
  ASSERT_NE(Renderer.defaultShadowTech, nullptr);
  EXPECT_EQ(std::string(Renderer.earlyZTech->name), "T0");
  EXPECT_EQ(std::string(Renderer.shadowTech->name), "T00000");
  EXPECT_EQ(std::string(Renderer.defaultShadowTech->name), "T10000");
  // The depth pass draws with the early-Z technique; the frame's picture is the same.
  Renderer.type(RT_FORWARD);
  Renderer(RfgQuad);
  expectRgb(at(mainPixels(), S / 2, S / 2), Color(100, 50, 30, 0), 2, "centre");
}

TEST_F(RendererFrameGl, EdgeDetectionDarkensEdgesAndNoFaceInside) {
  Camera cam;
  cam.setFromAt(Vec(1.6f, 1.3f, -2.2f), Vec(0, 0, 0)).set();
  Renderer.type(RT_SIMPLE);
  D.edgeDetect(0);
  Renderer(RfgCube);
  std::vector<Color> plain = mainPixels();
  // The centres of the three faces the camera sees, in pixels.
  std::vector<VecI2> centres;
  for (const Vec &c : {Vec(0.5f, 0, 0), Vec(0, 0.5f, 0), Vec(0, 0, -0.5f)}) {
    Vec2 screen;
    ASSERT_TRUE(WorldToScreen(c, screen));
    RectI p = Renderer.screenToPixel(Rect(screen, screen));
    centres.push_back(p.min);
    expectRgb(at(plain, p.min.x, p.min.y), Color(100, 50, 30, 0), 2, "face");
  }
  for (Int mode : {1, 2}) {
    D.edgeDetect(mode);
    Renderer(RfgCube);
    std::vector<Color> edged = mainPixels();
    Int dark = 0;
    for (Int i = 0; i < S * S; i++) {
      Bool cube = plain[size_t(i)].r > 50;
      if (!cube) { EXPECT_EQ(edged[size_t(i)].r, plain[size_t(i)].r) << "background " << i % S << " " << i / S; }
      if (cube && edged[size_t(i)].r < plain[size_t(i)].r / 2) dark++;
    }
    // The silhouette and the three creases: well over a hundred pixels.
    EXPECT_GT(dark, 150) << mode;
    // Inside the faces nothing changes.
    for (const VecI2 &c : centres)
      for (Int dy = -3; dy <= 3; dy++)
        for (Int dx = -3; dx <= 3; dx++) expectRgb(at(edged, c.x + dx, c.y + dy), at(plain, c.x + dx, c.y + dy), 1, "inside");
  }
  D.edgeDetect(0);
  EXPECT_EQ(XNTest::RendererTargetsScope::PoolUsers(), 0);
}

TEST_F(RendererFrameGl, OutlineRimsTheHighlightedQuad) {
  Renderer.type(RT_SIMPLE);
  for (Int mode : {1, 2}) {
    D.outlineMode(mode);
    Renderer(RfgOutlined);
    std::vector<Color> pixels = mainPixels();
    // Along the middle row: the quad, then a rim of one pixel or two in red, then the wall.
    Int quad_end = S / 2;
    while (quad_end < S && std::abs(pixels[size_t(S / 2 * S + quad_end)].r - 100) <= 2) quad_end++;
    ASSERT_LT(quad_end, S - 4);
    Int rim = 0;
    for (Int x = quad_end; x < quad_end + 4; x++) rim += pixels[size_t(S / 2 * S + x)].r > 200;
    EXPECT_GE(rim, 1) << mode;
    EXPECT_LE(rim, 2) << mode;
    expectRgb(at(pixels, S / 2, S / 2), Color(100, 50, 30, 0), 2, "quad");
    expectRgb(at(pixels, S - 10, S / 2), Color(30, 100, 50, 0), 2, "wall");
  }
  D.outlineMode(1);
  EXPECT_EQ(XNTest::RendererTargetsScope::PoolUsers(), 0);
}

// Text drawn by the render callback blends over the scene in every mode of every pipeline: the
// empty half of each glyph cell leaves the lit quad as it is (no dark box behind the line), the
// inked half is brighter. Glyph cells half inked, no shadow, no shade. The stage's blend mode
// comes back after the line. In the deferred geometry pass it writes the colour buffer alone:
// the normal buffer under it keeps its clear value.
TEST_F(RendererFrameGl, TextInsideTheFrameBlendsOverTheScene) {
  Font font;
  XNTest::MakeTestFont(font, {{'A', 8, 0, 0}});
  TextStyle style = XNTest::UnitTextStyle(font);
  style.size = Vec2(0.1f, 0.1f);
  style.shadow = 0;
  style.shade = 0;
  style.color = Color(255, 255, 255, 255);
  RfgText = &style;
  // The line's cells: x -0.2..0.2 and y 0.05 down to -0.05 in screen units (64 pixels a unit).
  auto cells = [](auto &&visit) {
    for (Int y = S / 2 - 4; y < S / 2 + 4; y++)
      for (Int x = S / 2 - 14; x < S / 2 + 14; x++) visit(x, y);
  };
  for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD, RT_SIMPLE}) {
    Renderer.type(type);
    Renderer(RfgQuadWithText);
    const std::vector<Color> pixels = mainPixels();
    ASSERT_EQ(pixels.size(), size_t(S) * S);
    Int darker = 0, inked = 0;
    cells([&](Int x, Int y) {
      const Color &c = at(pixels, x, y);
      darker += c.r < 90 || c.g < 40 || c.b < 20;  // the lit quad is (100, 50, 30)
      inked += c.r > 150 && c.g > 150 && c.b > 150;
    });
    EXPECT_EQ(darker, 0) << "type " << type;
    EXPECT_GT(inked, 20) << "type " << type;
  }
  EXPECT_TRUE(RfgTextKeptBlend);
  Renderer.type(RT_DEFERRED);
  Renderer.showBuffer = SHOW_NORMAL;
  RfgTextQuad = false;
  Renderer(RfgQuadWithText);
  const std::vector<Color> normals = mainPixels();
  RfgTextQuad = true;
  RfgText = nullptr;
  Int written = 0;
  cells([&](Int x, Int y) {
    const Color &c = at(normals, x, y);
    written += std::abs(c.r - 128) > 1 || std::abs(c.g - 128) > 1 || c.b > 1;
  });
  EXPECT_EQ(written, 0);
}

TEST_F(RendererFrameGl, ShowBufferShowsTheColourAndNormalBuffers) {
  Renderer.type(RT_DEFERRED);
  Renderer.showBuffer = SHOW_COLOR;
  Renderer(RfgQuad);
  std::vector<Color> pixels = mainPixels();
  expectRgb(at(pixels, S / 2, S / 2), RfgAlbedo, 0, "colour centre");
  expectRgb(at(pixels, 1, 1), Color(10, 20, 30, 0), 0, "colour corner");
  Renderer.showBuffer = SHOW_NORMAL;
  Renderer(RfgQuad);
  pixels = mainPixels();
  // The clear value where nothing was drawn (the quad's technique writes no normal).
  expectRgb(at(pixels, 1, 1), Color(128, 128, 0, 0), 1, "normal");
  EXPECT_EQ(XNTest::RendererTargetsScope::PoolUsers(), 0);
}
}  // namespace
