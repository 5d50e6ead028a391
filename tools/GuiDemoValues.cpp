// The GUI demo's form of value widgets (GuiDemo.h), from the layout file (GuiDemoLayout.h): the
// window "Values" (right top) with the check boxes "Sound" (on), "Music" (off) and "Mixed"
// (three-state, mixed at first), the slider "Volume" driving the progress bar below it (its
// percentage written on it), and the text lines "Name" (with a hint), "Password" (masked) and
// "File" (holding "picture.png"). Its places are tracked under those names, the progress bar's
// as "Progress". Output lines besides the places:
//   check NAME on|off   a check box flipped
//   slider V            the slider's new value (two decimals); the progress bar shows it
//   name TEXT           the name line's new text (UTF-8)
//   password N          the password line's new length
//   file TEXT           the file line's new text
#include "GuiDemo.h"
#include "gui/CheckBox.h"
#include "gui/Gui.h"
#include "gui/Progress.h"
#include "gui/Slider.h"
#include "gui/TextLine.h"
#include "string/Str8.h"
#include "string/Utf8.h"

namespace XN {
namespace {
struct DemoCheck {
  const char *name;
  CheckBox *box;
};
DemoCheck Checks[] = {{"Sound", nullptr}, {"Music", nullptr}, {"Mixed", nullptr}};
Slider *Volume;
Progress *Bar;
TextLine *Name, *Password, *FileName;

void SayCheck(Ptr user) {
  const DemoCheck &c = *static_cast<const DemoCheck *>(user);
  Say("check %s %s", c.name, c.box->on ? "on" : "off");
}

void SaySlider(Ptr) {
  Bar->set(Volume->value);
  Say("slider %.2f", double(Volume->value));
}

void SayText(Ptr user) {
  const TextLine &line = *static_cast<const TextLine *>(user);
  if (&line == Password)
    Say("password %d", line.text.length());
  else
    Say("%s %s", &line == Name ? "name" : "file", static_cast<const char *>(UTF8(line.text)));
}

TextLine *WireLine(const char *name) {
  TextLine &line = static_cast<TextLine &>(Laid(FromUTF8(name), GO_TEXTLINE));
  line.funcSet(SayText, &line);
  Track(name, line);
  return &line;
}
}  // namespace

void CreateValueForm() {
  for (DemoCheck &c : Checks) {
    c.box = static_cast<CheckBox *>(&Laid(FromUTF8(c.name), GO_CHECKBOX));
    c.box->funcSet(SayCheck, &c);
    Track(c.name, *c.box);
  }
  Volume = static_cast<Slider *>(&Laid(u"Volume", GO_SLIDER));
  Volume->funcSet(SaySlider);
  Track("Volume", *Volume);
  Bar = static_cast<Progress *>(&Laid(u"Progress", GO_PROGRESS));
  Track("Progress", *Bar);
  Name = WireLine("Name");
  Password = WireLine("Password");
  FileName = WireLine("File");
}
}  // namespace XN
