// The Slider's drawing: track, the part up to the value, the knob.
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/GuiWidget.h"
#include "gui/ImageFit.h"
#include "gui/PanelImage.h"
#include "gui/Slider.h"

namespace XN {
void Slider::draw(const GuiPC &gpc) {
  if (!visible || !gpc.visible) return;
  // A null result ends the draw: the skin record supplies the pictures, colours and shrink used
  // below.
  GuiSkin *s = WidgetSkin(skin);
  if (!s) return;
  const GuiSkin::Slider &record = s->slider;
  const PanelImage *background = record.background.get(), *bar = record.progress.get(), *knob = record.slider.get();
  Rect r(rect.min + gpc.offset, rect.max + gpc.offset);
  // The culling test uses the unsnapped rectangle and comes before D is touched, so a slider
  // outside the clip costs no drawing state.
  if (!WidgetBarSeen(background, bar, r, gpc.clip)) return;
  D.clip(&gpc.clip);
  D.screenAlignToPixel(r);

  const Color none(0, 0, 0, 0);
  auto panel = [&](const PanelImage &image, const Color &color, const Color &add, const Rect &at) {
    vertical ? image.drawVertical(color, add, at) : image.draw(color, add, at);
  };
  Rect track = r;
  if (vertical) {
    // The shrink is a fraction of the thickness taken from both long sides: 0.1 thick with a
    // shrink of 0.25 loses 0.025 on each side, leaving a track 0.05 thick. The length is
    // unchanged.
    const Flt in = (r.max.x - r.min.x) * record.background_shrink;
    track.min.x += in, track.max.x -= in;
  } else {
    const Flt in = (r.max.y - r.min.y) * record.background_shrink;
    track.min.y += in, track.max.y -= in;
  }
  if (background) panel(*background, record.background_color, none, track);
  else if (record.background_color.a) track.draw(record.background_color, true);

  // Partial drawing hands the picture the whole track and the value. The other way cuts the
  // rectangle first and fits the picture into what is left: at value 0.25 a track 0.4 long gives a
  // part 0.1 long.
  if (bar && record.draw_progress_partial) {
    vertical ? bar->drawVerticalFrac(record.progress_color, none, track, value, false)
             : bar->drawFrac(record.progress_color, none, track, value, false);
  } else {
    Rect done = track;
    if (vertical) done.max.y = track.min.y + (track.max.y - track.min.y) * value;
    else done.max.x = track.min.x + (track.max.x - track.min.x) * value;
    if (bar) panel(*bar, record.progress_color, none, done);
    else if (record.progress_color.a) done.draw(record.progress_color, true);
  }

  if (knob) {
    // The knob is measured from r, not from track, so the shrink does not make it thinner. Its
    // position follows the value, hence a pixel snap of its own.
    Rect at = knobRect(r, ImageAspect(*knob));
    D.screenAlignToPixel(at);
    panel(*knob, record.slider_color, WidgetLitColor(*s, lit), at);
  }
  if (GUI.kb == this && GUI.draw_keyboard_highlight) GUI.draw_keyboard_highlight(*this, r, s);
}
}  // namespace XN
