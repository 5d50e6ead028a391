#pragma once
// The root of a GUI tree: its children use screen coordinates. Only the GUI's current desktop
// (made current by activate) is drawn, updated and hit, even when others are visible; the mouse
// over no child hits the desktop, which then takes the wheel unless a child claimed it.
#include "gui/GuiObj.h"

namespace XN {
class Desktop : public GuiObj {
 public:
  GuiObjChildren list;

  ~Desktop() override { Desktop::del(); }
  // Created, visible, spanning the given screen rectangle.
  Desktop &create(const Rect &screen);
  void del() override;
  GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) override;
  void update(const GuiPC &gpc) override;
  void draw(const GuiPC &gpc) override;
  GuiObjChildren *children() override { return &list; }

  // The context the desktop hands its children.
  GuiPC context() const;
  Bool current() const;
};
}  // namespace XN
