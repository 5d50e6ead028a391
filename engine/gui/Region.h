#pragma once
// Region (GO_REGION): a scrolled container. Its children lie in client coordinates (x from 0
// rightwards, y from 0 downwards, so negative) and scroll under a horizontal and a vertical
// SlideBar shown only when the content does not fit; a corner button between the bars pans the
// content twice as fast as it is dragged. The content size (the bars' lengths) follows the
// visible children's extent (the largest rect.max.x and -rect.min.y): it grows at once and is
// recomputed in full when the child that defined it shrinks, moves inward or leaves.
//
// The skin's region record draws the background panel (normal, tinted by normal_color) and the
// corner button (view, skin kind 3).
//
// File form (after the GuiObj block): version (var-uint, written 3), then
//   3: show_focus (byte), slidebar_size, client (min.x, min.y, max.x, max.y) (floats), the skin in
//      the compact identifier form;
//   2: as 3 with the skin by name or identifier;
//   1: as 2 without the skin, and a dropped string (32-bit length form) after the three objects;
//   0: as 1 with the dropped string in the terminated 8-bit form.
// Then the corner button, the horizontal and the vertical bar in their own forms. The children
// are not part of it. A later version or a short read leaves the region deleted and false.
// GUI thread only.
#include "gui/Button.h"
#include "gui/GuiObj.h"
#include "gui/GuiSkinPtr.h"
#include "gui/SlideBar.h"

namespace XN {
class Region : public GuiObj {
 public:
  static constexpr Flt ExtentEps = 0.000035f;  // content size changes smaller than this are ignored

  Bool show_focus = true;  // draws the keyboard highlight while the focus is in the region
  Flt slidebar_size = 0.05f;  // thickness of the bars, side of the corner button
  Button view;                // the corner button
  SlideBar slidebar[2];       // [0] horizontal (content width), [1] vertical (content height)
  Rect client{};              // the rectangle less the visible bars, in the parent's coordinates
  GuiSkinPtr skin;            // null: the GUI's default skin
  GuiObjChildren list;

  Region() = default;
  ~Region() override { Region::del(); }
  // From itself nothing; from a region not created del; else the children are deleted (none
  // are copied), the rest copied and the parts given to this region.
  Region &operator=(const Region &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  Region &create();
  Region &skinSet(const GuiSkinPtr &s, Bool also_parts = true);
  // The content size given, or (null) the children's extent.
  Region &virtualSize(const Vec2 *size);
  Region &removeSlideBars();
  Vec2 contentSize() const { return Vec2(slidebar[0].length, slidebar[1].length); }
  Vec2 scrollOffset() const { return Vec2(slidebar[0].offset, slidebar[1].offset); }
  GuiSkin *drawSkin() const;
  // The context the region hands its children.
  GuiPC clientContext(const GuiPC &gpc) const;

  void del() override;
  void rectSet(const Rect &r) override;
  void move(const Vec2 &delta) override;
  GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) override;
  void update(const GuiPC &gpc) override;
  void draw(const GuiPC &gpc) override;
  Bool save(File &f, const Str &path) const override;
  Bool load(File &f, const Str &path) override;
  void childRectChanged(const Rect *old_rect, const Rect *new_rect, GuiObj &child) override;
  GuiObjChildren *children() override { return &list; }
  Rect clientArea() const override { return client; }
  Vec2 childOrigin(const GuiObj &child) const override;

 private:
  void adoptParts();
  void layout();
  // Runs f with the parts' parent links cut, so that their changes do not report back.
  template <typename F> void detachedParts(F f);
  void pan(const Vec2 &delta);
  Bool loadData(File &f, const Str &path);
};
}  // namespace XN
