#pragma once
// The gradient point windows: CreateColorGradient and CreateHeightGradient add a point to the
// main window's colour (height) gradient or change the point open for editing (BuildAreasWin's
// edited point). Each has a position field, a colour field ("r, g, b, a") and "Apply"; "Apply"
// adds the point (new) or writes the edited point (edit), renders the main window's previews and
// takes the window off the desktop.
//
// Fields are read whatever they hold: the position as a number (empty: 0), the colour as up to
// four numbers, each rounded half away from zero and kept to its low 8 bits as R, G, B and A,
// missing ones 0. An edit whose point was removed meanwhile changes nothing. Main thread only.
#include "gui/Button.h"
#include "gui/TextLine.h"
#include "gui/Window.h"
#include "NoiseGradientRender.h"

namespace Editor {
class GradientWindow : public XN::Window {
 public:
  XN::TextLine position, color;
  XN::Button apply_button;

  GradientWindow() = default;
  ~GradientWindow() override;
  GradientWindow(const GradientWindow &) = delete;
  GradientWindow &operator=(const GradientWindow &) = delete;

  // The point the fields give.
  noise::Gradient point() const;
  // The fields showing a point: its position with 9 decimals, its colour as "r, g, b, a".
  void fill(const noise::Gradient &point);

 protected:
  // The window over rect without title bar, the fields and "Apply" running apply.
  void createFields(const XN::Rect &rect, const XN::Str &caption, const XN::Str &position_text, void (*apply)(XN::Ptr));
};

class CreateColorGradient : public GradientWindow {
 public:
  CreateColorGradient &create(const XN::Rect &rect, XN::Bool edit, const XN::Str &caption);
};

class CreateHeightGradient : public GradientWindow {
 public:
  CreateHeightGradient &create(const XN::Rect &rect, XN::Bool edit, const XN::Str &caption);
};

// The "Apply" handlers (user pointer: the window).
void AddColorGradientPoint(XN::Ptr window);
void AddHeightGradientPoint(XN::Ptr window);
void UpdateGradientPoint(XN::Ptr window);

// The editor's two windows.
extern CreateColorGradient ColorGradientWin;
extern CreateHeightGradient HeightGradientWin;
}  // namespace Editor
