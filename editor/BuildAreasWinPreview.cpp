// The main window's previews: the selected module sampled over the area range and coloured by
// the height and colour gradients.
#include <cmath>

#include "BuildAreasWin.h"
#include "PlaneRender.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"

using namespace XN;

namespace Editor {
// Fills values with the module's grid over the area range and returns its size; (0, 0) means
// nothing was sampled, which the callers test through size.x alone.
VecI2 BuildAreasWin::sample(noise::Module *module, Memc<Dbl> &values) const {
  if (!module) return VecI2(0, 0);
  const VecI4 r = areaRange();
  const Dbl s = scale;
  // Both ends of the range count as areas here, and one more sample closes the far edge: x from 0
  // to 1 gives two areas' worth of samples plus one.
  const Int w = Int(std::trunc(Flt(r.z - r.x + 1) * SamplesPerArea)) + 1;
  const Int h = Int(std::trunc(Flt(r.w - r.y + 1) * SamplesPerArea)) + 1;
  if (w < 1 || h < 1) return VecI2(0, 0);
  values.setNum(w * h);
  // The plane's second axis runs against the areas' z, so z from 2 to 3 at scale 1 is sampled from
  // -4 to -2.
  SamplePlane(*module, values.data(), VecI2(w, h), Vec2(Flt(r.x * s), Flt(-(r.w + 1) * s)), Vec2(Flt((r.z + 1) * s), Flt(-r.y * s)), 0);
  return VecI2(w, h);
}

void BuildAreasWin::RenderPreview(const Memb<noise::Gradient> &gradient, Image &image, const Dbl *values, Int w, Int h) {
  RenderGradient(gradient, image, values, VecI2(w, h), 0);  // fewer than two points: no preview
}

void BuildAreasWin::renderHeightPreview() {
  Memc<Dbl> values;
  const VecI2 size = sample(selected ? selected->module : nullptr, values);
  if (size.x) RenderPreview(height_gradient, height_preview, values.data(), size.x, size.y);
}

void BuildAreasWin::renderColorPreview() {
  Memc<Dbl> values;
  const VecI2 size = sample(selected ? selected->module : nullptr, values);
  if (size.x) RenderPreview(color_gradient, color_preview, values.data(), size.x, size.y);
}

// The views receive a pointer to the window's own image, not a picture of their own, so code that
// empties a preview must reset its views too, as loadModulesFrom does.
void BuildAreasWin::ShowPreview(Image &preview, Int type, GuiImage &view, GuiImage *second) {
  if (Rendered(preview)) preview.copy(preview, -1, -1, -1, type, IMAGE_MODE_TEXTURE, -1);
  const ImagePtr picture = Rendered(preview) ? ImagePtr(&preview) : ImagePtr();
  view.set(picture);
  if (second) second->set(picture);
}

void BuildAreasWin::refreshPreviews() {
  if (!selected) return;
  renderHeightPreview();
  renderColorPreview();
  ShowPreview(height_preview, IMAGE_F32, height_small, &height_large);
  ShowPreview(color_preview, IMAGE_R8G8B8A8, color_small, &color_large);
}
}  // namespace Editor
