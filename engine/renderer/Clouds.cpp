// The layered clouds' layers and setters, and the volumetric clouds' settings file.
#include "renderer/Clouds.h"

#include <algorithm>

#include "file/File.h"
#include "file/FileCopy.h"
#include "geometry/Ball.h"
#include "graphics/ShaderParam.h"
#include "mesh/MeshBase.h"

namespace XN {
CloudsClass Clouds;

namespace {
constexpr Byte CloudsFileVersion = 0;

void CloudsWrite(CChar8 *name, const Vec2 &v) {
  if (ShaderParam *p = FindShaderParam(name)) p->set(v);
}
}  // namespace

// Sets members only and writes no shader parameter, so the constructor can use it for the global
// Clouds; create then writes the parameters. Layer images are left as they are.
void LayeredClouds::reset() {
  // The scales are 1 / 2.8, 1 / 2.4, 1 / 2 and 1 / 1.6; as they grow from layer to layer, the
  // speeds fall.
  static const Flt scales[MaxLayers] = {0.35714287f, 0.41666666f, 0.5f, 0.625f};
  static const Vec2 positions[MaxLayers] = {{0, 0}, {0.25f, 0.2f}, {0.5f, 0.1f}, {0.75f, 0.8f}};
  static const Flt speeds[MaxLayers] = {0.01f, 0.008f, 0.006f, 0.004f};
  for (Int i = 0; i < MaxLayers; i++) {
    CloudLayer &l = layer[i];
    l.color = Color(255, 255, 255, 255);
    l.scale = scales[i];
    l.position = positions[i];
    l.velocity = Vec2(speeds[i], speeds[i]);
  }
  mergeWithSky = false;
  depthBlend_ = true;
  layerCount_ = 0;
  scaleY_ = 1.05f;
  maskContrast_ = 4;
}

void LayeredClouds::create() {
  reset();
  scaleY(scaleY_);
  // The default contrast 4 gives (4, -1.5), a factor and offset that together keep 0.5 at 0.5.
  CloudsWrite("LCMaskContrast", Vec2(maskContrast_, 0.5f - maskContrast_ / 2));
  MeshBase ball;
  // Reversed so that the faces point inwards, to the camera inside.
  dome_.create(ball.create(Ball(1, Vec(0, 0, 0)), 0, 7).reverse());
}

void LayeredClouds::del() {
  dome_.del();
  for (CloudLayer &l : layer) l.image.clear();
}

LayeredClouds &LayeredClouds::layers(Int count, const ImagePtr &image) {
  // Clamped as Int first, because a count of 257 narrowed to Byte would become 1.
  layerCount_ = Byte(std::clamp(count, 0, Int(MaxLayers)));
  if (image)
    for (Int i = 0; i < layerCount_; i++) layer[i].image = image;
  return *this;
}

LayeredClouds &LayeredClouds::scaleY(Flt y) {
  scaleY_ = std::clamp(y, 1.0f, 2.0f);
  if (ShaderParam *p = FindShaderParam("LCScaleY")) p->set(scaleY_);
  return *this;
}

LayeredClouds &LayeredClouds::maskContrast(Flt c) {
  maskContrast_ = std::max(c, 1.0f);
  CloudsWrite("LCMaskContrast", Vec2(maskContrast_, 0.5f - maskContrast_ / 2));
  return *this;
}

LayeredClouds &LayeredClouds::depthBlend(Bool on) {
  depthBlend_ = on;
  return *this;
}

Bool VolumetricClouds::load(const Str &name) {
  File f;
  // 53 = 1 version byte + 5 x 4 + 2 x 4 + 2 x 12 bytes of floats.
  if (!f.read(name) || f.left() < 53 || f.getByte() != CloudsFileVersion) return false;
  Flt v[5];
  Vec2 o;
  Vec a, b;
  // Everything is read into locals first, so that a failing read leaves no member half updated.
  if (!f.get(v) || !f.get(o) || !f.get(a) || !f.get(b)) return false;
  shape0 = v[0], shadow = v[1], shape2 = v[2], density = v[3], height = v[4];
  offset = o, colorA = a, colorB = b;
  return true;
}

Bool VolumetricClouds::save(const Str &name) const {
  File f;
  // The order must match the one in which load assigns from v.
  const Flt v[5] = {shape0, shadow, shape2, density, height};
  if (!f.writeMem()) return false;
  f.putByte(CloudsFileVersion);
  // Back to the start, so that the copy takes the whole buffer.
  if (!f.put(v) || !f.put(offset) || !f.put(colorA) || !f.put(colorB) || !f.pos(0)) return false;
  return SafeOverwrite(f, name, nullptr, nullptr, u"@new", nullptr);
}
}  // namespace XN
