// The gradient point windows: their fields, the reading of the fields, and "Apply".
#include "GradientWindows.h"

#include "EditorProgram.h"
#include "calc/TextValue.h"
#include "gui/Gui.h"
#include "math/Vec4.h"
#include "string/NumberText.h"

using namespace XN;

namespace Editor {
CreateColorGradient ColorGradientWin;
CreateHeightGradient HeightGradientWin;

// The members are destroyed only after this body, so del still finds the fields and the button
// alive.
GradientWindow::~GradientWindow() { del(); }

// The controls are stacked from the top of the client area with y falling: position from 0 to
// -0.05, colour to -0.1, the button to -0.15. The width is read after the rectangle is set and the
// bar hidden, so it belongs to the final window.
void GradientWindow::createFields(const Rect &rect, const Str &caption, const Str &position_text, void (*apply)(Ptr)) {
  Window::create(caption);
  rectSet(rect);
  barVisible(false);
  const Flt W = clientArea().max.x - clientArea().min.x;
  position.create(position_text);
  position.rectSet(Rect(Vec2(0, -0.05f), Vec2(W / 3, 0)));
  *this += position;
  color.create(u"0");
  color.rectSet(Rect(Vec2(0, -0.1f), Vec2(W / 3, -0.05f)));
  *this += color;
  apply_button.create(u"Apply");
  apply_button.rectSet(Rect(Vec2(0, -0.15f), Vec2(0.25f, -0.1f)));
  apply_button.funcSet(apply, this);
  *this += apply_button;
}

noise::Gradient GradientWindow::point() const {
  const VecI4 c = TextVecI4(static_cast<CChar *>(color.text));  // each number rounded half away from zero
  // The Byte casts wrap instead of clamping: 256 becomes 0 and -1 becomes 255.
  return noise::Gradient{TextDbl(static_cast<CChar *>(position.text)), Color(Byte(c.x), Byte(c.y), Byte(c.z), Byte(c.w))};
}

void GradientWindow::fill(const noise::Gradient &p) {
  position.set(TextDbl(p.position, 9));
  const Color &c = p.color;
  color.set(TextInt(Int(c.r)) + u", " + TextInt(Int(c.g)) + u", " + TextInt(Int(c.b)) + u", " + TextInt(Int(c.a)));
}

// The edit flag only selects the handler behind "Apply". Both fields start as "0", which reads as
// position 0 with all four channels 0, until fill or the user changes them.
CreateColorGradient &CreateColorGradient::create(const Rect &rect, Bool edit, const Str &caption) {
  createFields(rect, caption, u"0", edit ? UpdateGradientPoint : AddColorGradientPoint);
  return *this;
}

CreateHeightGradient &CreateHeightGradient::create(const Rect &rect, Bool edit, const Str &caption) {
  createFields(rect, caption, Str(), edit ? UpdateGradientPoint : AddHeightGradientPoint);
  return *this;
}

namespace {
void AddGradientPoint(Ptr user, Memb<noise::Gradient> &gradient, List<noise::Gradient> &list) {
  // The cast must name GradientWindow, the type of the pointer createFields registered, and not
  // the derived window.
  GradientWindow &window = *static_cast<GradientWindow *>(user);
  gradient.New() = window.point();
  // The list is given the container again after the append, so that it takes in the new point
  // before the window closes.
  list.setData(gradient);
  MainWindow.refreshPreviews();
  *GUI.desktop -= window;
}
}  // namespace

void AddColorGradientPoint(Ptr window) { AddGradientPoint(window, MainWindow.color_gradient, MainWindow.color_list); }
void AddHeightGradientPoint(Ptr window) { AddGradientPoint(window, MainWindow.height_gradient, MainWindow.height_list); }

void UpdateGradientPoint(Ptr user) {
  GradientWindow &window = *static_cast<GradientWindow *>(user);
  // The point is overwritten in place, so the gradient's count and order stay as they were. With
  // no edited point the window still closes.
  if (noise::Gradient *edited = MainWindow.edited) *edited = window.point();
  MainWindow.refreshPreviews();
  *GUI.desktop -= window;
}
}  // namespace Editor
