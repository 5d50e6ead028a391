/*
 * Draws an image with the ripple or the titles effect. Constructors fill in defaults and read the
 * clock once; drawing sends the whole object to the shader, so a caller can change fields in
 * between, and the motion advances only with a new time value.
 */
#include "renderer/RippleFx.h"

#include "geometry/Rect.h"
#include "graphics/ShaderParam.h"
#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"
#include "image/Image.h"
#include "services/Time.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
RippleFx::RippleFx()
    : xx(60), x(40), yy(60), y(35), time(Flt(Time.frameTime.load())), step(0.005f), alphaScale(0), alphaAdd(1), center(0.5f, 0.5f) {}

void RippleFx::set() const {
  // The bytes go out as they lie in memory, so the order of the fields must match the shader's
  // structure.
  if (ShaderParam *p = FindShaderParam("Rppl")) p->setStruct(this);
}

void RippleFx::draw(const Image &src, const Rect *rect) const {
  set();
  if (!rect) {
    MainShader.rippleF->draw(&src);
    return;
  }
  Flt su = src.partialFraction().x, sv = src.partialFraction().y;
  VtxInd::image(&src);
  VtxInd::shader(MainShader.ripple);
  VtxInd::setType(VTX_2D_TEX, VTX_STRIP);
  // Without vertices the quad is skipped, but end() still closes the batch.
  if (Vtx2DTex *v = static_cast<Vtx2DTex *>(VtxInd::addVtx(4))) {
    // Strip order is top left, top right, bottom left, bottom right; max.y is the top and takes
    // texture row 0.
    v[0] = {{rect->min.x, rect->max.y}, {0, 0}};
    v[1] = {{rect->max.x, rect->max.y}, {su, 0}};
    v[2] = {{rect->min.x, rect->min.y}, {0, sv}};
    v[3] = {{rect->max.x, rect->min.y}, {su, sv}};
  }
  VtxInd::end();
}

TitlesFx::TitlesFx() : time(Flt(Time.frameTime.load()) * 2), center(0.5f), range(0.4f), soft(0.1f), swirl(0.015f) {}

void TitlesFx::draw(const Image &src) const {
  if (ShaderParam *p = FindShaderParam("Ttls")) p->setStruct(this);
  MainShader.titles->draw(&src);
}
}  // namespace XN
