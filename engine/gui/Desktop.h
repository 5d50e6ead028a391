#pragma once
// The root of a GUI tree: its children use screen coordinates, and its rect is the whole screen,
// (-D.w, -D.h) to (D.w, D.h), from its construction on (a constructed desktop is created) and
// again after every change of the display's size (GUI.resizeToScreen). Only the GUI's current
// desktop (made current by activate) is drawn, updated and hit, even when others are visible;
// the mouse over no child hits the desktop, which then takes the wheel unless a child claimed it.
#include "gui/GuiObj.h"

namespace XN {
class Desktop : public GuiObj {
 public:
  GuiObjChildren list;

  Desktop() { type = GO_DESKTOP, visible = true, rect = Screen(); }
  ~Desktop() override { Desktop::del(); }
  // Deleted, then created again: visible and spanning the screen.
  Desktop &create();
  // From itself nothing; from a desktop not created del; else its own children are deleted
  // (none are copied) and the GuiObj part copied.
  Desktop &operator=(const Desktop &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;
  void del() override;
  GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) override;
  void update(const GuiPC &gpc) override;
  void draw(const GuiPC &gpc) override;
  GuiObjChildren *children() override { return &list; }

  // The context the desktop hands its children.
  GuiPC context() const;
  Bool current() const;
  // (-D.w, -D.h) to (D.w, D.h).
  static Rect Screen();
};
}  // namespace XN
