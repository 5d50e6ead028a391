#pragma once
// The sky (Sky): an atmospheric gradient between a horizon and a zenith colour (with density
// and horizon exponents, optional stars seen through the colours' alpha and a sun highlight),
// or one skybox image, or two skybox images blended by boxBlend. The renderer's sky stage draws
// it after the opaque geometry as an inside-out ball around the camera; the scene fades into it
// over the last part of the view range (setFracParam).
//
// "clear" is the default mode: the atmospheric sky, visible; hide turns the sky off (the frame
// then clears its colour). The defaults of a new sky are SkyDefaults() (one place for both
// programs; the editor's horizon exponent and colours differ).
//
// Setters clamp as their comments say, store the value and write its shader parameter only when
// the value changed and the main shader has that parameter. Images are counted references into
// the "Image" cache (skyboxes: cube images; stars: a cube image turned by starOrientation).
// create (the renderer's create step, after the main shader) builds the ball and writes every
// sky parameter again; del (the renderer's delete step) deletes the ball and releases the images.
//
// Main thread only; draw runs inside the renderer's frame.
#include "image/ImagePtr.h"
#include "math/Matrix.h"
#include "math/Vec4.h"
#include "mesh/MeshRender.h"

namespace XN {
// The values a new sky starts with.
struct SkySettings {
  Bool visible, altTechnique;
  Flt frac, densityExp, horizonExp, boxBlend;
  Vec4 horizonColor, skyColor;
};
SkySettings SkyDefaults();

class SkyClass {
 public:
  // Fractions beyond which the sky is drawn flat (at the full view range), and the ones the
  // setters keep.
  static constexpr Flt FracMin = 2e-4f, FracFlat = 0.9998f;

  SkyClass();
  ~SkyClass() { del(); }
  SkyClass(const SkyClass &) = delete;
  SkyClass &operator=(const SkyClass &) = delete;

  SkyClass &clear();  // visible, both skyboxes released: the atmospheric sky
  SkyClass &hide();   // no sky
  // One skybox (visible when set; the second released) or two blended by boxBlend (visible when
  // either is set; one set acts as the single form).
  SkyClass &skybox(const ImagePtr &image);
  SkyClass &skybox(const ImagePtr &a, const ImagePtr &b);

  SkyClass &frac(Flt f);             // clamped to [2e-4, 1]
  SkyClass &densityExp(Flt e);       // "SkyDnsExp", clamped to [smallest normal, 1]; "SkyDnsMulAdd"
  SkyClass &horizonExp(Flt e);       // "SkyHorExp", at least the smallest normal
  SkyClass &boxBlend(Flt b);         // "SkyBoxBlend", clamped to 0..1
  SkyClass &horizonColor(const Vec4 &c);  // "SkyHorCol"
  SkyClass &skyColor(const Vec4 &c);      // "SkySkyCol"
  SkyClass &stars(const ImagePtr &image);
  SkyClass &starOrientation(const Matrix3 &m);  // "SkyStarOrn"
  SkyClass &altTechnique(Bool on);              // false: the second family of gradient techniques

  Bool isVisible() const { return visible_; }
  Flt fracGet() const { return frac_; }
  Flt densityExpGet() const { return densityExp_; }
  Flt horizonExpGet() const { return horizonExp_; }
  Flt boxBlendGet() const { return boxBlend_; }
  const Vec4 &horizonColorGet() const { return horizonColor_; }
  const Vec4 &skyColorGet() const { return skyColor_; }
  const ImagePtr &skyboxGet(Int i) const { return skybox_[i & 1]; }
  const ImagePtr &starsGet() const { return stars_; }
  const Matrix3 &starOrientationGet() const { return starOrientation_; }
  Bool altTechniqueGet() const { return altTechnique_; }
  const MeshRender &mesh() const { return mesh_; }

  // Whether the sky covers the background of the view being drawn (visible, perspective).
  Bool covers() const;
  // "SkyFracMulAdd" for scene passes: the scene's weight against the sky, falling from 1 at
  // a x far to 0 at far, the far depth of the view's projection (RenderViewport::farDepth,
  // about the range; a = min(frac, 0.9998) with the renderer's linear depth, else 0.9998); the
  // simple pipeline without depth and default shader flag fades over the vertex-fog fractions;
  // (0, 1) without a visible perspective sky.
  void setFracParam() const;
  // Whether the sky is drawn fading over the scene: it covers the view, the renderer has a
  // linear depth and frac is below 0.9998 (else it is drawn flat).
  Bool fades() const;
  // Draws the sky onto the renderer's colour target with its depth: nothing when hidden or
  // orthographic; flat (at the view range, depth test on) without linear depth or with frac at
  // least 0.9998, else a ball of radius frac x range (halved for range / near above 200000)
  // blended over the scene by its linear depth (over a multi-sampled scene: the marked edge
  // pixels per sample, then the rest). Flat, it includes the layered clouds merged into it
  // (LayeredClouds::inSky).
  void draw();

  void create();
  void del();

 private:
  Bool visible_ = true, altTechnique_ = true;
  Flt frac_ = 0.8f, densityExp_ = 1, horizonExp_ = 4, boxBlend_ = 0.5f;
  Vec4 horizonColor_{0, 0, 0, 0}, skyColor_{0, 0, 0, 0};
  Matrix3 starOrientation_;
  MeshRender mesh_;
  ImagePtr skybox_[2], stars_;

  void writeParams() const;
  void writeDensity() const;
};
extern SkyClass Sky;
}  // namespace XN
