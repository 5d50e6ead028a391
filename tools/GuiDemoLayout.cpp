#include "GuiDemoLayout.h"

#include "DefaultSkin.h"
#include "EngineSkin.h"
#include "file/FileChange.h"
#include "gui/Dialog.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/TextSplit.h"
#include "image/Image.h"
#include "memory/Memp.h"
#include "memory/Node.h"

using namespace XN;

namespace {
template <typename T> T &DemoNamed(Memx<GuiNamed<T>> &list, const Str &name) {
  GuiNamed<T> &n = list.New();
  n.name = name;
  return n.obj;
}

// The window "Buttons" (left top): a heading with colour and shadow codes and one button of each
// mode in a column below it.
void GuiDemoButtons(GuiObjLists &lists) {
  Window &window = DemoNamed(lists.windows, u"Buttons");
  window.create(u"Buttons");
  window.rectSet(Rect(Vec2(-GuiDemoHalfW + 0.03f, 0.02f), Vec2(-0.45f + GuiDemoOthersHalfW - GuiDemoHalfW, 0.97f)));
  window.flags = 0;
  const Flt w = window.clientSize().x;
  Text &heading = DemoNamed(lists.texts, u"Heading");
  heading.create(Str());
  heading.auto_line = WRAP_WORDS;
  heading.code(u"[color=FC4]Buttons[/color]: click, hold, toggle, press. [shadow=F]Tab[/shadow] steps, Return pushes.");
  heading.rect = Rect(Vec2(0.03f, -0.25f), Vec2(w - 0.03f, -0.02f));
  window += heading;
  const struct {
    const char16_t *caption;
    BUTTON_MODE mode;
  } buttons[] = {{u"Click", BUTTON_CLICK}, {u"Hold", BUTTON_HOLD}, {u"Toggle", BUTTON_TOGGLE}, {u"Press", BUTTON_PRESS}};
  Flt y = -0.3f;
  for (const auto &d : buttons) {
    Button &b = DemoNamed(lists.buttons, d.caption);
    b.create(d.caption);
    b.mode = d.mode;
    b.rect = Rect(Vec2(w / 2 - 0.3f, y - 0.12f), Vec2(w / 2 + 0.3f, y));
    window += b;
    y -= 0.16f;
  }
}

// The window "Values" (right top): three check boxes with their texts, then rows of a label and
// a widget: the slider "Volume", the progress bar "Progress" and the text lines "Name" (with a
// hint), "Password" (masked) and "File" (holding "picture.png").
void GuiDemoValues(GuiObjLists &lists) {
  constexpr Flt LabelWidth = 0.4f, RowHeight = 0.08f, RowStep = 0.12f, Shift = GuiDemoOthersHalfW - GuiDemoHalfW;
  Window &window = DemoNamed(lists.windows, u"Values");
  window.create(u"Values");
  window.rectSet(Rect(Vec2(0.25f + Shift, 0.02f), Vec2(GuiDemoOthersHalfW - 0.03f + Shift, 0.97f)));
  window.flags = 0;
  const Flt w = window.clientSize().x;
  Flt x = 0.03f;
  const struct {
    const char16_t *name;
    Bool on, mixed;
  } checks[] = {{u"Sound", true, false}, {u"Music", false, false}, {u"Mixed", true, true}};
  for (const auto &c : checks) {
    CheckBox &box = DemoNamed(lists.checkboxes, c.name).create(c.on);
    box.rect = Rect(Vec2(x, -0.03f - RowHeight), Vec2(x + RowHeight, -0.03f));
    box.focusableSet(true);
    if (c.mixed) box.setMixed();
    Text &text = DemoNamed(lists.texts, c.name).create(c.name);
    text.rect = Rect(Vec2(x + RowHeight + 0.01f, -0.03f - RowHeight), Vec2(x + RowHeight + 0.25f, -0.03f));
    window += box;
    window += text;
    x += 0.33f;
  }
  // Row (1 below the check boxes) gets its label; the rectangle right of it takes the widget.
  auto row = [&](Int i, const char16_t *label) {
    const Flt top = -0.03f - i * RowStep;
    Text &t = DemoNamed(lists.texts, label).create(label);
    t.rect = Rect(Vec2(0.03f, top - RowHeight), Vec2(LabelWidth, top));
    window += t;
    return Rect(Vec2(LabelWidth, top - RowHeight), Vec2(w - 0.05f, top));
  };
  Slider &volume = DemoNamed(lists.sliders, u"Volume").create();
  volume.rectSet(row(1, u"Volume"));
  volume.focusableSet(true);
  window += volume;
  Progress &bar = DemoNamed(lists.progresses, u"Progress").create(1);
  bar.rect = row(2, u"Progress");
  window += bar;
  Int i = 3;
  for (const char16_t *name : {u"Name", u"Password", u"File"}) {
    TextLine &line = DemoNamed(lists.textlines, name).create();
    line.rectSet(row(i++, name));
    window += line;
  }
  lists.textlines[0].obj.hint = u"Your name";
  lists.textlines[1].obj.password(true);
  lists.textlines[2].obj.set(u"picture.png", true);
}

// The window "Scroll" (right bottom): the region "Region" holding the buttons "Row 1" to "Row 40"
// in a column wider and taller than itself, and the free-standing slide bar "SlideBar" showing 1
// of 5 below it.
void GuiDemoScroll(GuiObjLists &lists) {
  constexpr Int Rows = 40;
  constexpr Flt RowWidth = 1.2f, RowStep = 0.15f, Shift = GuiDemoOthersHalfW - GuiDemoHalfW;
  Window &window = DemoNamed(lists.windows, u"Scroll");
  window.create(u"Scroll");
  window.rectSet(Rect(Vec2(0.33f + Shift, -0.97f), Vec2(GuiDemoOthersHalfW - 0.03f + Shift, -0.02f)));
  window.flags = 0;
  const Flt w = window.clientSize().x;
  Region &region = DemoNamed(lists.regions, u"Region").create();
  region.rectSet(Rect(Vec2(0.03f, -0.7f), Vec2(w - 0.03f, -0.03f)));
  window += region;
  for (Int i = 0; i < Rows; i++) {
    const Str caption = Str(u"Row ") + (i + 1);
    Button &b = DemoNamed(lists.buttons, caption).create(caption);
    b.rect = Rect(Vec2(0.02f, -RowStep * Flt(i + 1)), Vec2(RowWidth, -RowStep * Flt(i) - 0.01f));
    region += b;
  }
  SlideBar &bar = DemoNamed(lists.slidebars, u"SlideBar").create();
  bar.rectSet(Rect(Vec2(0.03f, -0.8f), Vec2(w - 0.03f, -0.74f)));
  bar.setLengths(1, 5);
  window += bar;
}

// The window "Windows" (left bottom: movable, resizable, its title-bar buttons shown) with the
// buttons "Box" and "Worker", and the window "Front" of level 1 with the Text "Front".
void GuiDemoWindows(GuiObjLists &lists) {
  constexpr Flt Shift = GuiDemoOthersHalfW - GuiDemoHalfW;
  Window &windows = DemoNamed(lists.windows, u"Windows");
  windows.create(u"Windows");
  windows.rectSet(Rect(Vec2(-GuiDemoHalfW + 0.03f, -0.8f), Vec2(-0.55f + Shift, -0.05f)));
  windows.flags = WIN_MOVABLE | WIN_RESIZABLE;
  for (Button &b : windows.button) b.visible = true;
  windows.rectSet(windows.rect);
  const struct {
    const char16_t *name;
    Rect rect;
  } buttons[] = {{u"Box", Rect(Vec2(0.05f, -0.15f), Vec2(0.35f, -0.05f))}, {u"Worker", Rect(Vec2(0.05f, -0.3f), Vec2(0.35f, -0.2f))}};
  for (const auto &d : buttons) {
    Button &b = DemoNamed(lists.buttons, d.name).create(d.name);
    b.rect = d.rect;
    windows += b;
  }
  Window &front = DemoNamed(lists.windows, u"Front");
  front.create(u"Front");
  front.rectSet(Rect(Vec2(-0.4f + Shift, -0.97f), Vec2(0.29f + Shift, -0.55f)));
  front.levelSet(1);
  Text &text = DemoNamed(lists.texts, u"Front").create(u"A window of level 1: in front of the others.");
  text.auto_line = WRAP_WORDS;
  text.rect = Rect(Vec2(0.03f, -0.3f), Vec2(front.clientSize().x - 0.03f, -0.03f));
  front += text;
}

// The window "Objects" (the right column).
void GuiDemoObjects(GuiObjLists &lists) {
  Window &window = DemoNamed(lists.windows, u"Objects");
  window.create(u"Objects");
  window.rectSet(Rect(Vec2(GuiDemoOthersHalfW * 2 - GuiDemoHalfW + 0.02f, -0.97f), Vec2(GuiDemoHalfW - 0.03f, 0.97f)));
  window.flags = 0;
  const Vec2 client = window.clientSize();
  const Flt w = client.x, side = 0.48f;

  GuiImage &picture = DemoNamed(lists.images, u"Picture").create();
  picture.fit = 1;
  picture.rect = Rect(Vec2(w / 2 - side / 2, -0.03f - side), Vec2(w / 2 + side / 2, -0.03f));
  window += picture;

  Viewport &ball = DemoNamed(lists.viewports, u"Ball").create();
  ball.rect = Rect(Vec2(0.03f, -1.06f), Vec2(w - 0.03f, -0.56f));
  window += ball;

  GuiCustom &custom = DemoNamed(lists.customs, u"Custom").create();
  custom.focusableSet(true);
  custom.rect = Rect(Vec2(0.03f, -1.36f), Vec2(w - 0.03f, -1.11f));
  window += custom;

  TextBox &notes = DemoNamed(lists.textboxes, u"Notes").create();
  notes.rect = Rect(Vec2(0.03f, 0.03f - client.y), Vec2(w - 0.03f, -1.41f));
  window += notes;
}

// The window "Main" (middle top): the menu bar "Bar" (the demo gives it its menus), the combo box
// "Colour" (the demo gives it its rows) beside the custom object "Swatch" (the demo's panel), and
// the Tabs "Pages" ("Text", "Checks", "Bar", the first selected, one always kept) whose pages
// hold the wrapped Text "Page", the check boxes "Snap" (on) and "Hints" each after a Text of its
// name, and the progress bar "Meter" at 75%, below where the other pages show anything.
void GuiDemoMain(GuiObjLists &lists) {
  constexpr Flt Shift = GuiDemoOthersHalfW - GuiDemoHalfW;
  Window &window = DemoNamed(lists.windows, u"Main");
  window.create(u"Main");
  window.rectSet(Rect(Vec2(-0.42f + Shift, 0.02f), Vec2(0.22f + Shift, 0.97f)));
  window.flags = 0;
  const Flt w = window.clientSize().x;
  MenuBar &bar = DemoNamed(lists.menubars, u"Bar").create(Node<MenuElm>());
  window += bar;
  Flt top = bar.rect.min.y - 0.04f;
  ComboBox &colour = DemoNamed(lists.comboboxes, u"Colour").create();
  colour.rectSet(Rect(Vec2(0.03f, top - 0.09f), Vec2(0.36f, top)));
  window += colour;
  GuiCustom &swatch = DemoNamed(lists.customs, u"Swatch").create();
  swatch.rectSet(Rect(Vec2(0.39f, top - 0.09f), Vec2(w - 0.03f, top)));
  window += swatch;

  top -= 0.13f;
  CChar *const tab_names[] = {u"Text", u"Checks", u"Bar"};
  Tabs &pages = DemoNamed(lists.tabs, u"Pages").create(tab_names, 3).keepSelected(true);
  pages.rectSet(Rect(Vec2(0.03f, top - 0.09f), Vec2(w - 0.03f, top)));
  for (Int i = 0; i < pages.tabs(); i++) pages.tabAt(i).text_size = 0.8f;  // "Checks" fits the narrow window
  window += pages;
  top -= 0.13f;
  Text &page = DemoNamed(lists.texts, u"Page").create(u"The first page: a text wrapped to its width, shown while its tab is selected.");
  page.auto_line = WRAP_WORDS;
  page.rect = Rect(Vec2(0.03f, top - 0.24f), Vec2(w - 0.03f, top));
  pages.tabAt(0) += page;
  Int i = 0;
  for (const char16_t *name : {u"Snap", u"Hints"}) {
    const Flt y = top - 0.12f * i;
    CheckBox &check = DemoNamed(lists.checkboxes, name).create(i++ == 0);
    check.rect = Rect(Vec2(0.03f, y - 0.08f), Vec2(0.11f, y));
    Text &text = DemoNamed(lists.texts, name).create(name);
    text.rect = Rect(Vec2(0.12f, y - 0.08f), Vec2(0.4f, y));
    pages.tabAt(1) += check;
    pages.tabAt(1) += text;
  }
  Progress &meter = DemoNamed(lists.progresses, u"Meter").create(1).set(0.75f);
  meter.rect = Rect(Vec2(0.03f, top - 0.4f), Vec2(w - 0.03f, top - 0.32f));
  pages.tabAt(2) += meter;
  pages.set(0, 1);
}

// The window "Files" (middle, below "Main"): the region "FileView" filling its client area,
// holding the list "FileList" (the demo gives it its columns and rows).
void GuiDemoFiles(GuiObjLists &lists) {
  constexpr Flt Shift = GuiDemoOthersHalfW - GuiDemoHalfW;
  Window &window = DemoNamed(lists.windows, u"Files");
  window.create(u"Files");
  window.rectSet(Rect(Vec2(-0.38f + Shift, -0.52f), Vec2(0.3f + Shift, -0.04f)));
  window.flags = 0;
  Region &region = DemoNamed(lists.regions, u"FileView").create();
  region.rectSet(window.localClientRect());
  window += region;
  region += DemoNamed(lists.lists, u"FileList").create();
}

// The window "Dialog" (left bottom corner) as a Dialog lays it out to its text (the Text
// "Dialog") and its buttons "Yes" and "No", kept as a plain window with those children.
void GuiDemoDialog(GuiObjLists &lists) {
  Str names[] = {u"Yes", u"No"};
  Dialog dialog;
  dialog.create(u"Dialog", u"A dialog laid out to its text and its buttons by autoSize.", Memp<Str>(names, 2));
  dialog.move(Vec2(-GuiDemoHalfW + 0.03f - dialog.rect.min.x, -1 + 0.03f - dialog.rect.min.y));
  Window &window = DemoNamed(lists.windows, u"Dialog");
  window = dialog;
  Text &text = DemoNamed(lists.texts, u"Dialog");
  text = dialog.text;
  window += text;
  for (Int i = 0; i < dialog.buttons.elms(); i++) {
    Button &b = DemoNamed(lists.buttons, names[i]);
    b = dialog.buttons[i];
    window += b;
  }
}
}  // namespace

void GuiDemoLayout(GuiObjLists &lists) {
  GuiDemoButtons(lists);
  GuiDemoMain(lists);
  GuiDemoValues(lists);
  GuiDemoScroll(lists);
  GuiDemoWindows(lists);
  GuiDemoFiles(lists);
  GuiDemoDialog(lists);
  GuiDemoObjects(lists);
}

Bool GuiDemoLayoutStep(const Str &data) {
  Bool ok;
  {
    GUI.skin = GuiSkinPtr(data + DefaultSkinName);
    GuiObjLists lists;
    GuiDemoLayout(lists);
    GuiObjs layout;
    layout.create(lists);
    CreateFolders(data + u"Gui");  // false when it is there already: the save tells
    ok = layout.save(data + GuiDemoLayoutName);
    GUI.skin = nullptr;
  }
  GuiSkins.del();
  ReleaseSkinCaches();
  return ok;
}
