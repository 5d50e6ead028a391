// The GUI demo's form of value widgets (GuiDemo.h): the window "Values" (right top) with the
// check boxes "Sound" (on), "Music" (off) and "Mixed" (three-state, mixed at first), the slider
// "Volume" driving the progress bar below it (its percentage written on it), and the text lines
// "Name" (with a hint), "Password" (masked) and "File" (holding "picture.png"). Its places are
// tracked under those names, the progress bar's as "Progress". Output lines besides the places:
//   check NAME on|off   a check box flipped
//   slider V            the slider's new value (two decimals); the progress bar shows it
//   name TEXT           the name line's new text (UTF-8)
//   password N          the password line's new length
//   file TEXT           the file line's new text
#include "GuiDemo.h"
#include "graphics/Display.h"
#include "gui/CheckBox.h"
#include "gui/Gui.h"
#include "gui/Progress.h"
#include "gui/Slider.h"
#include "gui/Text.h"
#include "gui/TextLine.h"
#include "gui/Window.h"
#include "string/Str8.h"
#include "string/Utf8.h"

namespace XN {
namespace {
constexpr Flt LabelWidth = 0.4f, RowHeight = 0.08f, RowStep = 0.12f;

Window Values;
struct DemoCheck {
  const char *name;
  const char16_t *label;
  CheckBox box;
  Text text;
};
DemoCheck Checks[] = {{"Sound", u"Sound", {}, {}}, {"Music", u"Music", {}, {}}, {"Mixed", u"Mixed", {}, {}}};
Text Labels[5];
Slider Volume;
Progress Bar;
TextLine Name, Password, FileName;

void SayCheck(Ptr user) {
  const DemoCheck &c = *static_cast<const DemoCheck *>(user);
  Say("check %s %s", c.name, c.box.on ? "on" : "off");
}

void SaySlider(Ptr) {
  Bar.set(Volume.value);
  Say("slider %.2f", double(Volume.value));
}

void SayText(Ptr user) {
  const TextLine &line = *static_cast<const TextLine *>(user);
  if (&line == &Password)
    Say("password %d", line.text.length());
  else
    Say("%s %s", &line == &Name ? "name" : "file", static_cast<const char *>(UTF8(line.text)));
}

// The label of row (0 at the top) and the rectangle right of it for the row's widget.
Rect Row(Int row, const Str &label) {
  const Flt top = -0.03f - row * RowStep, w = Values.clientSize().x;
  Text &t = Labels[row - 1];
  t.create(label);
  t.rect = Rect(Vec2(0.03f, top - RowHeight), Vec2(LabelWidth, top));
  Values += t;
  return Rect(Vec2(LabelWidth, top - RowHeight), Vec2(w - 0.05f, top));
}

void AddLine(TextLine &line, Int row, const Str &label, const char *name) {
  line.create();
  line.rectSet(Row(row, label));
  line.funcSet(SayText, &line);
  Values += line;
  Track(name, line);
}
}  // namespace

void CreateValueForm() {
  MakeWindow(Values, u"Values", Rect(Vec2(0.25f, 0.02f), Vec2(D.w - 0.03f, D.h - 0.03f)));
  Values.flags = 0;
  Flt x = 0.03f;
  for (DemoCheck &c : Checks) {
    c.box.create(&c != &Checks[1]);
    c.box.rect = Rect(Vec2(x, -0.03f - RowHeight), Vec2(x + RowHeight, -0.03f));
    c.box.focusableSet(true);
    c.box.funcSet(SayCheck, &c);
    c.text.create(c.label);
    c.text.rect = Rect(Vec2(x + RowHeight + 0.01f, -0.03f - RowHeight), Vec2(x + RowHeight + 0.25f, -0.03f));
    Values += c.box;
    Values += c.text;
    Track(c.name, c.box);
    x += 0.33f;
  }
  Checks[2].box.setMixed();

  Volume.create();
  Volume.rectSet(Row(1, u"Volume"));
  Volume.focusableSet(true);
  Volume.funcSet(SaySlider);
  Values += Volume;
  Track("Volume", Volume);
  Bar.create(1);
  Bar.rect = Row(2, u"Progress");
  Values += Bar;
  Track("Progress", Bar);

  AddLine(Name, 3, u"Name", "Name");
  Name.hint = u"Your name";
  AddLine(Password, 4, u"Password", "Password");
  Password.password(true);
  AddLine(FileName, 5, u"File", "File");
  FileName.set(u"picture.png", true);
}

void DeleteValueForm() {
  for (TextLine *line : {&FileName, &Password, &Name}) line->del();
  Bar.del();
  Volume.del();
  for (Text &t : Labels) t.del();
  for (DemoCheck &c : Checks) {
    c.text.del();
    c.box.del();
  }
  Values.del();
}
}  // namespace XN
