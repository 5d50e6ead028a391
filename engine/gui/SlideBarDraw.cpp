// The SlideBar's drawing: the track between the arrows, the ghost of a glide's target, the
// slider and the arrows.
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/GuiWidget.h"
#include "gui/PanelImage.h"
#include "gui/SlideBar.h"

namespace XN {
namespace {
constexpr Int GhostAlpha = 96;  // of 256: the ghost slider's share of the record's alpha

Byte Faded(Byte alpha) { return Byte(alpha * GhostAlpha / 256); }
}  // namespace

// A faded copy of the slider where the glide ends, drawn with a skin holding only a faded copy
// of the slider's record.
void SlideBar::drawGhost(const GuiPC &gpc, const GuiSkin &slider_skin) {
  const Flt range = length - visible_length;
  if (!range) return;
  const Rect t = track();
  const Flt travel = vertical ? t.max.y - t.min.y - (button[0].rect.max.y - button[0].rect.min.y)
                              : t.max.x - t.min.x - (button[0].rect.max.x - button[0].rect.min.x);
  const Flt shift = travel * (offset_target - offset) / range;
  GuiSkin faded;
  GuiSkin::ButtonImage &record = faded.slidebar.buttons[1];
  record = slider_skin.slidebar.buttons[1];
  record.normal_color.a = Faded(record.normal_color.a);
  record.pushed_color.a = Faded(record.pushed_color.a);
  Button ghost;
  ghost = button[0];
  ghost.parent = nullptr;
  ghost.skin = &faded;
  ghost.rect.min += vertical ? Vec2(0, -shift) : Vec2(shift, 0);
  ghost.rect.max += vertical ? Vec2(0, -shift) : Vec2(shift, 0);
  ghost.draw(gpc);
  ghost.del();
}

void SlideBar::draw(const GuiPC &gpc) {
  if (!visible || !gpc.visible) return;
  GuiSkin *s = WidgetSkin(skin);
  if (!s) return;
  const GuiSkin::SlideBar &record = s->slidebar;
  const PanelImage *background = record.background.get();
  const Rect r(rect.min + gpc.offset, rect.max + gpc.offset);
  if (!WidgetBarSeen(background, nullptr, r, gpc.clip)) return;
  D.clip(&gpc.clip);
  const Rect t = track();
  const Rect on_screen(t.min + gpc.offset, t.max + gpc.offset);
  if (background) {
    const Color none(0, 0, 0, 0);
    vertical ? background->drawVertical(record.background_color, none, on_screen)
             : background->draw(record.background_color, none, on_screen);
  } else if (record.background_color.a) {
    on_screen.draw(record.background_color, true);
  }
  const GuiPC c(gpc, visible, !disabled);
  if (scrolling && usable)
    if (const GuiSkin *slider_skin = button[0].drawSkin()) drawGhost(c, *slider_skin);
  for (Button &b : button)
    if (b.type) b.draw(c);
  if (GUI.kb == this && GUI.draw_keyboard_highlight) GUI.draw_keyboard_highlight(*this, r, s);
}
}  // namespace XN
