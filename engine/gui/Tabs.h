#pragma once
// Tabs (GUI object kind GO_TABS): a row or a column of tab buttons of which at most one is
// selected. Each Tab (GO_TAB) is a toggle Button that also holds child objects: its page. Only
// the selected tab's page is shown, updated as visible and hit-tested; a page's children lie in
// the same coordinates as the Tabs object itself (not moved by their tab).
//
// Arrangement: layout 1 a row, 2 and 3 a column, 0 automatic: with n tabs over w x h, a row's tab
// aspect (w / n) / h and a column's w / (h / n) are each compared with 2.8 by max(x / 2.8,
// 2.8 / x); the row wins when its ratio is strictly smaller. Skin kinds: a row's first, middle
// and last tabs take kinds 7, 8, 9, a column's 10, 11, 12 (a single tab the first); kinds 13 to 16
// set by Tab::kind stay.
//
// Selection (set): an index outside the tabs is none, except with keep_selected, when nothing
// happens; every tab's on state follows (its own press function runs when it changes); a
// keyboard focus inside the Tabs moves to the selected tab. sound 0 plays the click sound and
// calls the change function, sound < 0 calls it silently, sound > 0 neither.
//
// File form, after the GuiObj block: version (var-uint, written 1), then
//   1: keep_selected, auto_size (bytes), selected (Int32), spacing (Flt), layout (byte), the skin
//      (File::putNameOrID relative to the path), the tab count (var-uint), each tab in the
//      Button's form;
//   0: an ignored 32-bit-length string, keep_selected, auto_size, selected, spacing, layout, the
//      tab count (Int32), each tab in the Button's form (loaded enabled).
// The tab count is checked against the bytes left before any tab is made; a stored selection
// outside the loaded tabs reads as none. An unknown version or a short read leaves the Tabs
// deleted and false. A tab's page is not saved. GUI thread only.
#include "gui/Button.h"
#include "memory/Memc.h"

namespace XN {
class Tab : public Button {
 public:
  GuiObjChildren page;

  Tab() = default;
  ~Tab() override { Tab::del(); }
  // The Button part and the type; the page is emptied, not copied.
  Tab &operator=(const Tab &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  // An empty page, a toggle button with the text: skin kind 8, not focusable, no pixel alignment.
  Tab &create(const Str &caption);
  // A kind the automatic assignment leaves alone: 14 (a and b), 13 (b only), 16 (a only), 15.
  Tab &kind(Bool a, Bool b);

  void del() override;
  Bool load(File &f, const Str &path) override;
  void parentClientRectChanged(const Rect *old_client, const Rect *new_client) override;
  GuiObjChildren *children() override { return &page; }
};

class Tabs : public GuiObj {
 public:
  Bool keep_selected = false;  // the user cannot turn the selected tab off
  Bool auto_size = false;      // in a row each tab is its text's width plus an equal share
  Bool immediate = false;      // func runs at once instead of from the GUI's queue
  Byte layout = 0;             // 0 automatic, 1 row, 2 and 3 column
  Byte layout_used = 0;        // the arrangement in effect
  Int selected = -1;
  Flt spacing = 0;  // between neighbouring tabs
  Ptr user = nullptr;
  void (*func)(Ptr user) = nullptr;
  GuiSkinPtr skin;
  Memc<Tab *> tab;  // owned, in order

  Tabs() = default;
  ~Tabs() override { Tabs::del(); }
  Tabs &operator=(const Tabs &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  // count tabs with the texts (null: empty texts).
  Tabs &create(CChar8 *const texts[], Int count, Bool auto_size = false);
  Tabs &create(CChar *const texts[], Int count, Bool auto_size = false);
  Int tabs() const { return tab.elms(); }
  Tab &tabAt(Int i) const { return *tab[i]; }
  // A tab inserted at index (outside the tabs: at the end), the selection kept on its tab.
  Tab &New(const Str &text, Int index = -1);
  // Out of range: nothing. The selected tab's removal leaves none selected.
  Tabs &remove(Int index);
  Tabs &set(Int index, Int sound = 0);
  Tabs &toggle(Int index, Int sound = 0) { return set(index == selected ? -1 : index, sound); }
  Tabs &funcSet(void (*f)(Ptr user), Ptr u = nullptr, Bool at_once = false);
  Tabs &keepSelected(Bool on);
  Tabs &layoutMode(Byte mode);
  Tabs &rectSet(const Rect &r, Flt gap, Bool sized);
  Tabs &skinSet(const GuiSkinPtr &new_skin);
  // The automatic arrangement for n tabs over a rectangle: 1 row, 2 column.
  static Byte AutoLayout(Int n, Flt w, Flt h);

  void del() override;
  void descSet(const Str &text) override;
  void rectSet(const Rect &r) override { rectSet(r, spacing, auto_size); }
  void move(const Vec2 &delta) override;
  GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) override;
  void update(const GuiPC &gpc) override;
  void draw(const GuiPC &gpc) override;
  Bool save(File &f, const Str &path) const override;
  Bool load(File &f, const Str &path) override;
  void parentClientRectChanged(const Rect *old_client, const Rect *new_client) override;

 private:
  template <typename C> Tabs &createTexts(const C *const texts[], Int count, Bool sized);
  Tab &adopt(Tab &t);
  void assignKinds();
  void clearTabs();
  Bool loadData(File &f, const Str &path);
  Bool loadTabs(File &f, const Str &path, UInt count, Bool enable);
};
}  // namespace XN
