// The widget records of a "GSKN" skin file. Each layout is one template over GuiSkinReader or
// GuiSkinWriter (R then the record or the const record), so a record reads exactly what it
// writes. Every record starts with its version; ButtonImage holds a whole Button record (with
// its version) before its colour and image, and ComboBox a whole ButtonImage record.
#include "gui/Font.h"
#include "gui/GuiSkin.h"
#include "gui/GuiSkinStream.h"
#include "gui/Panel.h"
#include "gui/PanelImage.h"
#include "gui/TextStyle.h"

namespace XN {
namespace {
constexpr UInt TextLineVersion = 1;

// 4 colours (normal, pushed, disabled, pushed-disabled); text_size, text_padd; images in the
// same state order; text_style.
template <typename IO, typename R> Bool ButtonLayout(IO &io, R &b) {
  if (!io.version(0)) return false;
  io.color(b.normal_color), io.color(b.pushed_color), io.color(b.disabled_color), io.color(b.pushed_disabled_color);
  io.flt(b.text_size), io.flt(b.text_padd);
  io.ref(b.normal), io.ref(b.pushed), io.ref(b.disabled), io.ref(b.pushed_disabled);
  io.ref(b.text_style);
  return io.ok();
}

// A Button record; image_color before image.
template <typename IO, typename R> Bool ButtonImageLayout(IO &io, R &b) {
  if (!io.version(0) || !ButtonLayout(io, b)) return false;
  io.color(b.image_color);
  io.ref(b.image);
  return io.ok();
}

// A ButtonImage record.
template <typename IO, typename R> Bool ComboBoxLayout(IO &io, R &c) { return io.version(0) && ButtonImageLayout(io, c); }

// normal, disabled colours; off, on, multi.
template <typename IO, typename R> Bool CheckBoxLayout(IO &io, R &c) {
  if (!io.version(0)) return false;
  io.color(c.normal_color), io.color(c.disabled_color);
  io.ref(c.off), io.ref(c.on), io.ref(c.multi);
  return io.ok();
}

// colour, padding; the text style before the panel.
template <typename IO, typename R> Bool DescLayout(IO &io, R &d) {
  if (!io.version(0)) return false;
  io.color(d.normal_color);
  io.flt(d.padding);
  io.ref(d.text_style), io.ref(d.normal);
  return io.ok();
}

// cursor, highlight, selection colours and images; text_style; a Button record column.
template <typename IO, typename R> Bool ListLayout(IO &io, R &l) {
  if (!io.version(0)) return false;
  io.color(l.cursor_color), io.color(l.highlight_color), io.color(l.selection_color);
  io.ref(l.cursor), io.ref(l.highlight), io.ref(l.selection);
  io.ref(l.text_style);
  return io.ok() && io.record(l.column);
}

// normal, check, sub-menu colours; padding; the panel; check and sub-menu marks.
template <typename IO, typename R> Bool MenuLayout(IO &io, R &m) {
  if (!io.version(0)) return false;
  io.color(m.normal_color), io.color(m.check_color), io.color(m.sub_menu_color);
  io.flt(m.padding);
  io.ref(m.normal), io.ref(m.check), io.ref(m.sub_menu);
  return io.ok();
}

// background, highlight colours; bar_height, text_size, text_padd; background, highlight
// images; text_style.
template <typename IO, typename R> Bool MenuBarLayout(IO &io, R &m) {
  if (!io.version(0)) return false;
  io.color(m.background_color), io.color(m.highlight_color);
  io.flt(m.bar_height), io.flt(m.text_size), io.flt(m.text_padd);
  io.ref(m.background), io.ref(m.highlight), io.ref(m.text_style);
  return io.ok();
}

// draw_progress_partial; background, progress colours; text_size; background, progress images;
// text_style.
template <typename IO, typename R> Bool ProgressLayout(IO &io, R &p) {
  if (!io.version(0)) return false;
  io.flag(p.draw_progress_partial);
  io.color(p.background_color), io.color(p.progress_color);
  io.flt(p.text_size);
  io.ref(p.background), io.ref(p.progress), io.ref(p.text_style);
  return io.ok();
}

// colour; the panel; a ButtonImage record view.
template <typename IO, typename R> Bool RegionLayout(IO &io, R &r) {
  if (!io.version(0)) return false;
  io.color(r.normal_color);
  io.ref(r.normal);
  return io.ok() && io.record(r.view);
}

template <typename IO, typename B> Bool ButtonsLayout(IO &io, B &buttons) {
  for (auto &b : buttons)
    if (!io.record(b)) return false;
  return true;
}

// colour; background image; three ButtonImage records.
template <typename IO, typename R> Bool SlideBarLayout(IO &io, R &s) {
  if (!io.version(0)) return false;
  io.color(s.background_color);
  io.ref(s.background);
  return io.ok() && ButtonsLayout(io, s.buttons);
}

// draw_progress_partial; background, progress, slider colours; background_shrink; background,
// progress, slider images.
template <typename IO, typename R> Bool SliderLayout(IO &io, R &s) {
  if (!io.version(0)) return false;
  io.flag(s.draw_progress_partial);
  io.color(s.background_color), io.color(s.progress_color), io.color(s.slider_color);
  io.flt(s.background_shrink);
  io.ref(s.background), io.ref(s.progress), io.ref(s.slider);
  return io.ok();
}

// ten Button records.
template <typename IO, typename R> Bool TabsLayout(IO &io, R &t) { return io.version(0) && ButtonsLayout(io, t.tabs); }

template <typename IO, typename R> Bool TextLayout(IO &io, R &t) {
  if (!io.version(0)) return false;
  io.ref(t.text_style);
  return io.ok();
}

// normal, active colours; text_size, text_padd; the four panels; the two title styles; three
// ButtonImage records.
template <typename IO, typename R> Bool WindowLayout(IO &io, R &w) {
  if (!io.version(0)) return false;
  io.color(w.normal_color), io.color(w.active_color);
  io.flt(w.text_size), io.flt(w.text_padd);
  io.ref(w.normal), io.ref(w.active), io.ref(w.normal_no_bar), io.ref(w.active_no_bar);
  io.ref(w.normal_text_style), io.ref(w.active_text_style);
  return io.ok() && ButtonsLayout(io, w.buttons);
}
}  // namespace

#define XN_GUI_SKIN_LAYOUT(T, LAYOUT)                                                         \
  Bool T::read(GuiSkinReader &r) { return LAYOUT(r, *this); }                                 \
  Bool T::write(GuiSkinWriter &w) const { return LAYOUT(w, *this); }                          \
  Bool T::load(File &f, CChar *path) { return GuiSkinLoad(*this, f, path); }                  \
  Bool T::save(File &f, CChar *path) const { return GuiSkinSave(*this, f, path); }

XN_GUI_SKIN_LAYOUT(GuiSkin::Button, ButtonLayout)
XN_GUI_SKIN_LAYOUT(GuiSkin::ButtonImage, ButtonImageLayout)
XN_GUI_SKIN_LAYOUT(GuiSkin::CheckBox, CheckBoxLayout)
XN_GUI_SKIN_LAYOUT(GuiSkin::ComboBox, ComboBoxLayout)
XN_GUI_SKIN_LAYOUT(GuiSkin::Desc, DescLayout)
XN_GUI_SKIN_LAYOUT(GuiSkin::List, ListLayout)
XN_GUI_SKIN_LAYOUT(GuiSkin::Menu, MenuLayout)
XN_GUI_SKIN_LAYOUT(GuiSkin::MenuBar, MenuBarLayout)
XN_GUI_SKIN_LAYOUT(GuiSkin::Progress, ProgressLayout)
XN_GUI_SKIN_LAYOUT(GuiSkin::Region, RegionLayout)
XN_GUI_SKIN_LAYOUT(GuiSkin::SlideBar, SlideBarLayout)
XN_GUI_SKIN_LAYOUT(GuiSkin::Slider, SliderLayout)
XN_GUI_SKIN_LAYOUT(GuiSkin::Tabs, TabsLayout)
XN_GUI_SKIN_LAYOUT(GuiSkin::Text, TextLayout)
XN_GUI_SKIN_LAYOUT(GuiSkin::Window, WindowLayout)
#undef XN_GUI_SKIN_LAYOUT

// Version 1: 5 colours (normal panel, normal text, disabled panel, disabled text, rect); normal,
// disabled, text_style, find_image in the compact form. Version 0 (read only): 3 colours
// (normal, disabled, rect), the first two also the text colours; the four as full references.
Bool GuiSkin::TextLine::read(GuiSkinReader &r) {
  UInt version;
  if (!r.version(TextLineVersion, &version)) return false;
  if (version == 0) {
    r.color(normal_panel_color), r.color(disabled_panel_color), r.color(rect_color);
    normal_text_color = normal_panel_color, disabled_text_color = disabled_panel_color;
    r.ref(normal), r.ref(disabled), r.ref(text_style), r.ref(find_image);
  } else {
    r.color(normal_panel_color), r.color(normal_text_color), r.color(disabled_panel_color), r.color(disabled_text_color), r.color(rect_color);
    r.refCompact(normal), r.refCompact(disabled), r.refCompact(text_style), r.refCompact(find_image);
  }
  return r.ok();
}

Bool GuiSkin::TextLine::write(GuiSkinWriter &w) const {
  w.version(TextLineVersion);
  w.color(normal_panel_color), w.color(normal_text_color), w.color(disabled_panel_color), w.color(disabled_text_color), w.color(rect_color);
  w.refCompact(normal), w.refCompact(disabled), w.refCompact(text_style), w.refCompact(find_image);
  return w.ok();
}

Bool GuiSkin::TextLine::load(File &f, CChar *path) { return GuiSkinLoad(*this, f, path); }
Bool GuiSkin::TextLine::save(File &f, CChar *path) const { return GuiSkinSave(*this, f, path); }
}  // namespace XN
