/*
 * Builds each GUI panel picture from a parameter record and saves it under the data folder. Small
 * functions each return one filled-in record, and several start from another's result and change a
 * few fields, so an edit to the button or check box record also reaches its variants. The step
 * walks a table of these functions in parallel with the table of file names, drawing, converting
 * and saving one picture at a time.
 */
#include "PanelImages.h"

#include <iterator>

#include "file/FileChange.h"
#include "gui/PanelImage.h"
#include "gui/PanelImageParams.h"
#include "image/ImageMode.h"

using namespace XN;

namespace {
// A panel with resolution 32 is thus drawn at 128 and reduced, which smooths its edges.
constexpr Int Supersample = 4;

// The lighter top and darker bottom colour give the light from above. The pushed button and the
// tab start from this record.
PanelImageParams ButtonPanel() {
  PanelImageParams p;
  p.top_color = Color(240, 244, 252, 255);
  p.bottom_color = Color(186, 196, 216, 255);
  p.corner_radius = 0.35f;
  p.bevel_size = 0.3f;
  p.shadow_size = 0.15f;
  p.shadow_opacity = 0.4f;
  return p;
}

// The button pushed in: darker, lit from below, no drop shadow.
PanelImageParams ButtonPushedPanel() {
  // Starting from the raised button keeps the corners and bevel identical, so only the shading
  // differs between the two states.
  PanelImageParams p = ButtonPanel();
  p.top_color = Color(160, 170, 190, 255);
  p.bottom_color = Color(214, 222, 236, 255);
  // Clears the 0.15 inherited from the button; the copied shadow opacity then has nothing to act
  // on.
  p.shadow_size = 0;
  p.inner_shadow_color = Color(0, 0, 0, 80);
  p.inner_shadow_size = 0.25f;
  return p;
}

PanelImageParams WindowPanel() {
  PanelImageParams p;
  // Alpha 235 of 255 leaves the window about 92% opaque.
  p.base_color = Color(92, 102, 118, 235);
  p.corner_radius = 0.2f;
  p.bevel_size = 0.1f;
  p.sections[0].outer_line_color = Color(0, 0, 0, 200);
  p.sections[0].inner_line_color = Color(255, 255, 255, 48);
  p.glow_color = Color(0, 0, 0, 160);
  p.glow_size = 0.2f;
  return p;
}

PanelImageParams BarPanel() {
  PanelImageParams p;
  p.relative_x = true;
  p.size[0] = 2;
  p.bevel_height = 0;
  p.base_color = Color(150, 160, 178, 255);
  p.corner_radius = 0.5f;
  return p;
}

PanelImageParams FieldPanel() {
  PanelImageParams p;
  p.bevel_height = 0;
  p.base_color = Color(246, 246, 246, 255);
  p.corner_radius = 0.15f;
  p.inner_shadow_color = Color(0, 0, 0, 90);
  p.inner_shadow_size = 0.2f;
  return p;
}

// Also the base of the checked, mixed and knob records, which inherit its resolution of 32.
PanelImageParams CheckPanel() {
  PanelImageParams p;
  p.resolution = 32;
  p.corner_radius = 0.25f;
  p.bottom_color = Color(210, 216, 228, 255);
  return p;
}

// The check box checked: filled blue.
PanelImageParams CheckOnPanel() {
  PanelImageParams p = CheckPanel();
  p.top_color = Color(110, 170, 245, 255);
  p.bottom_color = Color(40, 100, 205, 255);
  return p;
}

// The check box in the mixed state: a pale blue.
PanelImageParams CheckMixedPanel() {
  PanelImageParams p = CheckPanel();
  p.top_color = Color(200, 218, 245, 255);
  p.bottom_color = Color(140, 170, 220, 255);
  return p;
}

// A round raised knob (sliders).
PanelImageParams KnobPanel() {
  PanelImageParams p = CheckPanel();
  p.corner_radius = 1;
  p.shadow_size = 0.15f;
  return p;
}

// A flat white rounded row, tinted where drawn (list cursor, highlight, selection, menu bar
// highlight).
PanelImageParams RowPanel() {
  PanelImageParams p;
  p.resolution = 32;
  p.bevel_height = 0;
  p.corner_radius = 0.3f;
  // Zero alpha removes both outlines, leaving a plain shape for the tint.
  p.sections[0].outer_line_color = Color(0, 0, 0, 0);
  p.sections[0].inner_line_color = Color(0, 0, 0, 0);
  return p;
}

// A tab: a raised button rounded only at the top, open at the bottom.
PanelImageParams TabPanel() {
  PanelImageParams p = ButtonPanel();
  p.open_bottom = true;
  // The button's drop shadow is inherited too and has to be switched off here.
  p.shadow_size = 0;
  return p;
}
}  // namespace

// Entry i names the picture made by entry i of the function table in PanelImagesStep, so the two
// must be reordered together.
const CChar *const PanelImageNames[PanelImageCount] = {u"Gui/Button.pimg", u"Gui/Window.pimg",   u"Gui/Bar.pimg",        u"Gui/Field.pimg",
                                                      u"Gui/Check.pimg",  u"Gui/ButtonPushed.pimg", u"Gui/CheckOn.pimg", u"Gui/CheckMixed.pimg",
                                                      u"Gui/Knob.pimg",   u"Gui/Row.pimg",      u"Gui/Tab.pimg"};

Bool PanelImagesStep(const Str &data) {
  PanelImageParams (*const records[])() = {ButtonPanel, WindowPanel, BarPanel, FieldPanel, CheckPanel, ButtonPushedPanel,
                                            CheckOnPanel, CheckMixedPanel, KnobPanel, RowPanel, TabPanel};
  // Catches a missing or extra entry only; two swapped entries would compile and save pictures
  // under each other's names.
  static_assert(std::size(records) == std::size(PanelImageNames));
  CreateFolders(data + u"Gui");  // false when it is there already: the saves tell
  Bool ok = true;
  for (size_t i = 0; i < std::size(records); i++) {
    PanelImage picture;
    // The && chain skips the save when drawing or conversion fails, while &= lets the loop go on
    // to the remaining pictures and remembers the failure.
    ok &= picture.create(records[i](), nullptr, Supersample) && picture.copyTry(picture, -1, -1, -1, -1, IMAGE_MODE_TEXTURE, 1) &&
          picture.save(data + PanelImageNames[i]);
  }
  return ok;
}
