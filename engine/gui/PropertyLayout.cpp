// The layout of property rows, and the colour row's swatch.
#include <algorithm>

#include "graphics/Display.h"
#include "gui/ColorPicker.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/Property.h"
#include "gui/TextStyle.h"
#include "input/Mouse.h"
#include "input/Touch.h"

namespace XN {
void Property::Color::update(const GuiPC &gpc) {
  if (!user || !visible || !gpc.visible || disabled || !gpc.enabled) return;
  Bool pushed = GUI.ms == this && Ms.bp(0);
  for (const Touch &t : Touches) pushed |= t.guiObj == this && t.pd();
  Property &row = *reinterpret_cast<Property *>(user);
  if (!pushed || !row.picker) return;
  // A picker already on screen keeps its level and is only activated; a hidden one is first put
  // above the window holding the swatch.
  if (!row.picker->visible) row.picker->levelSet(WindowLevel(*this) + 1);
  row.picker->activate();
}

void Property::Color::draw(const GuiPC &gpc) {
  if (!visible || !gpc.visible) return;
  D.clip(&gpc.clip);
  const Rect r(rect.min + gpc.offset, rect.max + gpc.offset);
  const Property *row = reinterpret_cast<const Property *>(user);
  if (row && row->picker) {
    // The alpha is forced to 1 on a copy, so the picker's own colour keeps its transparency.
    Vec4 c = row->picker->rgba;
    c.w = 1;
    r.draw(XN::Color(c), true);
  }
  r.draw(GuiSkin::borderColor(), false);
}

// The controls follow each other from left + name width + 0.01, each centred on the row's middle.
Rect Property::place(const Vec2 &left_top, Flt name_width, Flt row_height, Flt value_width) {
  const Flt h = 0.92f * row_height, mid = left_top.y - row_height / 2;
  const TextStyle *style = name.style();
  // The label's rectangle is a single point placed by the style's horizontal alignment: with a
  // name width of 0.4, alignment 1 puts it at the left edge, 0 (also used without a style) 0.2
  // further right, and -1 at 0.4.
  const Flt align = style ? style->alignment.x : 0;
  const Vec2 anchor(left_top.x + name_width / 2 * (1 - align), mid);
  name.rectSet(Rect(anchor, anchor));
  Flt x = left_top.x + name_width + 0.01f;
  const Flt end_without = left_top.x + name_width;
  Bool any = false;
  auto put = [&](GuiObj &control, Flt width) {
    if (control.type == GO_NONE) return;
    control.rectSet(Rect(Vec2(x, mid - h / 2), Vec2(x + width, mid + h / 2)));
    x += width;
    any = true;
  };
  put(check, h);
  // The line gives up one button's width, so that line and button together fill value_width: for a
  // row height of 0.1 and a value width of 0.5, h is 0.092 and the line gets 0.408.
  put(line, value_width - h);
  put(button, h);
  put(combo, value_width);
  put(swatch, h);
  if (picker && swatch.type != GO_NONE) picker->member = member;
  return Rect(Vec2(left_top.x, left_top.y - row_height), Vec2(any ? x : end_without, left_top.y));
}

void Property::addTo(GuiObj &parent) {
  for (GuiObj *o : {static_cast<GuiObj *>(&name), static_cast<GuiObj *>(&check), static_cast<GuiObj *>(&line),
                    static_cast<GuiObj *>(&button), static_cast<GuiObj *>(&combo), static_cast<GuiObj *>(&swatch)})
    if (o->type != GO_NONE) parent += *o;
}

Rect AddProperties(Memx<Property> &rows, GuiObj &parent, const Vec2 &left_top, Flt row_height, Flt value_width,
                   const TextStylePtr &style) {
  TextStylePtr used = style;
  if (!used && GUI.skin) used = GUI.skin->text_style;
  Flt name_width = 0;
  // Labels are measured in a pass of their own because the widest decides where the value controls
  // start in all rows; with neither a style nor a skin the width stays 0.
  if (used)
    for (Int i = 0; i < rows.elms(); i++) name_width = std::max(name_width, used->textWidth(rows[i].name.text));
  Flt end = left_top.x;
  for (Int i = 0; i < rows.elms(); i++) {
    Property &row = rows[i];
    // The style has to be set before place, which reads the label's alignment from it.
    row.name.text_style = used;
    const Rect r = row.place(Vec2(left_top.x, left_top.y - Flt(i) * row_height), name_width, row_height, value_width);
    row.addTo(parent);
    end = std::max(end, r.max.x);
  }
  // Three rows of 0.05 from a top of 0.5 reach down to 0.35; no rows give an empty rectangle at
  // left_top.
  return Rect(Vec2(left_top.x, left_top.y - Flt(rows.elms()) * row_height), Vec2(end, left_top.y));
}
}  // namespace XN
