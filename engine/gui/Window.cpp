/*
 * Keeps a window's frame, client area, title-bar buttons and fade fields in step with each other.
 * rectSet is the centre: it limits the size, derives client from rect by the panel's paddings,
 * places the buttons, then tells the children and the parent. The skin, bar and client setters go
 * through it, while move shifts the same rectangles without a new layout. hide, show, fadeIn and
 * fadeOut handle the fade fields, and test refuses hits while the window is hidden or fading out.
 */
#include "gui/Window.h"

#include "graphics/Display.h"
#include "gui/ClientContext.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/ImageFit.h"
#include "gui/Panel.h"
#include "gui/PanelImage.h"
#include "gui/TextStyle.h"

namespace XN {
namespace {
void HideWindow(Ptr window) { static_cast<Window *>(window)->hide(); }

Flt Clamp01(Flt v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Width / height of the normal picture of a title-bar button's look; 1 without one.
Flt ButtonAspect(const Button &b, Int i) {
  const GuiSkin *s = b.drawSkin();
  const PanelImage *picture = s ? s->window.buttons[i].normal.get() : nullptr;
  return picture ? ImageAspect(*picture) : 1;
}

Rect Shrunk(const Rect &r, const Rect &padding) { return Rect(r.min + padding.min, r.max - padding.max); }
}  // namespace

void Window::clearWindow() {
  flags = WIN_MOVABLE;
  resize_mask = WIN_EDGE_RIGHT | WIN_EDGE_LEFT | WIN_EDGE_TOP | WIN_EDGE_BOTTOM;
  base_level = 1;
  level = 0;
  bar_visible = true;
  fade_state = WIN_STEADY;
  resize_edges = 0;
  client = Rect();
  ripple = nullptr;
  alpha = fade = draw_alpha = highlight_ms = highlight_active = 0;
}

void Window::del() {
  list.del();
  title.del();
  skin.clear();
  for (Int i = 2; i >= 0; i--) button[i].del();
  GuiObj::del();
  clearWindow();
}

// Runs after the buttons were created, copied or loaded, because their parent and the hide
// callback's argument must name this window and not the source of a copy.
void Window::adoptButtons() {
  for (Int i = 0; i < 3; i++) {
    button[i].parent = this;
    button[i].skin_kind = Byte(17 + i);
  }
  button[2].funcSet(HideWindow, this);
}

Window &Window::create(const Str &text) {
  del();
  visible = true;
  alpha = fade = draw_alpha = 1;
  title = text;
  const Flt h = barHeight();
  for (Int i = 0; i < 3; i++) {
    Button &b = button[i];
    b.create(Str());
    b.visible = false;
    b.focusable = false;
  }
  adoptButtons();
  // Provisional places at the origin: a bar height of 0.05 and a picture twice as wide as high
  // give 0.1 by 0.05. layoutButtons later moves the shown buttons only, so a hidden one keeps this
  // rectangle.
  for (Int i = 0; i < 3; i++) button[i].rect = Rect(Vec2(0, -h), Vec2(h * ButtonAspect(button[i], i), 0));
  type = GO_WINDOW;
  return *this;
}

Window &Window::operator=(const Window &src) {
  if (!copyStarts(src)) return *this;
  list.del();
  copyFields(src);
  type = GO_WINDOW;
  flags = src.flags, resize_mask = src.resize_mask, title = src.title, ripple = src.ripple, bar_visible = src.bar_visible;
  fade_state = src.fade_state, resize_edges = src.resize_edges, level = src.level;
  alpha = src.alpha, fade = src.fade, draw_alpha = src.draw_alpha, highlight_ms = src.highlight_ms, highlight_active = src.highlight_active;
  client = src.client;
  skin = src.skin;
  for (Int i = 0; i < 3; i++) button[i] = src.button[i];
  adoptButtons();
  return *this;
}

void Window::copyShared(const GuiObj &src) {
  if (const Window *w = dynamic_cast<const Window *>(&src))
    Window::operator=(*w);
  else
    GuiObj::copyShared(src);
}

GuiSkin *Window::drawSkin() const { return skin.get() ? skin.get() : GUI.skin.get(); }

Panel *Window::panel() const {
  const GuiSkin *s = drawSkin();
  return s ? (bar_visible ? s->window.normal : s->window.normal_no_bar).get() : nullptr;
}

// Amounts to take off each side: min holds left and bottom, max holds right and top. Without a
// panel all are zero and client equals rect.
Rect Window::padding() const {
  Rect pad{};
  if (const Panel *p = panel()) p->innerPadding(rect, pad);
  return pad;
}

Vec2 Window::paddingSize() const {
  const Panel *p = panel();
  return p ? p->paddingSize() : Vec2(0, 0);
}

Flt Window::barHeight() const { return padding().max.y; }

Flt Window::titleWidth() const {
  const GuiSkin *s = drawSkin();
  const TextStyle *style = s ? s->window.normal_text_style.get() : nullptr;
  if (!style) return 0;
  // A copy, so that sizing it for this bar leaves the skin's style as it is.
  TextStyle sized = *style;
  const Flt size = s->window.text_size * barHeight();
  sized.size = Vec2(size, size);
  return sized.textWidth(title);
}

Flt Window::minBarWidth() const {
  const GuiSkin *s = drawSkin();
  const Flt h = barHeight();
  Flt width = (s ? 2 * s->window.text_padd * h : 0) + titleWidth();
  for (const Button &b : button) {
    const Flt bh = b.rect.max.y - b.rect.min.y;
    // Keeps the button's proportions at the current bar height: a 0.1 by 0.05 button on a bar of
    // 0.06 adds 0.12. A button without height is left out, which also avoids dividing by zero.
    if (b.visible && bh > 0) width += (b.rect.max.x - b.rect.min.x) / bh * h;
  }
  return width;
}

Rect Window::sizeLimit() const {
  const Flt w = 2 * D.w, h = 2 * D.h;
  return Rect(Vec2(0.045f, 0.045f), Vec2(w > 4 ? w : 4, h > 4 ? h : 4));
}

Rect Window::coverRect() const {
  const Panel *p = panel();
  return p ? p->extendedRect(rect) : rect;
}

// Places the shown buttons from the client's right edge leftwards, the third one outermost. Their
// height is the top padding less the right padding: 0.08 and 0.02 give 0.06, measured down from
// the window's top. With the bar hidden, the bar panel's top padding is used if it is larger, so
// the buttons do not shrink with the missing bar.
void Window::layoutButtons() {
  const GuiSkin *s = drawSkin();
  Flt h = rect.max.y - client.max.y;
  if (!bar_visible && s)
    if (const Panel *bar = s->window.normal.get()) {
      Rect pad{};
      bar->innerPadding(rect, pad);
      if (pad.max.y > h) h = pad.max.y;
    }
  h -= rect.max.x - client.max.x;
  if (h <= 0 && s) h = s->menubar.bar_height;
  Flt x = client.max.x;
  for (Int i = 2; i >= 0; i--) {
    Button &b = button[i];
    if (!b.visible) continue;
    const Flt w = h * ButtonAspect(b, i);
    b.rect = Rect(Vec2(x - w, rect.max.y - h), Vec2(x, rect.max.y));
    x -= w;
  }
}

void Window::rectSet(const Rect &r) {
  // Taken before rect and client change, since the children and the parent are told both the old
  // and the new state.
  const Rect old_client = localClientRect(), old = rect;
  const Rect limits = sizeLimit();
  // When the limits cross, the upper one wins: size 3 with limits 5 and 4 gives 4.
  auto limited = [](Flt size, Flt lo, Flt hi) { return size < lo ? (lo < hi ? lo : hi) : size > hi ? hi : size; };
  const Flt w = limited(r.max.x - r.min.x, limits.min.x, limits.max.x);
  const Flt h = limited(r.max.y - r.min.y, limits.min.y, limits.max.y);
  // The left-top corner stays where it was asked for; a limited size moves the right and bottom
  // edges.
  rect = Rect(Vec2(r.min.x, r.max.y - h), Vec2(r.min.x + w, r.max.y));
  client = Shrunk(rect, padding());
  layoutButtons();
  const Rect new_client = localClientRect();
  for (GuiObj *c : list.children) c->parentClientRectChanged(&old_client, &new_client);
  // Null stands for not shown, so a hidden window reports null for both rectangles.
  if (parent) parent->childRectChanged(visible ? &old : nullptr, visible ? &rect : nullptr, *this);
}

void Window::move(const Vec2 &delta) {
  GuiObj::move(delta);
  // client and the button rectangles lie in the parent's coordinates and must follow rect. The
  // children are placed relative to the client's corner and need no change.
  client.min += delta, client.max += delta;
  for (Button &b : button) b.rect.min += delta, b.rect.max += delta;
}

Window &Window::setTitle(const Str &text) {
  title = text;
  return *this;
}

Window &Window::levelSet(Int l) {
  if (level != l) {
    level = l;
    reSort();
  }
  return *this;
}

Window &Window::skinSet(const GuiSkinPtr &s) {
  skin = s;
  for (Button &b : button) b.skin = s;
  // The same rectangle again: the new skin has its own paddings, so client and the buttons must be
  // worked out anew.
  rectSet(rect);
  return *this;
}

Window &Window::barVisible(Bool on) {
  if (bar_visible != on) {
    bar_visible = on;
    rectSet(rect);
  }
  return *this;
}

Window &Window::clientRectSet(const Rect &r) {
  const Rect pad = padding();
  // Grows r by what rectSet takes off again; the size limits still apply to the result.
  rectSet(Rect(r.min - pad.min, r.max + pad.max));
  return *this;
}

Window &Window::alphaSet(Flt a) {
  alpha = Clamp01(a);
  // draw_alpha is kept as the product of the two: fade 0.5 and alpha 0.8 give 0.4. Code that
  // changes either factor has to renew it.
  draw_alpha = fade * alpha;
  return *this;
}

void Window::hide() {
  if (visible) {
    // Read before the base hide, which may take the focus away; afterwards it could not be told
    // whether a sibling should get it.
    const Bool had_focus = GUI.window == this;
    GuiObj::hide();
    if (had_focus)
      if (GuiObjChildren *siblings = parent ? parent->children() : nullptr)
        for (Int i = siblings->elms() - 1; i >= 0; i--) {
          Window *other = dynamic_cast<Window *>((*siblings)[i]);
          if (other && other != this && other->shown()) {
            other->activate();
            break;
          }
        }
  }
  // Done for a window already hidden as well, so that a later fadeIn starts from 0.
  fade_state = WIN_STEADY;
  fade = draw_alpha = 0;
}

void Window::show() {
  GuiObj::show();
  draw_alpha = alpha;
  fade_state = WIN_STEADY;
  fade = 1;
}

void Window::toggleActivate() {
  if (!visible || obscured()) activate();
  else hide();
}

// A hidden window is activated (which shows it) and then fades from the fade it had.
void Window::fadeIn() {
  // A window that is fading out passes this test and turns round from its present fade, for
  // example 0.4, without a jump.
  if (fade_state == WIN_FADING_IN || (fade_state == WIN_STEADY && fade >= 1)) return;
  // Kept because activating can go through show, which sets fade to 1.
  const Flt from = fade;
  if (!visible) {
    activate();
    // Activation may leave the window hidden, and then no fade may be started.
    if (!visible) return;
  }
  if (!GUI.window_fade) return;
  fade = from;
  fade_state = WIN_FADING_IN;
  draw_alpha = alpha * fade;
}

void Window::fadeOut() {
  if (!visible) return;
  if (!GUI.window_fade) {
    hide();
    return;
  }
  fade_state = WIN_FADING_OUT;
  if (contains(GUI.menu)) GUI.menu->hide();
}

void Window::fadeToggle() {
  if (visible && fade_state != WIN_FADING_OUT) fadeOut();
  else fadeIn();
}

GuiPC Window::clientContext(const GuiPC &gpc) const { return ClientContext(gpc, *this, client, Vec2(0, 0), drawSkin()); }

GuiObj *Window::test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) {
  if (!visible || !gpc.visible || fadingOut()) return nullptr;
  const Bool resizable = flags & WIN_RESIZABLE;
  Rect r(rect.min + gpc.offset, rect.max + gpc.offset);
  if (resizable) r.extend(GUI.window_edge_grab);
  r.intersect(gpc.clip);
  if (pos.x < r.min.x || pos.x > r.max.x || pos.y < r.min.y || pos.y > r.max.y) return nullptr;
  // Set before the buttons and children are tested, so any of them can still replace it as the
  // wheel target.
  if (resizable) mouse_wheel = this;
  const GuiPC c(gpc, visible, !disabled);
  // Hits are sought in the reverse of the drawing order: draw paints the children, then buttons 0
  // to 2, so the third button is asked first and the children last.
  for (Int i = 2; i >= 0; i--)
    if (GuiObj *hit = button[i].test(c, pos, mouse_wheel)) return hit;
  if (GuiObj *hit = list.test(clientContext(gpc), pos, mouse_wheel)) return hit;
  return this;
}
}  // namespace XN
