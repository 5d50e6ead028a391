// The Window's drawing: the panel, the title, the children and the buttons, through a render
// target while fading or with a ripple effect, and the resize cursor.
#include "graphics/Display.h"
#include "graphics/ImageRTPtr.h"
#include "graphics/RenderStates.h"
#include "graphics/Renderer.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/ImageFit.h"
#include "gui/Panel.h"
#include "gui/TextSplit.h"
#include "gui/TextStyle.h"
#include "gui/Window.h"
#include "input/Mouse.h"
#include "renderer/RippleFx.h"
#include "services/ProcessCalls.h"

#include <optional>

namespace XN {
namespace {
Rect Moved(const Rect &r, const Vec2 &by) { return Rect(r.min + by, r.max + by); }

// While it lives, drawing goes into a temporary target of the bound target's size, cleared to
// transparent over area (a clear clipped to it) or, for a ripple, whole; finish draws what it
// caught into the screen, through the ripple or scaled about the area's centre and premultiplied
// by alpha, and gives the target back.
class FadeTarget {
 public:
  FadeTarget(const Rect &area, Bool whole) : area_(area) {
    for (Int i = 0; i < 4; i++) color_[i] = Renderer.curColor[i];
    depth_ = Renderer.curDepth;
    view_ = !Renderer.viewportFull;
    const VecI2 size = Renderer.resolution;
    // Without a size or a free target, target_ stays null: the window is drawn directly to the
    // bound target and both finish methods do nothing.
    if (size.x <= 0 || size.y <= 0 || !target_.find(size.x, size.y, RT_RGBA)) return;
    Renderer.set(target_.data(), nullptr, nullptr, nullptr, nullptr, view_);
    Rect clear = area;
    // A pixel more on each side, so that filtering at the area's edge meets cleared pixels and not
    // old content of the target.
    clear.extend(D.pixelToScreenSize(VecI2(1, 1)));
    D.clip(whole ? nullptr : &clear);
    D.clearCol(Color(0, 0, 0, 0));
    // The window is caught without the parent's clip, which the fading finish applies to the
    // scaled result.
    D.clip(nullptr);
  }
  void finish(const RippleFx &ripple) {
    if (!target_) return;
    Renderer.set(color_[0], color_[1], color_[2], color_[3], depth_, view_);
    ripple.draw(*target_);
    target_.clear();
  }
  void finish(const Rect &clip, Flt alpha, Flt scale) {
    if (!target_) return;
    Renderer.set(color_[0], color_[1], color_[2], color_[3], depth_, view_);
    // Rounded to the nearest step: 0.25 gives 63.75 and becomes 64. Values outside 0 to 1 are held
    // to the ends before the conversion to a byte.
    const Byte a = Byte(alpha <= 0 ? 0 : alpha >= 1 ? 255 : alpha * 255 + 0.5f);
    Rect to = area_;
    if (scale != 1) {
      const Vec2 centre = (area_.min + area_.max) * 0.5f;
      // Scales about the centre: an area from 0 to 1 at scale 0.9 is drawn from 0.05 to 0.95.
      to = Rect(centre + (area_.min - centre) * scale, centre + (area_.max - centre) * scale);
    }
    D.clip(&clip);
    const Byte was = D.alpha(ALPHA_MERGE);
    target_->drawPart(Color(a, a, a, a), Color(0, 0, 0, 0), to, D.screenToUV(area_));
    D.alpha(was);
    target_.clear();
  }

 private:
  Rect area_;
  Image *color_[4] = {};
  ImageRT *depth_ = nullptr;
  Bool view_ = false;
  ImageRTPtr target_;
};

// The zoom of a fading window: 1 when the GUI's fade scale is 1, else between the scale (faded
// out) and 1 (shown).
Flt FadeZoom(Flt fade) {
  Flt s = GUI.window_fade_scale;
  // A scale this close to 1 returns exactly 1, which lets finish skip the scaling.
  if (s > 1 - 3.5e-5f && s < 1 + 3.5e-5f) return 1;
  s = s < 0 ? 0 : s > 2 ? 2 : s;
  // Linear in fade: with a scale of 0.8, fade 0 gives 0.8, 0.5 gives 0.9 and 1 gives 1.
  return (1 - s) * fade + s;
}

const Image *ResizeCursor(Byte edges) {
  switch (edges) {
    case WIN_EDGE_RIGHT:
    case WIN_EDGE_LEFT: return GUI.image_resize_x.get();
    case WIN_EDGE_TOP:
    case WIN_EDGE_BOTTOM: return GUI.image_resize_y.get();
    case WIN_EDGE_RIGHT | WIN_EDGE_TOP: return GUI.image_resize_rt.get();
    case WIN_EDGE_LEFT | WIN_EDGE_TOP: return GUI.image_resize_lt.get();
    case WIN_EDGE_RIGHT | WIN_EDGE_BOTTOM: return GUI.image_resize_rb.get();
    case WIN_EDGE_LEFT | WIN_EDGE_BOTTOM: return GUI.image_resize_lb.get();
  }
  // No edge, or a combination not listed, has no cursor, and draw then draws none.
  return nullptr;
}
}  // namespace

Rect Window::titleRect(TextStyle &style) const {
  const GuiSkin *s = drawSkin();
  const Flt bar = rect.max.y - client.max.y;
  if (!s || !bar_visible || !title.length() || bar <= 0) return Rect();
  const Flt size = s->window.text_size * bar, padd = s->window.text_padd * bar;
  // The caller's style is written to, here and in the alignment below, so it must be a copy and
  // not the skin's.
  style.size = Vec2(size, size);
  Rect room(Vec2(client.min.x + padd, client.max.y), Vec2(client.max.x - padd, rect.max.y));
  if (style.alignment.x >= 1) return room;
  // Starts one padding beyond the room, so that without shown buttons stop falls on the room's own
  // right end.
  Flt buttons_left = room.max.x + padd;
  for (const Button &b : button)
    if (b.visible && b.rect.min.x < buttons_left) buttons_left = b.rect.min.x;
  const Flt width = style.textWidth(title), stop = buttons_left - padd;
  // The alignment's anchor: 1 gives the left end, 0 the middle, -1 the right end. The next test
  // adds the part of the text right of it. In a room from 0 to 1, a centred title 0.4 wide ends at
  // 0.7; with stop at 0.65 the room is cut there, and the title, which still fits, is centred in
  // the rest.
  const Flt x = room.min.x + (room.max.x - room.min.x) * (0.5f - style.alignment.x / 2);
  if (x + width * (1 + style.alignment.x) / 2 > stop) {
    room.max.x = stop;
    if (width > room.max.x - room.min.x) style.alignment.x = 1;
  }
  return room;
}

void Window::draw(const GuiPC &gpc) {
  if (!visible || !gpc.visible) return;
  const Bool active = GUI.window == this && ProcessServices.used().active();
  const Bool fading = draw_alpha < 0.999f;
  // The buttons count as enabled here only while the window is active, whereas test looks at
  // disabled alone, so an inactive window's buttons can still be hit.
  const GuiPC inside = clientContext(gpc), buttons(gpc, visible, !disabled && active);
  // Takes parent coordinates to the screen. It is derived from the children's context, which keeps
  // the frame and its content aligned.
  const Vec2 shift = inside.offset - Vec2(client.min.x, client.max.y);
  const Rect screen = Moved(rect, shift);

  D.clip(&gpc.clip);
  // Begun before the panel is drawn, so that the panel, title, children and buttons fade as one
  // picture and do not show through each other.
  std::optional<FadeTarget> target;
  if (ripple || fading) target.emplace(Moved(coverRect(), shift), ripple != nullptr);

  if (const GuiSkin *s = drawSkin()) {
    const GuiSkin::Window &look = s->window;
    const PanelPtr &panel_ptr = bar_visible ? (active ? look.active : look.normal) : (active ? look.active_no_bar : look.normal_no_bar);
    if (const Panel *p = panel_ptr.get()) p->draw(active ? look.active_color : look.normal_color, screen);
    if (const TextStyle *style = (active ? look.active_text_style : look.normal_text_style).get()) {
      TextStyle sized = *style;
      const Rect room = Moved(titleRect(sized), shift);
      if (room.max.x > room.min.x) {
        // At full highlight this is 28 (0.11 * 255 = 28.05). The sum is capped before it is
        // narrowed to a byte: 240 becomes 255 instead of wrapping.
        const Int lift = Int(0.11f * 255 * highlight_ms);
        auto lit = [lift](Byte c) { return Byte(c + lift > 255 ? 255 : c + lift); };
        sized.color = Color(lit(style->color.r), lit(style->color.g), lit(style->color.b), style->color.a);
        Rect clip = room;
        clip.intersect(gpc.clip);
        D.clip(&clip);
        sized.drawRect(room, title, WRAP_NONE);
      }
    }
  }
  list.draw(inside);
  for (Button &b : button) b.draw(buttons);

  // A ripple takes precedence over the fade when both apply.
  if (target && ripple)
    target->finish(*ripple);
  else if (target)
    target->finish(gpc.clip, draw_alpha, FadeZoom(fade));
  // Drawn after finish, so the cursor is neither faded nor zoomed with the window.
  if (resize_edges && GUI.ms == this)
    if (const Image *cursor = ResizeCursor(resize_edges)) {
      D.clip(&gpc.clip);
      DrawImageCentred(*cursor, Ms.pos);
    }
}

void Window::drawDimmed(const GuiPC &gpc) {
  if (!visible) return;
  D.clip(nullptr);
  // Full draw_alpha gives 128, about half black; 0.5 gives 64.
  Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h)).draw(Color(0, 0, 0, Byte(127.5f * draw_alpha + 0.5f)), true);
  draw(gpc);
}
}  // namespace XN
