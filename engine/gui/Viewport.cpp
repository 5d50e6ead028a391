/*
 * Sets up, copies, hit-tests and draws a rectangle whose content comes from a callback.
 * defaultParams samples the view parameters from the display once, so later changes to the
 * display's view do not reach them. draw saves the active camera and the view, installs its own
 * view through setView, runs the callback and puts both back.
 */
#include "gui/Viewport.h"

#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "gui/GuiSkin.h"
#include "gui/GuiWidget.h"

namespace XN {
Viewport &Viewport::create(Func draw, std::uintptr_t user_data) {
  del();
  user = user_data;
  func = draw;
  type = GO_VIEWPORT;
  visible = true;
  rect = Rect(Vec2(0, -0.3f), Vec2(0.3f, 0));
  rect_color = GuiSkin::borderColor();
  return defaultParams();
}

Viewport &Viewport::defaultParams() {
  const RenderViewport &view = D.view;
  fov_mode = view.fovMode;
  // One number is kept: the x component for FOV_X and FOV_ORTHO_X, otherwise y. setView passes it
  // as both components, so the mode finds it in either.
  fov = view.fovMode == FOV_X || view.fovMode == FOV_ORTHO_X ? view.fov.x : view.fov.y;
  from = view.from;
  range = view.range;
  return *this;
}

void Viewport::setView(const Rect &screen_rect) const {
  const Vec2 both(fov, fov);
  D.setView(screen_rect, from, range, &both, fov_mode);
}

void Viewport::setDisplayViewport() const { setView(screenRect()); }

void Viewport::del() {
  GuiObj::del();
  rect_color = Color(0, 0, 0, 0);
  fov_mode = 0;
  fov = from = range = 0;
  func = nullptr;
}

Viewport &Viewport::operator=(const Viewport &src) {
  if (!copyStarts(src)) return *this;
  copyFields(src);
  type = GO_VIEWPORT;
  rect_color = src.rect_color, fov_mode = src.fov_mode, fov = src.fov, from = src.from, range = src.range, func = src.func;
  return *this;
}

void Viewport::copyShared(const GuiObj &src) {
  if (const Viewport *p = dynamic_cast<const Viewport *>(&src))
    *this = *p;
  else
    GuiObj::copyShared(src);
}

GuiObj *Viewport::test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) {
  GuiObj *hit = GuiObj::test(gpc, pos, mouse_wheel);
  if (hit) mouse_wheel = this;
  return hit;
}

void Viewport::draw(const GuiPC &gpc) {
  if (!visible || !gpc.visible) return;
  const Rect r(rect.min + gpc.offset, rect.max + gpc.offset);
  if (func) {
    Rect seen(gpc.clip.min + D.pixelSize, gpc.clip.max - D.pixelSize);
    seen.intersect(r);
    if (seen.max.x >= seen.min.x && seen.max.y >= seen.min.y) {
      // Copies, not references: setView overwrites D.view and func may change the camera, and both
      // are restored from here afterwards.
      const Camera camera = ActiveCamera;
      const RenderViewport view = D.view;
      setView(r);
      // Held to the viewport: a frame's passes (bloom's composition among them) write the whole
      // target wherever the clip lets them.
      Rect inside = gpc.clip;
      inside.intersect(r);
      D.clip(&inside);
      func(*this);
      D.view = view;
      D.viewApply();
      camera.set();
    }
  }
  if (rect_color.a) {
    // Set again because the branch above leaves the clip narrowed to the viewport.
    D.clip(&gpc.clip);
    r.draw(rect_color, false);
  }
}
}  // namespace XN
