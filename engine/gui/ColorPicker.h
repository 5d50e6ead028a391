#pragma once
// ColorPicker: a small window holding one colour (red, green, blue, alpha in 0..1) that a colour
// property row reads, sets and draws. It shows eight value lines, red, green, blue and alpha as
// 0..255 and hue, saturation, brightness and alpha as 0..1, with a swatch of the colour; a value
// typed into one of them changes the colour and refreshes the others.
//
// set stores a new colour and its hue, saturation and brightness; unless quiet, the changed
// callback runs with its user pointer, at once when immediate, else queued on the GUI
// (GUI::addFuncCall) for the same frame's queued-call step. The same colour changes nothing and
// calls nothing. setAll also refreshes the eight lines (quietly). Created hidden on the current
// desktop. GUI thread only.
#include "gui/GuiCustom.h"
#include "gui/MemberDesc.h"
#include "gui/Text.h"
#include "gui/TextLine.h"
#include "gui/Window.h"
#include "math/Vec.h"
#include "math/Vec4.h"

namespace XN {
class ColorPicker : public Window {
 public:
  // The picker's colour, opaque, in the GUI's border-coloured outline.
  class Swatch : public GuiCustom {
   public:
    void draw(const GuiPC &gpc) override;
  };

  Vec4 rgba{0, 0, 0, 1};
  Vec hsb{0, 1, 0};
  MemberDesc member;        // the edited member's description (a colour row's copy)
  Bool immediate = false;   // the changed callback runs at once instead of queued
  Ptr user = nullptr;
  void (*func)(Ptr user) = nullptr;
  Text labels[8];
  TextLine values[8];       // R, G, B, A (0..255), H, S, B, A (0..1)
  Swatch swatch;

  ColorPicker() = default;
  ~ColorPicker() override { ColorPicker::del(); }

  ColorPicker &create(const Str &title = Str());
  ColorPicker &funcSet(void (*f)(Ptr user), Ptr u = nullptr, Bool at_once = false);
  void set(const Vec4 &color, Bool quiet = false);
  void setAll(const Vec4 &color, Bool quiet = false);
  void del() override;

 private:
  void refresh();
  static void Typed(Ptr picker);
};
}  // namespace XN
