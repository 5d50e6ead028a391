#pragma once
// Window (GO_WINDOW): a movable, resizable frame with an optional title bar, three title-bar
// buttons (hidden at first; the third hides the window), a client area holding children, a level
// among sibling windows, its own skin and fading with a zoom. rect and client both lie in the
// parent's client coordinates; the children's coordinates start at the client's left-top corner.
//
// The skin drawn with is the window's own, else the GUI's default; its window record gives four
// panels chosen by (bar shown, active), where active means the window holds the keyboard focus
// in an active application; layout always takes the inactive panel of the bar state.
//
// The user moves a movable window (flags bit 0) by dragging it with the left button or touches,
// and resizes a resizable one (bit 1) by dragging the edges resize_mask allows (within
// GUI.window_edge_grab on each side of an edge), by the right button's relative motion (the cursor frozen meanwhile), by two
// or more touches pinching, or by Ctrl + wheel about its left-top corner. At least 0.03 of it
// (less when it is smaller) stays inside the parent's client area.
//
// Fading: fadeIn and fadeOut run the fade at the GUI's speeds (with window_fade off they show or
// hide at once); a fading window draws through a render target with alpha and a zoom about its
// centre. A window fading out takes no hits and is skipped when the focus passes to a sibling.
//
// File form (after the GuiObj block), version 4 written, 0 to 4 read:
//   4: one 33-byte record: version, flags, resize_mask, level (Int), client (4 f32), bar_visible,
//      fade_state, fade, alpha (f32); the title (File string); the skin (compact identifier);
//   3: flags, resize_mask, level, client, bar_visible, fade_state, fade; the title; the skin by
//      name or identifier; alpha 1;
//   2: flags, level, client, a bar-hidden byte, fade_state, 4 skipped, fade, 4 skipped; title and
//      a dropped string in the 32-bit length form; alpha 1, resize_mask 15;
//   1, 0: as 2 with both strings as a 32-bit count n and n + 1 UTF-16 units (1) or 8-bit
//      characters (0).
// Then, in every version, the three title-bar buttons' own forms. Any failure (a later version,
// a short read, a button that does not load) leaves the window deleted and false.
// GUI thread only.
#include "gui/Button.h"
#include "gui/GuiObj.h"
#include "gui/GuiSkinPtr.h"

namespace XN {
class Panel;
class TextStyle;
struct RippleFx;

enum WINDOW_FLAG : Byte {
  WIN_MOVABLE = 1,
  WIN_RESIZABLE = 2,
};

enum WINDOW_EDGE : Byte {
  WIN_EDGE_RIGHT = 1,
  WIN_EDGE_LEFT = 2,
  WIN_EDGE_TOP = 4,
  WIN_EDGE_BOTTOM = 8,
};

enum WINDOW_FADE : Byte {
  WIN_STEADY,
  WIN_FADING_IN,
  WIN_FADING_OUT,
};

class Window : public GuiObj {
 public:
  static constexpr Flt KeepInside = 0.03f;  // how much of a window stays in its parent's client area

  Byte flags = WIN_MOVABLE;
  Byte resize_mask = WIN_EDGE_RIGHT | WIN_EDGE_LEFT | WIN_EDGE_TOP | WIN_EDGE_BOTTOM;
  Str title;
  Button button[3];              // the title bar's buttons, not in the child list
  RippleFx *ripple = nullptr;    // drawn through the ripple effect when set; owned by the program
  Bool bar_visible = true;
  Byte fade_state = WIN_STEADY;  // WINDOW_FADE
  Byte resize_edges = 0;         // edges a left-button drag moves now (WINDOW_EDGE)
  Int level = 0;                 // order among windows of equal base_level; higher in front
  Flt alpha = 0, fade = 0, draw_alpha = 0;
  Flt highlight_ms = 0, highlight_active = 0;
  Rect client{};
  GuiSkinPtr skin;
  GuiObjChildren list;

  Window() { clearWindow(); }
  ~Window() override { Window::del(); }
  // From itself nothing; from a window not created del; else the client children are deleted
  // (none are copied), the rest copied and the buttons given to this window.
  Window &operator=(const Window &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  Window &create(const Str &title = Str());
  Window &setTitle(const Str &text);
  Window &levelSet(Int l);
  Window &skinSet(const GuiSkinPtr &s);
  Window &barVisible(Bool on);
  // Sets rect so that the client area becomes r.
  Window &clientRectSet(const Rect &r);
  Window &alphaSet(Flt a);
  Flt barSize() const { return rect.max.y - client.max.y; }
  Flt barHeight() const;
  Flt titleWidth() const;
  Flt minBarWidth() const;
  Rect padding() const;
  Vec2 paddingSize() const;
  // The layout panel: the bar or no-bar panel of the inactive kind; null without one.
  Panel *panel() const;
  GuiSkin *drawSkin() const;
  Bool fadingOut() const { return !visible || fade_state == WIN_FADING_OUT; }
  Bool shown() const { return visible && fade_state != WIN_FADING_OUT; }
  void toggleActivate();
  // Darkens the whole screen by half the window's alpha, then draws the window.
  void drawDimmed(const GuiPC &gpc);
  // The update that also closes the window by Escape, the browser-back key or the middle button
  // while it holds the focus and its close button shows; derived windows may call it from update.
  void updateCloseKeys(const GuiPC &gpc);
  // The context the window hands its client children.
  GuiPC clientContext(const GuiPC &gpc) const;
  // Where the title goes (parent coordinates) with style sized for the bar: between the paddings
  // of the client's width over the bar, ending before the leftmost shown title-bar button when
  // the title would reach it, and then aligned to start at the left end when it is wider than
  // the room. Empty without a skin, a bar or a title.
  Rect titleRect(TextStyle &style) const;

  void del() override;
  void hide() override;
  void show() override;
  void rectSet(const Rect &r) override;
  void move(const Vec2 &delta) override;
  GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) override;
  void update(const GuiPC &gpc) override;
  void draw(const GuiPC &gpc) override;
  Bool save(File &f, const Str &path) const override;
  Bool load(File &f, const Str &path) override;
  void parentClientRectChanged(const Rect *old_client, const Rect *new_client) override;
  GuiObjChildren *children() override { return &list; }
  Rect clientArea() const override { return client; }

  // The size limits: min (0.045, 0.045), max the screen's size but at least 4.
  virtual Rect sizeLimit() const;
  // What the layout panel covers drawn into rect; rect without a panel.
  virtual Rect coverRect() const;
  virtual void fadeIn();
  virtual void fadeOut();
  virtual void fadeToggle();
  virtual void fadeSet(Bool in) { in ? fadeIn() : fadeOut(); }

 private:
  void clearWindow();
  void adoptButtons();
  void layoutButtons();
  void dragEdges(const GuiPC &gpc, const Rect &limits);
  void rightButtonResize(const Rect &limits);
  void moveAndPinch(const Rect &limits);
  void wheelScale(const GuiPC &gpc);
  void stepFade();
  Rect dragLimits() const;
  Bool loadData(File &f, const Str &path);
};
}  // namespace XN
