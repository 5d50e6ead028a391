#pragma once
// TextBox (the GUI object kind "TextBox", GO_TEXTBOX): the multi-line text box's place in the
// GUI. It has a rectangle and a skin reference (not drawn with), takes no input and draws a
// white box with a black outline; it is created, copied, saved and loaded like the other kinds,
// its file form being the GuiObj block alone. GUI thread only.
#include "gui/GuiObj.h"
#include "gui/GuiSkinPtr.h"

namespace XN {
class TextBox : public GuiObj {
 public:
  GuiSkinPtr skin;

  TextBox() = default;
  ~TextBox() override { TextBox::del(); }
  TextBox &operator=(const TextBox &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  // Rect (0, -0.3) to (0.3, 0).
  TextBox &create();

  void del() override;
  void draw(const GuiPC &gpc) override;
  Bool load(File &f, const Str &path) override;
};
}  // namespace XN
