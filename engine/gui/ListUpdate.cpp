// A list's frame of input: zoom by Ctrl + wheel, the mouse, touches and taps, the keys of the
// keyboard focus and type-to-search, then the header buttons.
#include "gui/Gui.h"
#include "gui/GuiWidget.h"
#include "gui/GuiKeys.h"
#include "gui/List.h"
#include "gui/Region.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/Touch.h"
#include "math/Vec2.h"
#include "services/Time.h"

namespace XN {
namespace {

Int WrapRows(Int row, Int rows) { return ((row % rows) + rows) % rows; }
Int ClampRows(Int row, Int rows) { return row < 0 ? 0 : row >= rows ? rows - 1 : row; }
}  // namespace

GuiPC _List::ownContext(const GuiPC &gpc) const {
  GuiPC own(gpc, visible, !disabled);
  own.offset = gpc.offset + Vec2(rect.min.x, rect.max.y);
  return own;
}

void _List::update(const GuiPC &gpc) {
  lit = -1;
  if (disabled || !gpc.enabled) {
    if (cur_mode == LCM_MOUSE) {
      cur = -1;
      if (setSel(-1)) queueSelChanged();
    }
    return;
  }
  if (!visible || !gpc.visible || !visible_elms) return;
  if (GUI.wheel == this && Kb.ctrl && Ms.wheel && (flags & LIST_SCALABLE)) {
    const Flt s = Ms.wheel * 0.2f;
    zoomSet(zoom * (s >= 0 ? 1 + s : 1 / (1 - s)));
    Ms.eatWheel();
  }
  const GuiPC own = ownContext(gpc);
  Bool changed = false;
  const Int before = cur;
  updatePointers(own, changed);
  const Int pointed = cur;
  if (GUI.kb == this) updateKeys(changed);
  // A cursor moved by the keys, the search or a click comes into view; one following the
  // pointer in LCM_MOUSE is already under it.
  if (cur != before && UInt(cur) < UInt(visible_elms) && !(cur_mode == LCM_MOUSE && cur == pointed))
    scrollTo(cur, search_len > 0);
  GuiPC header(own, columnsShown(), true);
  for (Int i = columns.elms() - 1; i >= 0; i--) columns[i].update(header);
  list.update(own);
  if (changed) queueSelChanged();
}

void _List::updatePointers(const GuiPC &own, Bool &changed) {
  if (GUI.ms == this) {
    if (GUI.ms_over == this) lit = screenToVis(Ms.pos, &own);
    if (Ms.bp(0) || (cur_mode == LCM_MOUSE && WidgetMouseMoved())) changed |= processSel(lit, 0, Ms.bp(0), 0);
  } else {
    if (cur_mode == LCM_MOUSE && WidgetMouseMoved()) {
      cur = -1;
      changed |= setSel(-1);
    }
    if (GUI.ms_over == this && GUI.drag_started) lit = screenToVis(Ms.pos, &own);
  }
  for (Int i = Touches.elms() - 1; i >= 0; i--) {
    const Touch &t = Touches[i];
    if (t.guiObj != this || !t.on()) continue;
    changed |= processSel(screenToVis(t.pos, &own), 0, t.pd(), Int(t.id));
    break;
  }
  if (touch_sel < 0) return;
  // A press inside a multiple selection kept it (a drag may start from it); a tap releasing it
  // unmoved selects that row alone.
  const Touch *t = touch_sel_id ? FindTouch(UInt(touch_sel_id)) : nullptr;
  const Bool held = touch_sel_id ? t && t->on() : Ms.b(0);
  const Bool tapped = touch_sel_id ? t && t->tapped() : Ms.tapped(0);
  if (held) return;
  if (tapped && touch_sel < visible_elms) changed |= processSel(touch_sel, 0, false, 0);
  touch_sel = -1;
}

Bool _List::selectAll() {
  Bool complete = true;
  for (Int s : sel)
    if (absToVis(s) < 0) complete = false;
  if (complete) {
    // Every row's element must be in the selection (which holds no duplicates).
    Int rows_in = 0;
    for (Int s : sel) rows_in += absToVis(s) >= 0;
    complete = rows_in == visible_elms;
  }
  if (complete) return false;
  if (sel_changing) sel_changing(sel_changing_user);
  sel.setNum(visible_elms);
  for (Int v = 0; v < visible_elms; v++) sel[v] = vis_to_abs[v];
  return true;
}

void _List::updateKeys(Bool &changed) {
  const GuiKeyNumbers &keys = GuiKeys(), &vk = GuiVirtualKeys();
  const Int last = visible_elms - 1;
  if (Kb.ctrl) {
    if (Kb.bp(keys.a) && !Kb.shift && !Kb.alt && (flags & LIST_MULTI_SEL)) {
      Kb.eat(keys.a);
      changed |= selectAll();
    }
    // Ctrl + arrows scroll the region holding the list through its bars' arrow buttons.
    if (Region *region = parentRegion()) {
      const Byte arrows[4] = {keys.up, keys.down, keys.left, keys.right};
      for (Int i = 0; i < 4; i++)
        if (Kb.b(arrows[i])) {
          Kb.eat(Int(arrows[i]));
          region->slidebar[i < 2 ? 1 : 0].button[i % 2 ? 2 : 1].push();
        }
    }
  } else {
    const Int key = Kb.curVK;
    Int target = -2, dir = 0;
    if (key == vk.home) {
      Kb.eat(keys.home);
      target = 0;
    } else if (key == vk.end) {
      Kb.eat(keys.end);
      target = last;
    } else if (key == vk.page_up || key == vk.page_down) {
      Kb.eat(key == vk.page_up ? keys.page_up : keys.page_down);
      if (draw_mode == LDM_LIST) {
        if (cur < 0) cur = 0;
        dir = key == vk.page_up ? -1 : 1;
        target = cur + dir * pageRows();
        target = (flags & LIST_ROLLABLE) ? WrapRows(target, visible_elms) : ClampRows(target, visible_elms);
      }
    } else if (draw_mode == LDM_LIST && key == vk.up) {
      dir = -1;
      if (flags & LIST_ROLLABLE) target = cur < 0 ? last : WrapRows(cur - 1, visible_elms);
      else target = cur - 1 < 0 ? 0 : cur - 1;
    } else if (draw_mode == LDM_LIST && key == vk.down) {
      dir = 1;
      target = (flags & LIST_ROLLABLE) ? WrapRows(cur + 1, visible_elms) : (cur + 1 > last ? last : cur + 1);
    } else if (draw_mode == LDM_IMAGES && key == vk.left) {
      target = cur - 1 < 0 ? 0 : cur - 1;
    } else if (draw_mode == LDM_IMAGES && key == vk.right) {
      target = cur + 1 > last ? last : cur + 1;
    }
    if (target >= -1) changed |= processSel(target, dir, false, 0);
  }
  if (!(flags & LIST_TYPE_SEARCH)) return;
  Kb.requestTextInput();  // typed characters arrive only while text input runs
  if (Kb.curChar && !Kb.ctrl && !Kb.b(keys.lalt) && !Kb.win) {
    searchType(Kb.curChar);
    Kb.eatAll();
  } else {
    Bool other_key = false;
    for (Int k = 0; k < 256 && !other_key; k++)
      other_key = Kb.bp(k) && k != keys.shift && k != keys.lshift && k != keys.rshift;
    searchAge(Flt(Time.delta), other_key);
  }
}
}  // namespace XN
