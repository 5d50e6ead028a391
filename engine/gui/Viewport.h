#pragma once
// Viewport (the GUI object kind "Viewport", GO_VIEWPORT): a rectangle the program draws its own
// content into (typically a 3-D view) from within the GUI's draw. Drawing sets the display's
// view over the viewport's screen rectangle with its own field of view and clip distances,
// calls func (only when the rectangle, shrunk by a pixel on every side of the clip, is not
// clipped away whole) with the clip held to the rectangle, then puts back the view and the active camera that were current; the
// outline in rect_color (alpha 0: none) is drawn after it in any case. Pointing at it makes it
// the GUI's wheel target.
//
// File form (after the GuiObj block): version (var-uint, written 1), then rect_color (r, g, b,
// a; version 0: b, g, r, a). The view parameters come from the display's view when loaded; func
// and user are the program's to set again. Another version or a short read leaves the viewport
// deleted and false. GUI thread only.
#include "gui/GuiObj.h"
#include "math/Color.h"

namespace XN {
class Viewport : public GuiObj {
 public:
  using Func = void (*)(Viewport &viewport);

  Color rect_color{0, 0, 0, 0};
  Int fov_mode = 0;  // FOV_MODE
  Flt fov = 0;       // both components of the view's field of view
  Flt from = 0, range = 0;
  Func func = nullptr;

  Viewport() = default;
  ~Viewport() override { Viewport::del(); }
  Viewport &operator=(const Viewport &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  // Rect (0, -0.3) to (0.3, 0), the outline in the skin's border colour, the display's view.
  Viewport &create(Func draw = nullptr, std::uintptr_t user_data = 0);
  // fov_mode, fov, from and range from the display's current view.
  Viewport &defaultParams();
  // The display's view over the screen rectangle with this viewport's parameters.
  void setDisplayViewport() const;

  void del() override;
  GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) override;
  void draw(const GuiPC &gpc) override;
  Bool save(File &f, const Str &path) const override;
  Bool load(File &f, const Str &path) override;

 private:
  void setView(const Rect &screen_rect) const;
};
}  // namespace XN
