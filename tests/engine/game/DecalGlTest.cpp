// Decals on Mesa's llvmpipe at 128 x 128: a lit plane drawn through the material shader files in
// whole deferred and forward frames, a decal of a red image drawn in the overlay stage. The decal
// changes exactly the pixels whose plane point lies inside its box (pixels whose corners disagree
// skipped), through its box from outside and over the whole target with the camera inside the
// box; drawn in the palette stage (the palette forms) it gives those pixels the palette's colour;
// under its stencil switch only where the stencil marks 128, with stencil mode 2 then 0. Its
// techniques are the main shader's by name.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/Decal.h"
#include "gl/GlRenderStates.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "image/LockMode.h"
#include "math/VecGeometry.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "mesh/MeshPtr.h"
#include "renderer/Light.h"
#include "renderer/RendererParts.h"
#include "shader/MainShader.h"
#include "shader/Shader.h"
#include "shader/ShaderSets.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"
#include "support/UpPlane.h"

using namespace XN;

namespace {
constexpr Int DecalGlSize = 128;
constexpr Flt DecalGlPlaneHalf = 4;

// The render state device recording the stencil modes set while on.
class DecalGlStencilRecorder : public GlRenderStates {
 public:
  void stencil(Bool on) override {
    if (recording && !on) modes.push_back(0);
    GlRenderStates::stencil(on);
  }
  void stencilMode(Byte mode, Byte ref) override {
    if (recording) modes.push_back(mode);
    GlRenderStates::stencilMode(mode, ref);
  }
  Bool recording = false;
  std::vector<Int> modes;
};

// What the frame's callback draws: the plane and its light, then in the decal's stage (the
// overlay or the first palette stage) the stencil mark over the left half (when asked) and the
// decal (when given).
struct DecalGlScene {
  Mesh *plane = nullptr;
  const Decal *decal = nullptr;
  RENDER_MODE stage = RM_OVERLAY;
  Bool markLeftHalf = false;
  DecalGlStencilRecorder *recorder = nullptr;
};
DecalGlScene DecalGlNow;

void DecalGlDraw() {
  const Matrix identity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  const DecalGlScene &s = DecalGlNow;
  if (Renderer.modeGet() == RM_PREPARE) {
    s.plane->draw(identity);
    if (Renderer.eye == 0) {
      Vec dir(0.3f, -1, 0.4f);
      dir.normalize();
      LightDir(dir, Vec(0.7f, 0.7f, 0.7f), 0, 1, 0).add(false);
    }
  }
  if (Renderer.modeGet() != s.stage || !s.decal) return;
  if (s.markLeftHalf) {
    // Stencil 128 (the stage's reference) over the left half, colours untouched.
    D.stencil(1);
    const Byte normal_mask = D.colorWriteMask[1];
    D.colorWrite(0, 0);
    D.colorWrite(0, 1);
    const Rect left(Vec2(-1, -1), Vec2(0, 1));
    ShaderDrawColor(Vec4(0, 0, 0, 0), &left);
    D.colorWrite(0x0F, 0);
    D.colorWrite(normal_mask, 1);
    D.stencil(0);
  }
  if (s.recorder) s.recorder->recording = true;
  s.decal->draw(1);
  if (s.recorder) s.recorder->recording = false;
}

// Where the ray through point (x, y) of the view (pixels, y down) meets the plane y = 0; false
// off the plane.
Bool DecalGlPlanePoint(Flt x, Flt y, Vec &p) {
  const Matrix &cam = CenterCameraMatrix;
  const Vec2 ndc(x / DecalGlSize * 2 - 1, 1 - y / DecalGlSize * 2);
  const Vec d = cam.z + cam.x * (ndc.x * D.viewApplied.tanHalf.x) + cam.y * (ndc.y * D.viewApplied.tanHalf.y);
  if (d.y >= 0) return false;
  p = cam.pos + d * (-cam.pos.y / d.y);
  return std::abs(p.x) < DecalGlPlaneHalf - 0.1f && std::abs(p.z) < DecalGlPlaneHalf - 0.1f;
}

// Whether p lies in the cube -1..1 under m (orthogonal axes).
Bool DecalGlInBox(const Matrix &m, const Vec &p) {
  const Vec d = p - m.pos;
  for (const Vec *a : {&m.x, &m.y, &m.z})
    if (std::abs(Dot(d, *a) / Dot(*a, *a)) > 1) return false;
  return true;
}

// 1 when the plane points of the pixel's four corners all lie in the box, 0 when none does, -1
// otherwise (the box's edge, or off the plane).
Int DecalGlPixelInBox(const Matrix &m, Int x, Int y) {
  Int in = 0;
  for (Int c = 0; c < 4; c++) {
    Vec p;
    if (!DecalGlPlanePoint(Flt(x + (c & 1)), Flt(y + (c >> 1)), p)) return -1;
    in += DecalGlInBox(m, p);
  }
  return in == 4 ? 1 : in == 0 ? 0 : -1;
}

class DecalGl : public XNTest::RendererGlDisplay {
 protected:
  DecalGl() : RendererGlDisplay(DecalGlSize, DecalGlSize) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = XNTest::FrameViewAt(DecalGlSize, DecalGlSize, Vec(0, 7, -7));
    D.ambColor(Vec(0.2f, 0.2f, 0.2f));
    planeMaterial_.color = Vec4(0.8f, 0.6f, 0.4f, 1);
    planeMaterial_.validate();
    const Flt h = DecalGlPlaneHalf;
    // The plane is a mesh of the "Mesh" cache, whose techniques the renderer's pipeline switch
    // chooses again.
    Meshes.setLoadUser([](Mesh &, const Str &, Ptr) { return true; }, nullptr);
    plane_ = Meshes.get(u"decal gl plane");
    ASSERT_TRUE(plane_);
    MeshPart &plane = plane_->New();
    XNTest::UpPlane(plane, h);
    plane.setRender();
    plane.setMaterial(MaterialPtr(&planeMaterial_));
    ASSERT_TRUE(red_.createTry(2, 2, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
    ASSERT_TRUE(red_.lock(LOCK_WRITE));
    for (Int y = 0; y < 2; y++)
      for (Int x = 0; x < 2; x++) red_.setColor(x, y, Color(255, 0, 0, 255));
    red_.unlock();
    decalMaterial_.color_map = ImagePtr(&red_);
    DecalGlNow.plane = plane_.get();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      DecalGlNow = DecalGlScene();
      D.colorPalette(nullptr);
      decal_.del();
      decalMaterial_.color_map = decalMaterial_.normal_map = nullptr;
      plane_.clear();
      Meshes.del();
      Meshes.setLoadUser(nullptr, nullptr);
      red_.del();
      ForwardShaders.del();
      BlendLightShaders.del();
      view_.reset();
      Renderer.type(RT_DEFERRED);
      Renderer.decals = true;
      D.ambColor(Vec(0.4f, 0.4f, 0.4f));
      D.device = &states_;
      RendererDefaultLight();
    }
    RendererGlDisplay::TearDown();
  }
  // A frame in the pipeline, with or without the decal: its pixels.
  std::vector<Color> frame(RENDER_PATH type, Bool with_decal) {
    Renderer.type(type);
    DecalGlNow.decal = with_decal ? &decal_ : nullptr;
    Renderer(DecalGlDraw);
    EXPECT_EQ(Renderer.typeUsed(), type);
    return mainPixels();
  }
  // The decal's pixels against the frame without it: inside its box (and, when left_only, in
  // the left half) red (green, the palette's colour, when drawn in the palette stage), elsewhere
  // unchanged.
  void expectDecalPixels(RENDER_PATH type, Bool left_only, const std::string &what) {
    const std::vector<Color> plain = frame(type, false), with = frame(type, true);
    ASSERT_EQ(with.size(), size_t(DecalGlSize) * DecalGlSize) << what;
    Int inside = 0, outside = 0, wrong = 0;
    for (Int y = 0; y < DecalGlSize; y++)
      for (Int x = 0; x < DecalGlSize; x++) {
        Int in = DecalGlPixelInBox(decal_.matrix, x, y);
        if (in < 0 || (left_only && (x == 63 || x == 64))) continue;
        const Bool changed = in && (!left_only || x < 64);
        const size_t i = size_t(y) * DecalGlSize + x;
        const Color &got = with[i], &was = plain[i];
        // The decal goes into the albedo, which the light then lights (deferred), or over the
        // lit colour (forward); the palette's colour replaces the pixel.
        const Bool ok = !changed                            ? got == was
                        : DecalGlNow.stage == RM_OVERLAY ? got.g <= 2 && got.b <= 2 && got.r > 40 && was.g > 40
                                                          : got.r <= 2 && got.b <= 2 && got.g >= 250 && was.r > 40;
        (changed ? inside : outside)++;
        if (!ok && wrong++ < 5)
          ADD_FAILURE() << what << " pixel " << x << "," << y << " (" << Int(got.r) << "," << Int(got.g) << "," << Int(got.b) << ") was ("
                        << Int(was.r) << "," << Int(was.g) << "," << Int(was.b) << "), inside " << changed;
      }
    EXPECT_EQ(wrong, 0) << what;
    EXPECT_GT(inside, 300) << what;
    EXPECT_GT(outside, 3000) << what;
  }

  // Both boxes (seen from outside, and holding the camera: the full-target form) in both
  // pipelines.
  void expectBothBoxes() {
    const Flt c = std::cos(0.5f), s = std::sin(0.5f);
    struct Case {
      const char *what;
      Matrix matrix;
    };
    const Case cases[] = {
        // Turned about the plane's normal, projecting down into it, seen from outside.
        {"outside", Matrix(Vec(c, 0, s) * 1.5f, Vec(-s, 0, c), Vec(0, -0.5f, 0), Vec(0.5f, 0, -0.5f))},
        // A box reaching up past the camera at (0, 7, -7): drawn over the whole target.
        {"camera inside", Matrix(Vec(2, 0, 0), Vec(0, 0, 8), Vec(0, -8, 0), Vec(0, 0, 0))},
    };
    decal_.material(MaterialPtr(&decalMaterial_));
    for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD})
      for (const Case &k : cases) {
        const std::string what = std::string(type == RT_DEFERRED ? "deferred, " : "forward, ") + k.what;
        decal_.matrix = k.matrix;
        ASSERT_EQ(DecalGlInBox(k.matrix, CameraMatrix.pos), k.what[0] == 'c') << what;
        expectDecalPixels(type, false, what);
      }
  }

  Material planeMaterial_, decalMaterial_;
  MeshPtr plane_;
  Image red_;
  Decal decal_;
  std::unique_ptr<XNTest::SavedView> view_;
};

TEST_F(DecalGl, ChangesExactlyThePixelsInsideItsBox) {
  expectBothBoxes();
  // Switched off in the renderer: nothing changes.
  Renderer.decals = false;
  EXPECT_EQ(frame(RT_DEFERRED, true), frame(RT_DEFERRED, false));
  EXPECT_EQ(frame(RT_FORWARD, true), frame(RT_FORWARD, false));
}

// Drawn in the palette stage ("DecalP" through the box, "DecalFP" over the whole target): the red
// image's intensity looked up in an all-green palette.
TEST_F(DecalGl, PaletteFormsGiveThePaletteColourInsideTheBox) {
  Image green;
  ASSERT_TRUE(green.createTry(4, 1, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
  ASSERT_TRUE(green.lock(LOCK_WRITE));
  for (Int x = 0; x < 4; x++) green.setColor(x, 0, Color(0, 255, 0, 255));
  green.unlock();
  D.colorPalette(ImagePtr(&green));
  DecalGlNow.stage = RM_PALETTE;
  expectBothBoxes();
  D.colorPalette(nullptr);
}

TEST_F(DecalGl, StencilKeepsItToTheMarkedPixelsThenGoesOff) {
  decal_.material(MaterialPtr(&decalMaterial_));
  decal_.matrix = Matrix(Vec(2, 0, 0), Vec(0, 0, 2), Vec(0, -0.5f, 0), Vec(0, 0, 0));
  decal_.stencil = true;
  DecalGlStencilRecorder recorder;
  D.device = &recorder;
  D.resetStates();
  DecalGlNow.markLeftHalf = true;
  DecalGlNow.recorder = &recorder;
  expectDecalPixels(RT_DEFERRED, true, "stencil");
  EXPECT_EQ(recorder.modes, std::vector<Int>({2, 0}));
  EXPECT_EQ(D.stencilMode, 0);
  D.device = &states_;
  D.resetStates();
}

TEST_F(DecalGl, TechniquesByTheMaterialsImages) {
  Shader &main = *MainShader.shader;
  EXPECT_EQ(decal_.technique(0), nullptr);
  decalMaterial_.color_map = nullptr;
  decal_.material(MaterialPtr(&decalMaterial_));
  for (Int i = 0; i < 4; i++) EXPECT_EQ(decal_.technique(i), nullptr) << i;
  decalMaterial_.color_map = ImagePtr(&red_);
  decal_.material(MaterialPtr(&decalMaterial_));
  const char *plain[4] = {"Decal", "DecalP", "DecalF", "DecalFP"};
  for (Int i = 0; i < 4; i++) {
    EXPECT_NE(decal_.technique(i), nullptr) << i;
    EXPECT_EQ(decal_.technique(i), main.findTech(plain[i])) << i;
  }
  decalMaterial_.normal_map = ImagePtr(&red_);
  decal_.material(MaterialPtr(&decalMaterial_));
  const char *bumped[4] = {"DecalN", "DecalP", "DecalFN", "DecalFP"};
  for (Int i = 0; i < 4; i++) EXPECT_EQ(decal_.technique(i), main.findTech(bumped[i])) << i;
  decal_.del();
  for (Int i = 0; i < 4; i++) EXPECT_EQ(decal_.technique(i), nullptr) << i;
}
}  // namespace
