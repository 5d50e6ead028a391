// Drag and drop: a drag follows the mouse's button 0 or one touch; it starts moving when the
// pointer reports dragging, drops where the pointer lets go over an object and is cancelled by
// mouse button 1, by a drop over nothing, by dragCancel or by a new drag.
#include "gui/Gui.h"
#include "image/Image.h"
#include "input/Mouse.h"
#include "input/Touch.h"
#include "services/ProcessCalls.h"

namespace XN {
void GuiClass::startDrag(Touch *touch) {
  dragCancel();
  dragging = true;
  drag_started = false;
  drag_touch = touch ? touch->id : 0;
  if (touch) touch->scrolled = false;
  drag_start = touch ? touch->pos : Ms.pos;
}

void GuiClass::drag(const Str &name, Touch *touch) {
  startDrag(touch);
  drag_name = name;
  drag_user = nullptr;
  drag_start_func = nullptr;
  drag_cancel_func = nullptr;
  drag_finish_func = nullptr;
}

void GuiClass::drag(void (*finish)(Ptr, GuiObj *, const Vec2 &), Ptr user, Touch *touch, void (*start)(Ptr),
                    void (*cancel)(Ptr)) {
  startDrag(touch);
  drag_name.clear();
  drag_user = user;
  drag_start_func = start;
  drag_cancel_func = cancel;
  drag_finish_func = finish;
}

void GuiClass::dragCancel() {
  if (auto cancel = drag_cancel_func) {
    drag_cancel_func = nullptr;
    if (drag_started) cancel(drag_user);
  }
  dragging = drag_started = false;
}

Vec2 GuiClass::dragPos() const {
  if (!dragging) return {0, 0};
  if (drag_touch)
    if (const Touch *touch = FindTouch(drag_touch)) return touch->pos;
  return Ms.pos;
}

void GuiClass::drawDrag() const {
  const Image *image = image_drag.get();
  if (!drag_started || !image || image->size().x <= 0) return;
  const Vec2 pos = dragPos();
  image->draw(Rect(Vec2(pos.x - 0.03f, pos.y), Vec2(pos.x + 0.03f, pos.y + 0.06f * image->size().y / image->size().x)));
}

void GuiClass::updateDrag() {
  Touch *touch = drag_touch ? FindTouch(drag_touch) : nullptr;
  Bool held = false;
  if (!drag_touch) {
    if (!Ms.bp(1)) held = Ms.b(0) && !Ms.br(0);
  } else {
    held = touch && !touch->rs();
  }
  if (held) {
    if (!drag_started && (touch ? touch->dragging : Ms.dragging)) {
      drag_started = true;
      if (drag_start_func) drag_start_func(drag_user);
    }
    return;
  }
  const Bool dropped = drag_touch ? touch != nullptr : !Ms.bp(1);
  if (dropped && drag_started) {
    const Vec2 pos = touch ? touch->pos : Ms.pos;
    if (GuiObj *target = touch ? objAt(pos) : ms_over) {
      if (drag_name.length()) ProcessServices.used().dropName(drag_name, target, pos);
      if (drag_finish_func) drag_finish_func(drag_user, target, pos);
      drag_cancel_func = nullptr;
      if (!menu)
        if (GuiObj *under = objAt(pos)) under->activate();
    }
  }
  dragCancel();
}
}  // namespace XN
