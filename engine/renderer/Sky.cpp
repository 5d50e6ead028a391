// The sky's values, setters, parameters and drawing.
#include "renderer/Sky.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/Variant.h"
#include "geometry/Ball.h"
#include "graphics/Camera.h"
#include "renderer/Clouds.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "renderer/Sun.h"
#include "mesh/MeshBase.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
// Keeps the sky's settings, mirrors them into the main shader's parameters and draws the sky as a
// ball seen from inside. Setters store a value and push it only on a change, while writeParams
// pushes the whole set from the constructor and again from create. Per view, setFracParam gives
// scene passes their fade towards the sky, and draw picks flat or fading, chooses a technique, and
// renders the ball once per eye. A fading draw overwrites the parameter setFracParam wrote.
SkyClass Sky;

namespace {
// For a floating type, min() is the smallest positive normal value, not the most negative one, so
// clamping to it keeps exponents above zero.
constexpr Flt SkyFloatMin = std::numeric_limits<Flt>::min();

// Values compare by their bits: a setter writes only on a change.
template <typename T> Bool SkySame(const T &a, const T &b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// "SkyDnsMulAdd" of a density exponent: (-x, x) with x = 1 / (1 - e), 0 for e = 1.
Vec2 SkyDensityMulAdd(Flt e) {
  // The test avoids dividing by zero at e = 1. For e = 0.5, x is 2 and the result is (-2, 2).
  Flt x = e < 1 ? 1 / (1 - e) : 0;
  return Vec2(-x, x);
}

// A null parameter is skipped. The setter has still stored its value, so writeParams can deliver
// it later.
template <typename T> void SkyWrite(ShaderParam *p, const T &v) {
  if (p) p->set(v);
}
}  // namespace

SkySettings SkyDefaults() {
  if (EditorBuild())
    return {.visible = true,
            .altTechnique = true,
            .frac = 0.8f,
            .densityExp = 1,
            .horizonExp = 3.5f,
            .boxBlend = 0.5f,
            .horizonColor = Vec4(0.32f, 0.46f, 0.58f, 1.0f),
            .skyColor = Vec4(0.16f, 0.36f, 0.54f, 0.9f)};
  return {.visible = true,
          .altTechnique = true,
          .frac = 0.8f,
          .densityExp = 1,
          .horizonExp = 4,
          .boxBlend = 0.5f,
          .horizonColor = Vec4(0.4f, 0.48f, 0.64f, 1.0f),
          .skyColor = Vec4(0.27f, 0.34f, 0.49f, 0.9f)};
}

// These assignments replace the member initialisers and bypass the setters' clamps, so the values
// in SkyDefaults must already lie in range.
SkyClass::SkyClass() {
  SkySettings s = SkyDefaults();
  visible_ = s.visible, altTechnique_ = s.altTechnique;
  frac_ = s.frac, densityExp_ = s.densityExp, horizonExp_ = s.horizonExp, boxBlend_ = s.boxBlend;
  horizonColor_ = s.horizonColor, skyColor_ = s.skyColor;
  starOrientation_.identity();
  writeParams();
}

// Both parameters derive from one exponent and must change together.
void SkyClass::writeDensity() const {
  SkyWrite(MainShader.skyDnsExp, densityExp_);
  SkyWrite(MainShader.skyDnsMulAdd, SkyDensityMulAdd(densityExp_));
}

void SkyClass::writeParams() const {
  writeDensity();
  SkyWrite(MainShader.skyHorExp, horizonExp_);
  SkyWrite(MainShader.skyHorCol, horizonColor_);
  SkyWrite(MainShader.skySkyCol, skyColor_);
  SkyWrite(MainShader.skyStarOrn, starOrientation_);
  SkyWrite(MainShader.skyBoxBlend, boxBlend_);
}

// Stars, colours, exponents and the fade fraction keep their values.
SkyClass &SkyClass::clear() {
  visible_ = true;
  skybox_[0].clear();
  skybox_[1].clear();
  return *this;
}

SkyClass &SkyClass::hide() {
  visible_ = false;
  return *this;
}

// A null image hides the sky; clear is the call that returns to the gradient.
SkyClass &SkyClass::skybox(const ImagePtr &image) {
  visible_ = image != nullptr;
  skybox_[0] = image;  // counts change only for another image
  skybox_[1].clear();
  return *this;
}

SkyClass &SkyClass::skybox(const ImagePtr &a, const ImagePtr &b) {
  // A single image lands in slot 0 whichever argument held it, and two nulls hide the sky.
  if (!a || !b) return skybox(a ? a : b);
  visible_ = true;
  skybox_[0] = a;
  skybox_[1] = b;
  return *this;
}

// No parameter is written here, because the shader value also depends on the view's far depth and
// is computed per view.
SkyClass &SkyClass::frac(Flt f) {
  frac_ = std::clamp(f, FracMin, 1.0f);
  return *this;
}

SkyClass &SkyClass::densityExp(Flt e) {
  // Clamping before the comparison means repeating an out-of-range value causes no second write.
  e = std::clamp(e, SkyFloatMin, 1.0f);
  if (!SkySame(e, densityExp_)) densityExp_ = e, writeDensity();
  return *this;
}

SkyClass &SkyClass::horizonExp(Flt e) {
  e = std::max(e, SkyFloatMin);
  if (!SkySame(e, horizonExp_)) horizonExp_ = e, SkyWrite(MainShader.skyHorExp, e);
  return *this;
}

SkyClass &SkyClass::boxBlend(Flt b) {
  b = std::clamp(b, 0.0f, 1.0f);
  if (!SkySame(b, boxBlend_)) boxBlend_ = b, SkyWrite(MainShader.skyBoxBlend, b);
  return *this;
}

SkyClass &SkyClass::horizonColor(const Vec4 &c) {
  if (!SkySame(c, horizonColor_)) horizonColor_ = c, SkyWrite(MainShader.skyHorCol, c);
  return *this;
}

SkyClass &SkyClass::skyColor(const Vec4 &c) {
  if (!SkySame(c, skyColor_)) skyColor_ = c, SkyWrite(MainShader.skySkyCol, c);
  return *this;
}

SkyClass &SkyClass::stars(const ImagePtr &image) {
  stars_ = image;
  return *this;
}

SkyClass &SkyClass::starOrientation(const Matrix3 &m) {
  if (!SkySame(m, starOrientation_)) starOrientation_ = m, SkyWrite(MainShader.skyStarOrn, m);
  return *this;
}

SkyClass &SkyClass::altTechnique(Bool on) {
  altTechnique_ = on;
  return *this;
}

Bool SkyClass::covers() const { return visible_ && !D.viewApplied.orthographic(); }

void SkyClass::setFracParam() const {
  if (!MainShader.skyFracMulAdd) return;
  Flt range = D.viewApplied.range;
  Vec2 mul_add(0, 1);
  if (covers()) {
    // Against the far depth the linear depth really has: the flat sky's band (2e-4 of the range)
    // is finer than the projection's rounding puts the background off the range.
    Flt a = Renderer.linearDepth ? std::min(frac_, FracFlat) : FracFlat, far = D.viewApplied.farDepth();
    // With a = 0.8 and far = 100 this is (-0.05, 5): depth 80 gives weight 1 and depth 100 gives
    // 0.
    mul_add = Vec2(1 / ((a - 1) * far), a / (1 - a) + 1);
  } else if (!Renderer.linearDepth && Renderer.typeRequested == RT_SIMPLE && !Renderer.defaultShaderFlag()) {
    // The 0.01 margin keeps the divisor below from being zero when the fog's end is not past its
    // start. A start of 50 and an end of 100 give (-0.02, 2), which is 1 at 50 and 0 at 100.
    Flt start = range * Renderer.vertexFogStart, m = start + 0.01f, f = std::max(m, range * Renderer.vertexFogEnd);
    mul_add = Vec2(1 / (start - f), -f / (start - f));
  }
  MainShader.skyFracMulAdd->set(mul_add);
}

Bool SkyClass::fades() const { return covers() && Renderer.linearDepth && frac_ < FracFlat; }

void SkyClass::draw() {
  if (!covers() || !Renderer.color || !mesh_.triCount) return;
  const RenderViewport &view = D.viewApplied;
  Flt range = view.range, radius = range;
  Bool flat = !fades(), depth_test = true;
  if (!flat) {
    // The complement of the scene's weight: frac 0.8 and far 100 give (0.05, -4), 0 at depth 80
    // and 1 at depth 100. Fading requires frac below FracFlat, so neither divisor is zero.
    if (MainShader.skyFracMulAdd) MainShader.skyFracMulAdd->set(Vec2(1 / ((1 - frac_) * view.farDepth()), frac_ / (frac_ - 1)));
    Flt l = frac_ * range;
    if (range / view.from > 200000) l *= 0.5f;
    // A ball this close to the near plane could be cut by it, so it stays at full range without a
    // depth test. With range 100 and near 0.1, frac 0.8 gives radius 80, but frac 0.01 gives l = 1
    // and takes this branch.
    if (view.from + 1 >= 0.9f * l)
      depth_test = false;
    else
      radius = l;
  }
  Bool star = stars_ && (horizonColor_.w < 0.992f || skyColor_.w < 0.992f);
  Bool density = std::fabs(densityExp_ - 1) > 2e-4f;
  // The sun's highlight; the layered clouds merged into a flat sky.
  Bool clouds = flat && Clouds.layered.inSky();
  if (Sun.shows()) {
    SkyWrite(MainShader.skySunHighlight, Vec2(Sun.highlightFront, Sun.highlightBack));
    SkyWrite(MainShader.skySunPos, Sun.pos);
  } else {
    SkyWrite(MainShader.skySunHighlight, Vec2(0, 0));
  }
  Int boxes = (skybox_[0] ? 1 : 0) + (skybox_[1] ? 1 : 0), alt = altTechnique_ ? 0 : 1;
  // Fading over a multi-sampled scene, the edge pixels the depth finish marked (stencil 64) are
  // drawn per sample first (the deferred form on that path), then the rest per pixel. A flat sky
  // needs no such pass: the depth test keeps it to the background samples.
  Int sample_form = !flat && Renderer.depth->samples() > 1 ? (Renderer.phase == RT_DEFERRED ? 1 : 2) : 0;
  ShaderTech *tech, *edge_tech = nullptr;
  if (boxes) {
    tech = flat ? MainShader.skyTF[boxes - 1][clouds] : MainShader.skyT[boxes - 1][0];
    if (sample_form) edge_tech = MainShader.skyT[boxes - 1][sample_form];
  } else {
    tech = flat ? MainShader.skyAF[alt][star][clouds] : MainShader.skyA[alt][star][density][0];
    if (sample_form) edge_tech = MainShader.skyA[alt][star][density][sample_form];
  }
  // Leaving here precedes the target and device state changes, so nothing needs restoring.
  if (!tech) return;
  if (clouds) Clouds.layered.setShader();
  // Two skyboxes use both image slots; otherwise the second slot is free for the stars.
  if (MainShader.rfl) MainShader.rfl->image = boxes ? (skybox_[0] ? skybox_[0] : skybox_[1]).get() : nullptr;
  if (MainShader.cub) MainShader.cub->image = boxes == 2 ? skybox_[1].get() : star ? stars_.get() : nullptr;

  if (MainShader.pos) MainShader.pos->image = Renderer.linearDepth.data();  // the light stage may have taken it
  Renderer.set(Renderer.color.data(), nullptr, nullptr, nullptr, Renderer.depth.data(), true);
  D.alpha(flat ? ALPHA_NONE : ALPHA_BLEND_DEC);
  D.depth(depth_test);
  Bool depth_write = D.depthWrite(false), cull = D.cullOn;
  D.cull(true);
  // The frame's linear-clamp samplers stay: the linear depth has no mip levels.
  // The ball is centred on each eye's camera.
  auto ball = [this, radius](ShaderTech &t) {
    for (Int eye = D.eyeCount() - 1; eye >= 0; eye--) {
      // Eye setup comes first because the matrix below reads that eye's camera position.
      Renderer.eyeSetup(eye);
      SetDrawMatrix(Matrix().setScalePos(radius, CameraMatrix.pos));
      t.begin();
      mesh_.set();
      mesh_.drawRaw();
    }
    Renderer.eyeEnd();
  };
  if (edge_tech) {
    Byte stencil = D.stencilMode, ref = D.stencilRefValue;
    D.stencil(4);
    D.stencilRef(64);
    ball(*edge_tech);
    D.stencilRef(0);
    ball(*tech);
    D.stencil(stencil);
    D.stencilRef(ref);
  } else {
    ball(*tech);
  }
  RestoreSamplerStates();
  if (clouds) Clouds.layered.unbind();
  D.depthWrite(depth_write);
  // Depth testing is left on regardless of its earlier state, unlike depth writing and culling,
  // which are restored.
  D.depth(true);
  D.cull(cull);
  if (MainShader.rfl) MainShader.rfl->image = nullptr;
  if (MainShader.cub) MainShader.cub->image = nullptr;
}

void SkyClass::create() {
  MeshBase ball;
  // Radius 1 lets draw's scale serve directly as the ball's radius, and reversing makes the inner
  // faces survive culling.
  ball.createSphere(Ball(1, Vec(0, 0, 0)), 0, 20, 9).reverse();
  mesh_.create(ball);
  writeParams();
}

// The destructor calls this too, so it must tolerate running twice. The settings survive for a
// later create.
void SkyClass::del() {
  mesh_.del();
  skybox_[0].clear();
  skybox_[1].clear();
  stars_.clear();
}
}  // namespace XN
