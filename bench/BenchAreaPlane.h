#pragma once
// The editor benchmarks' yardstick for one area: the noise library's own plane builder and
// gradient renderer called directly on the main window's selected module, scale and gradients.
#include <vector>

#include "BuildAreasWin.h"
#include "NoiseBuilders.h"
#include "NoisePerlin.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"

// The benchmarks' graph: one Perlin module "Hills" of frequency 2, selected, over the range
// "0, 0, 4, 4".
inline void BenchHills(Editor::BuildAreasWin &win) {
  noise::ModuleOverload &entry = *win.modules.get(XN::Str(u"Hills"));
  auto *perlin = new noise::PerlinModule;
  perlin->setFrequency(2);
  entry.module = perlin;
  entry.name = perlin->mName = u"Hills";
  win.selected = &entry;
  win.area_range.text = u"0, 0, 4, 4";
}

// The side x side values of the area (x, 0, z) at the window's scale, on threads workers.
inline std::vector<XN::Dbl> BenchAreaPlane(const Editor::BuildAreasWin &win, XN::Int x, XN::Int z, XN::Int side, XN::Int threads) {
  const XN::Dbl s = win.scale;
  std::vector<XN::Dbl> values(size_t(side) * side);
  noise::PlaneBuilder2D builder;
  builder.mDest = values.data();
  builder.mSize = XN::VecI(side, side, 1);
  builder.mModule = win.selected->module;
  builder.mLowerBound = XN::Vec2(XN::Flt(x * s), XN::Flt(-(z + 1) * s));
  builder.mUpperBound = XN::Vec2(XN::Flt((x + 1) * s), XN::Flt(-z * s));
  builder.mThreads = threads;
  builder.build();
  return values;
}

// colors becomes the side x side values coloured through the gradient (R8G8B8A8, software).
inline void BenchAreaColors(const XN::Memb<noise::Gradient> &gradient, const std::vector<XN::Dbl> &values, XN::Int side, XN::Int threads, XN::Image &colors) {
  noise::GradientRenderer renderer;
  renderer.mThreads = threads;
  for (XN::Int p = 0; p < gradient.elms(); p++) renderer.addGradientPoint(gradient[p].position, gradient[p].color);
  colors.createTry(side, side, 1, XN::IMAGE_R8G8B8A8, XN::IMAGE_MODE_MEMORY, 1);
  renderer.render(colors, values.data());
}
