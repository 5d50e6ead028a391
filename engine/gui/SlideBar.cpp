/*
 * Keeps a scroll bar's state and turns it into the rectangles of its slider and arrows. Changes of
 * offset made by the scrolling methods go through store, which queues func when the value differs
 * and then calls layout. Callers clamp to 0 .. maxOffset first, as store does not check. A glide
 * only sets offset_target and scrolling here; the frame update moves the offset. Anything that
 * alters lengths, skin, arrows or rectangle must be followed by layout, since drawing, hit testing
 * and dragging read the button rectangles it leaves.
 */
#include "gui/SlideBar.h"

#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/GuiWidget.h"

namespace XN {
namespace {
Flt Clamp(Flt v, Flt lo, Flt hi) { return v < lo ? lo : v > hi ? hi : v; }
Flt Sign(Flt v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// The skin kinds of the start and end buttons: the left arrow is kind 4, the right arrow kind 6;
// a vertical bar draws the right arrow at its top.
Byte StartKind(Bool vertical) { return vertical ? 6 : 4; }
Byte EndKind(Bool vertical) { return vertical ? 4 : 6; }

// Whether the skin's record of an arrow kind draws anything.
Bool ArrowShows(const Button &b) {
  const GuiSkin *s = b.drawSkin();
  const GuiSkin::ButtonImage *record = s ? ButtonOverlay(*s, b.skin_kind) : nullptr;
  return record && (record->normal.get() || record->image.get());
}
}  // namespace

// Resets only the bar's own plain fields; del handles the skin, the buttons and the GuiObj part.
void SlideBar::clearBar() {
  track_mode = SB_TRACK_PAGE;
  scroll_immediate = scrolling = vertical = usable = false;
  focusable = true;
  offset_target = offset = visible_length = length = 0;
  step_fraction = 0.5f, step_constant = 0, button_speed = 1.5f, button_size = 0;
  user = nullptr, func = nullptr;
}

void SlideBar::del() {
  skin.clear();
  for (Int i = 2; i >= 0; i--) button[i].del();
  GuiObj::del();
  clearBar();
}

// Needed after create and load: the buttons must point to this bar, and their kinds must agree
// with vertical. Any kind a button already holds is overwritten.
void SlideBar::adoptButtons() {
  const Byte kinds[3] = {5, StartKind(vertical), EndKind(vertical)};
  for (Int i = 0; i < 3; i++) {
    button[i].parent = this;
    button[i].skin_kind = kinds[i];
  }
}

SlideBar &SlideBar::create() {
  del();
  visible = true;
  usable = true;
  // Gives a maxOffset of 10 and a slider covering 1/11 of the track, before the minimum slider
  // size is applied.
  visible_length = 1, length = 11;
  for (Button &b : button) {
    b.create(Str());
    b.mode = BUTTON_HOLD;
    b.focusable = false;
  }
  type = GO_SLIDEBAR;
  adoptButtons();
  layout();
  return *this;
}

SlideBar &SlideBar::operator=(const SlideBar &src) {
  if (!copyStarts(src)) return *this;
  copyFields(src);
  type = GO_SLIDEBAR;
  track_mode = src.track_mode, scroll_immediate = src.scroll_immediate, scrolling = src.scrolling, vertical = src.vertical;
  usable = src.usable, focusable = src.focusable;
  offset_target = src.offset_target, offset = src.offset, visible_length = src.visible_length, length = src.length;
  step_fraction = src.step_fraction, step_constant = src.step_constant, button_speed = src.button_speed, button_size = src.button_size;
  user = src.user, func = src.func;
  skin = src.skin;
  for (Int i = 0; i < 3; i++) {
    button[i] = src.button[i];
    // The buttons are embedded, so each copy must name this bar as parent and not the source.
    button[i].parent = this;
  }
  return *this;
}

void SlideBar::copyShared(const GuiObj &src) {
  if (const SlideBar *b = dynamic_cast<const SlideBar *>(&src))
    *this = *b;
  else
    GuiObj::copyShared(src);
}

SlideBar &SlideBar::funcSet(void (*f)(Ptr), Ptr u) {
  func = f, user = u;
  return *this;
}

SlideBar &SlideBar::call() {
  WidgetCall(func, user, false);
  return *this;
}

Flt SlideBar::maxOffset() const { return length > visible_length ? length - visible_length : 0; }

// With content shorter than the visible part the range is negative, but the clamped offset is then
// 0 and so is the result.
Flt SlideBar::frac() const {
  const Flt range = length - visible_length;
  return range ? offset / range : 0;
}

void SlideBar::store(Flt value, Bool quiet) {
  if (value != offset) {
    offset = value;
    if (!quiet) call();
  }
  // Runs even when the offset is unchanged, because setLengths may have altered the slider's size
  // alone.
  layout();
}

// Shrinking content can pull the offset back: at offset 4, lengths of 2 visible out of 5 give a
// maximum of 3, so 3 is stored and func is queued. A running glide keeps its target, which
// glideStep limits to the new range.
SlideBar &SlideBar::setLengths(Flt visible, Flt total) {
  if (!type) return *this;
  visible_length = visible > 0 ? visible : 0;
  length = total > 0 ? total : 0;
  usable = length > visible_length + UsableMargin;
  store(Clamp(offset, 0, maxOffset()), false);
  return *this;
}

SlideBar &SlideBar::offsetSet(Flt value, Bool stop_glide, Bool quiet) {
  if (stop_glide) scrolling = false;
  store(Clamp(value, 0, maxOffset()), quiet);
  return *this;
}

SlideBar &SlideBar::offsetFrac(Flt f, Bool quiet) {
  scrolling = false;
  // The outer clamp covers content shorter than the visible part, where the product is not
  // positive.
  store(Clamp((length - visible_length) * Clamp(f, 0, 1), 0, maxOffset()), quiet);
  return *this;
}

SlideBar &SlideBar::scroll(Flt delta, Bool immediate) {
  const Flt top = maxOffset();
  if (immediate) {
    // The target shifts together with the offset, so a running glide keeps its remaining distance
    // unless an end of the range cuts it short.
    if (scrolling) offset_target = Clamp(offset_target + delta, 0, top);
    store(Clamp(offset + delta, 0, top), false);
  } else {
    // Repeated notches add up while the direction holds. At offset 2 gliding to 5, a delta of 1
    // makes the target 6; a delta of -1 drops the old target and aims at 1.
    const Bool onwards = scrolling && Sign(offset_target - offset) == Sign(delta);
    offset_target = Clamp((onwards ? offset_target : offset) + delta, 0, top);
    scrolling = true;
  }
  return *this;
}

// The start is tested first, so it wins when both ends are out of view. With 1 of 11 visible at
// offset 0, a max of 3 gives target 2. Passing length twice aims at the last offset, as the End
// key does. If the range is already in view, a running glide is cancelled.
SlideBar &SlideBar::scrollFit(Flt min, Flt max, Bool immediate) {
  const Flt lo = Clamp(min, 0, maxOffset()), hi = Clamp(max, 0, length);
  if (lo < offset) {
    offset_target = lo, scrolling = true;
  } else if (hi > offset + visible_length) {
    offset_target = hi - visible_length, scrolling = true;
  } else {
    offset_target = offset, scrolling = false;
  }
  if (immediate) {
    scrolling = false;
    store(Clamp(offset_target, 0, maxOffset()), false);
  }
  return *this;
}

SlideBar &SlideBar::speeds(Flt fraction, Flt constant, Bool immediate, Flt arrow_speed) {
  step_fraction = fraction > 0 ? fraction : 0;
  step_constant = constant > 0 ? constant : 0;
  scroll_immediate = immediate;
  button_speed = arrow_speed > 0 ? arrow_speed : 0;
  return *this;
}

SlideBar &SlideBar::focusableSet(Bool can) {
  focusable = can;
  if (!can && GUI.kb == this) kbClear();
  return *this;
}

SlideBar &SlideBar::skinSet(const GuiSkinPtr &s) {
  skin = s;
  for (Button &b : button) b.skin = s;
  layout();
  return *this;
}

SlideBar &SlideBar::removeSideButtons() {
  button[1].del();
  button[2].del();
  layout();
  return *this;
}

void SlideBar::descSet(const Str &text) {
  GuiObj::descSet(text);
  for (Button &b : button) b.descSet(text);
}

void SlideBar::rectSet(const Rect &r) {
  GuiObj::rectSet(r);
  // A square bar counts as horizontal. The arrow kinds are swapped on a change of direction before
  // layout runs, because layout asks the skin about the current kind.
  const Bool now_vertical = rect.max.y - rect.min.y > rect.max.x - rect.min.x;
  if (now_vertical != vertical) {
    vertical = now_vertical;
    if (button[1].type) button[1].skin_kind = StartKind(vertical);
    if (button[2].type) button[2].skin_kind = EndKind(vertical);
  }
  button_size = vertical ? rect.max.x - rect.min.x : rect.max.y - rect.min.y;
  layout();
}

void SlideBar::move(const Vec2 &delta) {
  GuiObj::move(delta);
  for (Button &b : button) b.rect.min += delta, b.rect.max += delta;
}

// Relies on layout giving a hidden or deleted arrow a rectangle of no length at its end of the
// bar, so the track then reaches that end.
Rect SlideBar::track() const {
  Rect t = rect;
  if (vertical) t.min.y = button[2].rect.max.y, t.max.y = button[1].rect.min.y;
  else t.min.x = button[1].rect.max.x, t.max.x = button[2].rect.min.x;
  return t;
}

// Splits the bar into arrows and track, then places the slider by frac. For a horizontal bar 10
// long and 1 thick with both arrows shown, l is 1 and h is 8. Showing 1 of 11 gives a slider of
// 0.73, raised to 0.9; at half way its left edge is (8 - 0.9) * 0.5 + 1 = 4.55 from the bar's.
void SlideBar::layout() {
  Bool shown[3] = {true, false, false};
  Int n = 0;
  for (Int i = 1; i < 3; i++) {
    Button &b = button[i];
    if (!b.type) continue;
    shown[i] = ArrowShows(b);
    b.visible = shown[i];
    n += shown[i];
  }
  const Flt bar = vertical ? rect.max.y - rect.min.y : rect.max.x - rect.min.x;
  // On a short bar the shown arrows share the length: two arrows on a bar 1.5 long and 1 thick get
  // 0.75 each, leaving no track.
  const Flt l = n ? (button_size < bar / n ? button_size : bar / n) : 0;
  const Flt h = bar - n * l;
  Flt s = length > 0 ? Clamp(visible_length / length, 0, 1) * h : 0;
  const Flt least = 0.9f * button_size < h ? 0.9f * button_size : h;
  if (s < least) s = least;
  const Flt f = frac();
  // Used as factors of 0 or 1, so a hidden arrow collapses to no size.
  const Flt a = shown[1], b = shown[2];
  if (vertical) {
    const Flt top = rect.max.y - (h - s) * f - a * l;
    button[0].rect = Rect(Vec2(rect.min.x, top - s), Vec2(rect.max.x, top));
    button[1].rect = Rect(Vec2(rect.min.x, rect.max.y - a * l), Vec2(rect.min.x + a * button_size, rect.max.y));
    button[2].rect = Rect(Vec2(rect.max.x - b * button_size, rect.min.y), Vec2(rect.max.x, rect.min.y + b * l));
  } else {
    const Flt left = rect.min.x + (h - s) * f + a * l;
    button[0].rect = Rect(Vec2(left, rect.min.y), Vec2(left + s, rect.max.y));
    button[1].rect = Rect(Vec2(rect.min.x, rect.max.y - a * button_size), Vec2(rect.min.x + a * l, rect.max.y));
    button[2].rect = Rect(Vec2(rect.max.x - b * l, rect.min.y), Vec2(rect.max.x, rect.min.y + b * button_size));
  }
  for (Button &btn : button) btn.vertical = vertical;
}

GuiObj *SlideBar::test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) {
  if (!GuiObj::test(gpc, pos, mouse_wheel)) return nullptr;
  if (usable) mouse_wheel = this;
  const GuiPC c(gpc, visible, !disabled);
  // The reverse of the drawing order, so where buttons overlap the one drawn last is hit. A miss
  // on all three returns the bar itself, which is what trackInput looks for.
  for (Int i : {2, 1, 0})
    if (GuiObj *hit = button[i].test(c, pos, mouse_wheel)) return hit;
  return this;
}
}  // namespace XN
