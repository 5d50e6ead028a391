/*
 * Copies the look of a scene between a storable record and the live display, clouds, fog, sky and
 * sun. The two directions mirror each other field by field, so a setting added to one needs its
 * counterpart in the other. Where the engine has no on switch of its own, as for ambient light and
 * bloom, off is expressed through neutral values, and reading back derives the switch from them.
 */
#include "renderer/Environment.h"

#include "base/Variant.h"
#include "graphics/Display.h"
#include "math/Color.h"
#include "math/VecCompare.h"
#include "renderer/Clouds.h"
#include "renderer/Fog.h"
#include "renderer/Sky.h"
#include "renderer/Sun.h"

namespace XN {
Environment::Clouds::Clouds() {
  // The scales are 1 / 2.8, 1 / 2.4, 1 / 2 and 1 / 1.6, and the speeds fall as the scales rise.
  // Both velocity components are equal, so the layers drift diagonally.
  static constexpr Flt scales[Layers] = {0.35714287f, 0.41666666f, 0.5f, 0.625f};
  static constexpr Flt speeds[Layers] = {0.01f, 0.008f, 0.006f, 0.004f};
  for (Int i = 0; i < Layers; i++) layers[i].scale = scales[i], layers[i].velocity = Vec2(speeds[i], speeds[i]);
}

// The editor starts bloom with one blur and scale 0.5.
Environment::Environment() {
  if (EditorBuild()) bloom.blurs = 1, bloom.scale = 0.5f;
}

// Assigning a fresh record runs the constructors again, so the cloud layers' scales and the
// editor's bloom values come back too, not just the member defaults.
Environment &Environment::reset() { return *this = Environment(); }

Environment &Environment::get() {
  Vec amb = D.ambColor();
  ambient.on = amb.x != 0 || amb.y != 0 || amb.z != 0;
  ambient.color = amb;

  bloom.originalWeight = D.bloomOriginal();
  bloom.scale = D.bloomScale();
  bloom.cut = D.bloomCut();
  bloom.contrast = D.bloomContrast();
  // These are the neutral values set writes for bloom that is off, so off is recognised here. The
  // weight, scale and contrast the record held before that cannot be recovered from the display.
  bloom.on = !(Equal(bloom.originalWeight, 1) && Equal(bloom.scale, 0) && Equal(bloom.contrast, 1));
  bloom.half = D.bloomHalf != 0;
  bloom.maximum = D.bloomMaximum != 0;
  bloom.blurs = D.bloomBlurs();

  const LayeredClouds &layered = XN::Clouds.layered;
  // Starting from a new Clouds drops what an earlier get left: with two active layers, the last
  // two hold defaults and no image.
  clouds = Clouds();
  clouds.on = layered.layerCount() > 0;
  clouds.scaleY = layered.scaleYGet();
  clouds.maskContrast = layered.maskContrastGet();
  // The record has Layers (4) slots, so this loop relies on layerCount staying within them.
  for (Int i = 0; i < layered.layerCount(); i++) {
    const XN::CloudLayer &from = layered.layer[i];
    CloudLayer &to = clouds.layers[i];
    to.scale = from.scale, to.velocity = from.velocity, to.color = from.color.asVec4(), to.image = from.image;
  }

  fog.draw = XN::Fog.draw, fog.affectSky = XN::Fog.affectSky;
  fog.density = XN::Fog.density, fog.color = XN::Fog.color;

  const SkyClass &s = XN::Sky;
  sky.on = s.isVisible();
  sky.frac = s.fracGet(), sky.densityExp = s.densityExpGet(), sky.horizonExp = s.horizonExpGet();
  sky.horizonColor = s.horizonColorGet(), sky.skyColor = s.skyColorGet();
  sky.stars = s.starsGet();
  sky.starOrientation = s.starOrientationGet();
  // The record keeps one skybox, so the second is taken only when the first is empty.
  sky.skybox = s.skyboxGet(0) ? s.skyboxGet(0) : s.skyboxGet(1);

  const SunClass &u = XN::Sun;
  sun.draw = u.on, sun.blend = u.blend, sun.glow = u.glow;
  sun.size = u.size, sun.highlightFront = u.highlightFront, sun.highlightBack = u.highlightBack;
  sun.pos = u.pos, sun.lightColor = u.lightColor, sun.raysColor = u.raysColor;
  sun.imageColor = u.imageColor.asVec4();
  sun.image = u.image;
  return *this;
}

const Environment &Environment::set() const {
  D.ambColor(ambient.on ? ambient.color : Vec(0, 0, 0));

  D.bloomOriginal(bloom.on ? bloom.originalWeight : 1);
  D.bloomScale(bloom.on ? bloom.scale : 0);
  D.bloomCut(bloom.cut);
  D.bloomContrast(bloom.on ? bloom.contrast : 1);
  D.bloomMaximum = bloom.maximum;
  D.bloomHalf = bloom.half;
  D.bloomBlurs(bloom.blurs);

  LayeredClouds &layered = XN::Clouds.layered;
  // Layers without an image are skipped and the rest closed up: images in slots 0 and 2 land in
  // engine layers 0 and 1. A later get therefore returns them in slots 0 and 1.
  Int used = 0;
  for (const CloudLayer &from : clouds.layers) {
    if (!from.image) continue;
    XN::CloudLayer &to = layered.layer[used++];
    to.color = Color(from.color), to.scale = from.scale, to.velocity = from.velocity, to.image = from.image;
  }
  // The count is set after the layers are filled. Clouds that are off still have their layers
  // written, but none is active.
  layered.layers(clouds.on ? used : 0, nullptr);
  layered.scaleY(clouds.scaleY);
  layered.maskContrast(clouds.maskContrast);

  XN::Fog.draw = fog.draw, XN::Fog.affectSky = fog.affectSky;
  XN::Fog.density = fog.density, XN::Fog.color = fog.color;

  SkyClass &s = XN::Sky;
  s.frac(sky.frac).densityExp(sky.densityExp).horizonExp(sky.horizonExp);
  s.horizonColor(sky.horizonColor).skyColor(sky.skyColor);
  s.stars(sky.stars).starOrientation(sky.starOrientation);
  // The choice comes after the values above, which are handed over even for a hidden sky.
  if (!sky.on) s.hide();
  else if (!sky.skybox) s.clear();
  else s.skybox(sky.skybox);

  SunClass &u = XN::Sun;
  u.on = sun.draw, u.blend = sun.blend, u.glow = sun.glow;
  u.size = sun.size, u.pos = sun.pos, u.lightColor = sun.lightColor;
  u.image = sun.image, u.imageColor = Color(sun.imageColor);
  u.highlightFront = sun.highlightFront, u.highlightBack = sun.highlightBack, u.raysColor = sun.raysColor;
  return *this;
}
}  // namespace XN
