// Drawing of mesh overlays through the "Overlay" shader (technique choice and the three forms).
#include "animation/AnimatedSkeleton.h"
#include "game/MeshOverlay.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/RenderStates.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "image/Image.h"
#include "mesh/Material.h"
#include "shader/MainShader.h"
#include "shader/Shader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
// "OverlayParams": the fade depth, the opacity, two unused floats, then the overlay's matrix.
struct OverlayShaderParams {
  // The two padding floats round the start up to 16 bytes, so the 48-byte matrix begins on a
  // 16-byte boundary: 16 + 48 is the 64 asserted below.
  Flt fade, alpha, unused[2];
  Matrix matrix;
};
static_assert(sizeof(OverlayShaderParams) == 64);
}  // namespace

void MeshOverlay::chooseTechnique() {
  // Clearing first means an early return leaves null, which the three draw forms take as nothing
  // to draw. Choose again after the levels, the material or its maps change.
  technique_ = nullptr;
  if (!lods_.elms() || !material_ || !material_->color_map) return;
  technique_ = Shaders.require(Str("Overlay"))->getTech(material_->normal_map ? "T01" : "T00");
}

// Needs a non-null technique_ and the object matrices already set by the caller; matrix_ only
// places the overlay and travels in the parameters.
void MeshOverlay::drawLevel(const MeshRender &render, Flt alpha, Bool skinned) const {
  const OverlayShaderParams params{0.8f, alpha, {0, 0}, matrix_};
  MainShader.overlayParams->setStruct(&params);
  material_->set();
  D.depth(true);
  D.cull(true);
  D.alpha(ALPHA_BLEND_FACTOR);
  technique_->begin();
  render.set();
  if (skinned)
    render.draw();  // by bone splits
  else
    render.drawRaw();
  RestoreSamplerStates();
}

void MeshOverlay::draw(const AnimatedSkeleton &skel, Flt alpha) const {
  if (!technique_) return;
  skel.setMatrix();
  drawLevel(lod(skel.root.matrix), alpha, true);
}

void MeshOverlay::draw(const Matrix &matrix, Flt alpha) const {
  if (!technique_) return;
  SetOneMatrix(matrix);
  drawLevel(lod(matrix), alpha, false);
}

void MeshOverlay::draw(Flt alpha) const {
  if (!technique_) return;
  // The unit matrix serves only to pick the level, as if the mesh stood unscaled at the origin. No
  // object matrix is set here, so the one set last applies.
  drawLevel(lod(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0))), alpha, false);
}
}  // namespace XN
