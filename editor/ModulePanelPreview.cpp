// The module panel's previews: the preview module sampled over the main window's area range and
// scale, coloured by the height gradient and by the colour gradient, shown in the panel's views.
#include "EditorProgram.h"
#include "ModulePanel.h"
#include "image/ImageType.h"

using namespace XN;

namespace Editor {
namespace {
void RenderPanelPreview(ModulePanel &panel, const Memb<noise::Gradient> &gradient, Image &image) {
  if (!panel.preview || !panel.preview->module) return;
  Memc<Dbl> values;
  const VecI2 size = MainWindow.sample(panel.preview->module, values);
  if (size.x) BuildAreasWin::RenderPreview(gradient, image, values.data(), size.x, size.y);
}
}  // namespace

void ModulePanel::RenderHeightPreview(ModulePanel &panel) { RenderPanelPreview(panel, MainWindow.height_gradient, panel.height_preview); }
void ModulePanel::RenderColorPreview(ModulePanel &panel) { RenderPanelPreview(panel, MainWindow.color_gradient, panel.color_preview); }

void ModulePanel::createPreviewViews() {
  const Flt bottom = rows_region.rect.min.y - rows_region.rect.max.y;
  BuildAreasWin::PlaceView(rows_region, height_view, Rect(Vec2(0, bottom), Vec2(0.5f, bottom + 0.5f)));
  BuildAreasWin::PlaceView(rows_region, color_view, Rect(Vec2(0.5f, bottom), Vec2(1.0f, bottom + 0.5f)));
}

void ModulePanel::showPreviews() {
  RenderHeightPreview(*this);
  RenderColorPreview(*this);
  BuildAreasWin::ShowPreview(height_preview, IMAGE_F32, height_view);
  BuildAreasWin::ShowPreview(color_preview, IMAGE_R8G8B8A8, color_view);
}
}  // namespace Editor
