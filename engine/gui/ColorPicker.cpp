/*
 * Keeps one colour in two forms, rgba and hsb, and shows both in editable lines. A typed line runs
 * Typed, which rebuilds the colour from the line's group and hands it to setAll; set stores it and
 * reports, then refresh rewrites the lines quietly so that they do not trigger Typed again. The
 * alpha lives only in rgba and is shown in both groups.
 */
#include "gui/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "calc/TextValue.h"
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "math/ColorHSB.h"
#include "string/NumberText.h"

namespace XN {
namespace {
CChar *const PickerLabels[8] = {u"Red", u"Green", u"Blue", u"Alpha", u"Hue", u"Saturation", u"Brightness", u"Alpha"};
constexpr Flt PickerRow = 0.07f, PickerLabelWidth = 0.3f, PickerLineWidth = 0.2f;
}  // namespace

void ColorPicker::Swatch::draw(const GuiPC &gpc) {
  if (!visible || !gpc.visible) return;
  const ColorPicker *picker = static_cast<const ColorPicker *>(parent);
  D.clip(&gpc.clip);
  const Rect r(rect.min + gpc.offset, rect.max + gpc.offset);
  // Alpha is forced to 1 on a copy, so a transparent colour can still be seen and the stored alpha
  // is untouched.
  Vec4 c = picker->rgba;
  c.w = 1;
  r.draw(Color(c), true);
  r.draw(GuiSkin::borderColor(), false);
}

ColorPicker &ColorPicker::create(const Str &title) {
  del();
  Window::create(title);
  visible = false;
  button[2].show();
  *GUI.desktop += *this;
  rectSet(Rect(Vec2(-0.4f, -0.4f), Vec2(0.4f, 0.4f)));
  for (Int i = 0; i < 8; i++) {
    // Rows run downwards from just under the client top: row 2 starts at -0.02 - 0.14 = -0.16.
    const Flt top = -0.02f - PickerRow * Flt(i);
    *this += labels[i].create(PickerLabels[i]);
    labels[i].rectSet(Rect(Vec2(0.02f, top - PickerRow), Vec2(0.02f + PickerLabelWidth, top)));
    *this += values[i].create();
    values[i].rectSet(Rect(Vec2(0.04f + PickerLabelWidth, top - PickerRow * 0.9f), Vec2(0.04f + PickerLabelWidth + PickerLineWidth, top)));
    // Called at once, so that Typed still finds the keyboard focus on the line being edited.
    values[i].funcSet(Typed, this, true);
  }
  *this += swatch.create();
  const Flt left = 0.06f + PickerLabelWidth + PickerLineWidth;
  swatch.rectSet(Rect(Vec2(left, -0.02f - PickerRow * 4), Vec2(left + 0.14f, -0.02f)));
  // del leaves rgba alone, so the earlier colour survives a new create. set finds it unchanged and
  // returns; the refresh is what fills the new lines.
  setAll(rgba, true);
  return *this;
}

ColorPicker &ColorPicker::funcSet(void (*f)(Ptr user), Ptr u, Bool at_once) {
  func = f;
  user = u;
  immediate = at_once;
  return *this;
}

void ColorPicker::set(const Vec4 &color, Bool quiet) {
  // An exact match also leaves hsb as it is, so the hue is not recomputed from the same colour.
  if (color.x == rgba.x && color.y == rgba.y && color.z == rgba.z && color.w == rgba.w) return;
  rgba = color;
  hsb = RgbToHsb(Vec(color.x, color.y, color.z));
  if (quiet || !func) return;
  if (immediate) func(user);
  else GUI.addFuncCall(func, user);
}

void ColorPicker::setAll(const Vec4 &color, Bool quiet) {
  set(color, quiet);
  refresh();
}

void ColorPicker::refresh() {
  // Before create there are no lines to fill, yet setAll may still store a colour.
  if (type == GO_NONE) return;
  const Flt bytes[4] = {rgba.x, rgba.y, rgba.z, rgba.w}, units[4] = {hsb.x, hsb.y, hsb.z, rgba.w};
  for (Int i = 0; i < 4; i++) {
    // Clamped for display only; rgba keeps values outside 0..1. A value of 0.5 gives 127.5 and
    // shows as 128.
    values[i].set(TextInt(Int(std::lround(std::clamp(bytes[i], 0.0f, 1.0f) * 255))), true);
    values[i + 4].set(TextDbl(units[i], 3), true);
  }
}

// A line typed into: the colour from its group (bytes, or hue, saturation and brightness), the
// other lines shown anew.
void ColorPicker::Typed(Ptr p) {
  ColorPicker &picker = *static_cast<ColorPicker *>(p);
  Flt v[8];
  // All lines are parsed, so the untyped members of the chosen group count as shown, rounding
  // included: a line showing 128 gives 128 / 255, about 0.502.
  for (Int i = 0; i < 8; i++) v[i] = TextFlt(static_cast<CChar *>(picker.values[i].text));
  Vec4 from_bytes(v[0] / 255, v[1] / 255, v[2] / 255, v[3] / 255);
  const Vec rgb = HsbToRgb(Vec(v[4], v[5], v[6]));
  const Vec4 from_hsb(rgb.x, rgb.y, rgb.z, v[7]);
  Bool hsb_typed = false;
  // The focus decides the group. Index 7, the second alpha, belongs to the hue group, so the two
  // alpha lines never compete.
  for (Int i = 4; i < 8; i++) hsb_typed |= GUI.kb == &picker.values[i];
  picker.setAll(hsb_typed ? from_hsb : from_bytes);
}

void ColorPicker::del() {
  for (Text &t : labels) t.del();
  for (TextLine &l : values) l.del();
  swatch.del();
  Window::del();
  func = nullptr;
  user = nullptr;
  immediate = false;
}
}  // namespace XN
