// Tabs: creation, insertion and removal, selection and layout (Tabs.h).
#include "gui/Tabs.h"

#include "gui/Gui.h"
#include "gui/GuiWidget.h"

namespace XN {
namespace {
constexpr Flt TabAspect = 2.8f;

Flt AspectRatio(Flt x) {
  const Flt a = x / TabAspect, b = TabAspect / x;
  return a > b ? a : b;
}
}  // namespace

Byte Tabs::AutoLayout(Int n, Flt w, Flt h) {
  // Guards the divisions below; with no tabs or no height the answer is a row.
  if (n <= 0 || h <= 0) return 1;
  // Four tabs over 0.8 x 0.1: a row gives aspect 2 (factor 1.4), a column 32 (factor about 11.4),
  // so the row is chosen.
  const Flt row = (w / n) / h, column = w / (h / n);
  return AspectRatio(row) < AspectRatio(column) ? 1 : 2;
}

void Tabs::clearTabs() {
  // The list holds plain pointers, so the tabs must be deleted before it is emptied.
  for (Int i = tab.elms() - 1; i >= 0; i--) delete &tabAt(i);
  tab.del();
}

void Tabs::del() {
  clearTabs();
  skin.clear();
  GuiObj::del();
  keep_selected = auto_size = immediate = false;
  layout = layout_used = 0;
  selected = -1;
  spacing = 0;
  user = nullptr, func = nullptr;
}

// Sets the parent and overwrites the tab's skin with this object's; kind and rectangle are left to
// the caller.
Tab &Tabs::adopt(Tab &t) {
  t.parent = this;
  t.skin = skin;
  return t;
}

template <typename C> Tabs &Tabs::createTexts(const C *const texts[], Int count, Bool sized) {
  // Besides freeing the former tabs this resets layout, spacing and selection. The new tabs get no
  // rectangles here; that takes a rectSet.
  del();
  visible = true;
  type = GO_TABS;
  auto_size = sized;
  for (Int i = 0; i < count; i++) {
    Tab *t = new Tab;
    tab.New() = t;
    t->create(texts && texts[i] ? Str(texts[i]) : Str());
    adopt(*t);
  }
  assignKinds();
  return *this;
}

Tabs &Tabs::create(CChar8 *const texts[], Int count, Bool sized) { return createTexts(texts, count, sized); }
Tabs &Tabs::create(CChar *const texts[], Int count, Bool sized) { return createTexts(texts, count, sized); }

Tabs &Tabs::operator=(const Tabs &src) {
  if (!copyStarts(src)) return *this;
  del();
  copyFields(src);
  type = GO_TABS;
  keep_selected = src.keep_selected, auto_size = src.auto_size, immediate = src.immediate;
  layout = src.layout, layout_used = src.layout_used, selected = src.selected, spacing = src.spacing;
  user = src.user, func = src.func, skin = src.skin;
  for (Int i = 0; i < src.tabs(); i++) {
    Tab *t = new Tab;
    tab.New() = t;
    *t = src.tabAt(i);
    // The copied tab belongs to this object, not to the source. Its page stays empty, as Tab's
    // assignment does not copy pages.
    t->parent = this;
  }
  return *this;
}

void Tabs::copyShared(const GuiObj &src) {
  if (const Tabs *t = dynamic_cast<const Tabs *>(&src)) *this = *t;
  else GuiObj::copyShared(src);
}

Tab &Tabs::New(const Str &text, Int index) {
  if (index < 0 || index > tabs()) index = tabs();
  // Keeps the selection on the same tab: with 2 selected, inserting at 1 makes it 3, inserting at
  // 3 leaves it. With none selected, -1 is below each valid index and stays.
  if (selected >= index) selected++;
  Tab *t = new Tab;
  tab.NewAt(index) = t;
  t->create(text);
  adopt(*t);
  // One more tab changes the share of all the others, so the whole row or column is laid out again
  // with the stored spacing and sizing.
  rectSet(rect);
  return *t;
}

Tabs &Tabs::remove(Int index) {
  if (index < 0 || index >= tabs()) return *this;
  // With 3 selected, removing 1 makes it 2. Unlike set, this neither plays a sound nor calls the
  // change function, even when the selected tab goes.
  if (index == selected) selected = -1;
  else if (index < selected) selected--;
  delete &tabAt(index);
  tab.remove(index, true);
  rectSet(rect);
  return *this;
}

Tabs &Tabs::set(Int index, Int sound) {
  if (index < 0 || index >= tabs()) {
    if (keep_selected) return *this;
    index = -1;
  }
  // Selecting the selected tab again does nothing: no sound and no call.
  if (index == selected) return *this;
  // Asked before the selection changes, as the answer decides where the focus goes further down.
  const Bool focus_inside = contains(GUI.kb);
  if (keep_selected && selected >= 0 && selected < tabs()) {
    Tab &was = tabAt(selected);
    was.lit = !disabled && GUI.ms == &was ? 1 : 0;  // it was not updated while selected
  }
  selected = index;
  for (Int i = 0; i < tabs(); i++) tabAt(i).Button::set(i == selected);
  if (keep_selected && selected >= 0) tabAt(selected).lit = 0;
  if (focus_inside) selected >= 0 ? tabAt(selected).kbSet() : kbSet();
  if (sound > 0) return *this;
  if (sound == 0) GUI.playClickSound();
  // Comes last, so that a function run at once finds the selection, the on states and the focus
  // already settled.
  WidgetCall(func, user, immediate);
  return *this;
}

Tabs &Tabs::funcSet(void (*f)(Ptr), Ptr u, Bool at_once) {
  func = f, user = u, immediate = at_once;
  return *this;
}

Tabs &Tabs::keepSelected(Bool on) {
  keep_selected = on;
  return *this;
}

Tabs &Tabs::layoutMode(Byte mode) {
  if (mode > 3) mode = 3;
  if (mode == layout) return *this;
  layout = mode;
  // Reached only when the mode really changes; it lays the tabs out again in the unchanged
  // rectangle.
  return rectSet(rect, spacing, auto_size);
}

Tabs &Tabs::skinSet(const GuiSkinPtr &new_skin) {
  skin = new_skin;
  // Replaces the skin of each tab, including one that was given a skin of its own.
  for (Int i = 0; i < tabs(); i++) tabAt(i).skin = new_skin;
  return *this;
}

void Tabs::descSet(const Str &text) {
  GuiObj::descSet(text);
  for (Int i = 0; i < tabs(); i++) tabAt(i).descSet(text);
}

void Tabs::move(const Vec2 &delta) {
  GuiObj::move(delta);
  for (Int i = 0; i < tabs(); i++) tabAt(i).move(delta);
}

void Tabs::assignKinds() {
  Int first = -1, last = -1;
  for (Int i = 0; i < tabs(); i++)
    if (tabAt(i).type) {
      if (first < 0) first = i;
      last = i;
    }
  const Byte base = layout_used == 1 ? 7 : 10;
  for (Int i = 0; i < tabs(); i++) {
    Tab &t = tabAt(i);
    if (t.skin_kind >= 13 && t.skin_kind <= 16) continue;
    // A row of four gets 7, 8, 8, 9. The test for the first comes before the one for the last, so
    // a single tab takes the first kind.
    t.skin_kind = i == first ? base : i == last ? base + 2 : base + 1;
  }
}

Tabs &Tabs::rectSet(const Rect &r, Flt gap, Bool sized) {
  auto_size = sized;
  GuiObj::rectSet(r);
  spacing = gap;
  const Int n = tabs();
  // Rectangle, spacing and sizing are stored by now, so tabs added later are laid out with them;
  // the return also avoids dividing by zero.
  if (!n) return *this;
  const Flt w = rect.max.x - rect.min.x, h = rect.max.y - rect.min.y;
  layout_used = layout ? layout : AutoLayout(n, w, h);
  // Needs layout_used from the line above, which selects the row or the column kinds.
  assignKinds();
  if (layout_used != 1) {
    // Columns fill from the top down: height 0.32, three tabs and spacing 0.01 give tabs 0.1 high,
    // their tops at 0, 0.11 and 0.22 below the upper edge.
    const Flt g = (h - (n - 1) * spacing) / n;
    for (Int i = 0; i < n; i++) {
      const Flt top = rect.max.y - i * (g + spacing);
      tabAt(i).rectSet(Rect(Vec2(rect.min.x, top - g), Vec2(rect.max.x, top)));
    }
    return *this;
  }
  const Flt d = w - (n - 1) * spacing;
  Flt texts = 0;
  if (auto_size)
    for (Int i = 0; i < n; i++) texts += tabAt(i).textWidth(h);
  Flt x = rect.min.x;
  for (Int i = 0; i < n; i++) {
    Tab &t = tabAt(i);
    // What the texts leave of d is shared equally: d = 1 with texts 0.2 and 0.4 gives 0.4 and 0.6.
    // When the texts are too wide the share is negative: 0.6 and 0.8 shrink to 0.4 and 0.6. Either
    // way the widths add up to d.
    const Flt tw = auto_size ? t.textWidth(h) + (d - texts) / n : d / n;
    t.rectSet(Rect(Vec2(x, rect.min.y), Vec2(x + tw, rect.max.y)));
    x += tw + spacing;
  }
  return *this;
}

void Tabs::parentClientRectChanged(const Rect *old_client, const Rect *new_client) {
  for (Int i = 0; i < tabs(); i++) tabAt(i).parentClientRectChanged(old_client, new_client);
}
}  // namespace XN
