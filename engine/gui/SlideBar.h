#pragma once
// SlideBar (GO_SLIDEBAR): the scroll bar. It shows visible_length out of length at offset, moved
// by its slider (dragged one to one over the track), its two arrow buttons (button_speed content
// units a second while held), pushes on the bare track (track_mode), the mouse wheel and page keys
// (step_fraction x visible_length + step_constant a notch or page, gliding unless
// scroll_immediate), Home and End, and touches. Every change of offset not made quietly queues
// func on the GUI. Regions and lists embed bars and set their lengths.
//
// The three buttons are held inside: [0] the slider, [1] the start button (left, or top when
// vertical), [2] the end button; all BUTTON_HOLD, not focusable, parented to the bar. An arrow
// button shows only when the skin's record drawing it has a normal picture or an overlay image.
// A bar is vertical when its rectangle is higher than wide; button_size is its thickness.
//
// File form (after the GuiObj block): version (var-uint, written 6), then
//   6: track_mode, scroll_immediate, vertical, usable, focusable (bytes), offset, visible_length,
//      length, step_fraction, step_constant, button_speed, button_size (floats); the skin in the
//      compact identifier form;
//   5: as 6 with the skin by name or identifier;
//   4: focusable, 4 skipped, scroll_immediate, vertical, usable, the seven floats, track_mode and
//      a dropped string (32-bit length form);
//   3: as 4 without track_mode (1); 2 and 1: as 3 without button_speed (1.5); 0: as 2 without the
//      string.
// Then the three buttons' own forms. A later version or a short read leaves the bar deleted and
// false. GUI thread only.
#include "gui/Button.h"
#include "gui/GuiObj.h"
#include "gui/GuiSkinPtr.h"

namespace XN {
enum SLIDEBAR_TRACK : Byte {
  SB_TRACK_NONE,
  SB_TRACK_PAGE,    // a push on the track pages towards the pointer
  SB_TRACK_BUTTON,  // a push on the track acts as the arrow button on its side, held
  SB_TRACK_JUMP,    // the slider's centre follows the pointer held on the track
};

class SlideBar : public GuiObj {
 public:
  // More content than this beyond the visible part makes a bar usable.
  static constexpr Flt UsableMargin = 0.0002f;

  Button button[3];
  Byte track_mode = SB_TRACK_PAGE;
  Bool scroll_immediate = false;
  Bool scrolling = false;  // gliding towards offset_target
  Bool vertical = false;
  Bool usable = false;
  Bool focusable = true;
  Flt offset_target = 0, offset = 0, visible_length = 0, length = 0;
  Flt step_fraction = 0.5f, step_constant = 0, button_speed = 1.5f, button_size = 0;
  Ptr user = nullptr;
  void (*func)(Ptr user) = nullptr;
  GuiSkinPtr skin;  // null: the GUI's default skin

  SlideBar() = default;
  ~SlideBar() override { SlideBar::del(); }
  SlideBar &operator=(const SlideBar &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  // Visible, usable, visible_length 1 of length 11, the three buttons created.
  SlideBar &create();
  SlideBar &funcSet(void (*f)(Ptr user), Ptr u = nullptr);
  SlideBar &call();  // queues func
  // Negative values become 0; the offset is clamped into the new range. Nothing on a bar never
  // created.
  SlideBar &setLengths(Flt visible, Flt total);
  // The offset clamped, gliding stopped (only when stop_glide for the second form).
  SlideBar &offsetSet(Flt value, Bool quiet = false) { return offsetSet(value, true, quiet); }
  SlideBar &offsetSet(Flt value, Bool stop_glide, Bool quiet);
  SlideBar &offsetFrac(Flt frac, Bool quiet = false);
  Flt frac() const;  // offset / (length - visible_length), 0 when they are equal
  Flt wantedOffset() const { return scrolling ? offset_target : offset; }
  Flt maxOffset() const;  // length - visible_length, not below 0
  // Moves by delta: at once, or gliding from the glide's target while it goes the same way.
  SlideBar &scroll(Flt delta, Bool immediate);
  // Glides (or jumps) the least distance that brings min .. max into view.
  SlideBar &scrollFit(Flt min, Flt max, Bool immediate);
  SlideBar &scrollTo(Flt pos, Bool immediate) { return scrollFit(pos, pos, immediate); }
  // The three floats are raised to at least 0.
  SlideBar &speeds(Flt fraction, Flt constant, Bool immediate, Flt arrow_speed);
  SlideBar &focusableSet(Bool can);  // off also takes the keyboard focus from the bar
  SlideBar &skinSet(const GuiSkinPtr &s);
  // Deletes both arrow buttons: the slider then ranges over the whole bar.
  SlideBar &removeSideButtons();
  // The track between the arrow buttons, in the bar's coordinates.
  Rect track() const;

  void del() override;
  void descSet(const Str &text) override;
  void rectSet(const Rect &r) override;
  void move(const Vec2 &delta) override;
  GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) override;
  void update(const GuiPC &gpc) override;
  void draw(const GuiPC &gpc) override;
  Bool save(File &f, const Str &path) const override;
  Bool load(File &f, const Str &path) override;

 private:
  void clearBar();
  void adoptButtons();
  void layout();
  // Stores an already clamped offset: the change queued unless quiet, then layout.
  void store(Flt value, Bool quiet);
  void trackInput(const GuiPC &gpc, Int &page);
  void dragAndArrows();
  void glideStep();
  void drawGhost(const GuiPC &gpc, const GuiSkin &skin);
  Bool loadData(File &f, const Str &path);
};
}  // namespace XN
