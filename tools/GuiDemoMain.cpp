// The GUI demo's main window (GuiDemo.h): the window "Main" (top, between "Buttons" and
// "Values") has a menu bar File{New, Open, Save}/Edit{Undo, Redo}/View{Grid, Rulers} whose rows
// answer Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+Z, Ctrl+Y, Ctrl+G and Ctrl+R while the window holds the
// keyboard (Grid and Rulers are check rows); Alt alone opens File. Below it a combo box of the
// colours Red, Green, Blue and Gold tints the panel beside it, and a row of three tabs shows one
// page each: "Text" a wrapped text, "Checks" two check boxes ("Snap", "Hints"), "Bar" a progress bar at 75%. Its
// places are tracked as "Main" (the window), "Combo" (the combo box), "ComboRow3" (the third row
// of its menu, while the menu shows), "Swatch" (the panel), "Tab1" to "Tab3" (the tabs) and
// "Meter" (the third page's progress bar). Output lines besides the places:
//   bar PATH       a menu bar row chosen ("File\Open", "View\Grid")
//   colour NAME    the combo box's colour chosen (the panel shows it)
//   tab NAME       the tab selected (one always is: a click on it keeps it)
#include <iterator>

#include "GuiDemo.h"
#include "graphics/Display.h"
#include "gui/CheckBox.h"
#include "gui/ComboBox.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/MenuBar.h"
#include "gui/Progress.h"
#include "gui/Tabs.h"
#include "gui/Text.h"
#include "gui/TextSplit.h"
#include "gui/TextStyle.h"
#include "gui/Window.h"
#include "string/Str8.h"
#include "string/Utf8.h"

namespace XN {
namespace {
// A rectangle filled with one colour.
class Swatch : public GuiObj {
 public:
  Color color;

  void draw(const GuiPC &gpc) override {
    if (!visible || !gpc.visible) return;
    D.clip(&gpc.clip);
    Rect(rect.min + gpc.offset, rect.max + gpc.offset).draw(color, true);
  }
};

struct DemoColour {
  CChar8 *name;
  Color color;
};
const DemoColour Colours[] = {{"Red", Color(200, 60, 60, 255)},
                              {"Green", Color(60, 160, 80, 255)},
                              {"Blue", Color(60, 100, 200, 255)},
                              {"Gold", Color(220, 180, 50, 255)}};
CChar8 *ColourNames[std::size(Colours)];
CChar8 *TabNames[] = {"Text", "Checks", "Bar"};

Window Main;
MenuBar Bar;
ComboBox Colour;
Swatch Tinted;
Tabs Pages;
TextStyle SmallText;  // the skin's text style at a smaller size, for the first page's text
Text PageText, CheckTexts[2];
CheckBox Checks[2];
Progress Meter;

void SayBarPath(const Str &path, Ptr user) {
  const MenuBarElm &entry = *static_cast<const MenuBarElm *>(user);
  Say("bar %s\\%s", static_cast<const char *>(UTF8(entry.name)), static_cast<const char *>(UTF8(path)));
}

void Tint(Ptr) {
  if (Colour.sel < 0) return;
  Tinted.color = Colours[Colour.sel].color;
  Say("colour %s", Colours[Colour.sel].name);
}

void SayTab(Ptr) {
  if (Pages.selected >= 0) Say("tab %s", TabNames[Pages.selected]);
}

Rect ComboRow3Of(const GuiObj &list) { return ListRow(list, 2); }

void CreateBar() {
  struct Row {
    const char16_t *name;
    KEY_CODE key;
  };
  struct Entry {
    const char16_t *name;
    Row rows[3];
    Bool check;
  };
  const Entry entries[] = {{u"File", {{u"New", KEY_N}, {u"Open", KEY_O}, {u"Save", KEY_S}}, false},
                           {u"Edit", {{u"Undo", KEY_Z}, {u"Redo", KEY_Y}, {}}, false},
                           {u"View", {{u"Grid", KEY_G}, {u"Rulers", KEY_R}, {}}, true}};
  Node<MenuElm> tree;
  for (const Entry &e : entries) {
    Node<MenuElm> &node = tree.New();
    node.create(e.name);
    for (const Row &r : e.rows)
      if (r.name) node.New().create(r.name).kbscSet(CtrlKey(r.key)).flag(e.check ? MENU_TOGGLABLE : 0);
  }
  Bar.create(tree);
  for (Int i = 0; i < Bar.entries(); i++) Bar.entry(i).menu.funcSet(SayBarPath, &Bar.entry(i));
  Main += Bar;
}

void CreatePages(Flt top, Flt w) {
  Pages.create(TabNames, Int(std::size(TabNames))).funcSet(SayTab).keepSelected(true);
  Pages.rectSet(Rect(Vec2(0.03f, top - 0.09f), Vec2(w - 0.03f, top)));
  for (Int i = 0; i < Pages.tabs(); i++) Pages.tabAt(i).text_size = 0.8f;  // "Checks" fits the narrow window
  Main += Pages;
  top -= 0.13f;
  if (const TextStyle *base = GUI.skin.get() ? GUI.skin->text.text_style.get() : nullptr) {
    SmallText = *base;
    SmallText.size *= 0.6f;
  }
  PageText.create(u"The first page: a text wrapped to its width, shown while its tab is selected.", &SmallText);
  PageText.auto_line = WRAP_WORDS;
  PageText.rect = Rect(Vec2(0.03f, top - 0.24f), Vec2(w - 0.03f, top));
  Pages.tabAt(0) += PageText;
  const char16_t *check_names[] = {u"Snap", u"Hints"};
  for (Int i = 0; i < 2; i++) {
    const Flt y = top - 0.12f * i;
    Checks[i].create(i == 0);
    Checks[i].rect = Rect(Vec2(0.03f, y - 0.08f), Vec2(0.11f, y));
    CheckTexts[i].create(check_names[i]);
    CheckTexts[i].rect = Rect(Vec2(0.12f, y - 0.08f), Vec2(0.4f, y));
    Pages.tabAt(1) += Checks[i];
    Pages.tabAt(1) += CheckTexts[i];
  }
  // Below where the other pages show anything, so that its pixels tell the third page apart.
  Meter.create(1).set(0.75f);
  Meter.rect = Rect(Vec2(0.03f, top - 0.4f), Vec2(w - 0.03f, top - 0.32f));
  Pages.tabAt(2) += Meter;
  Pages.set(0, 1);
}
}  // namespace

void CreateMainWindow() {
  MakeWindow(Main, u"Main", Rect(Vec2(-0.42f, 0.02f), Vec2(0.22f, D.h - 0.03f)));
  Main.flags = 0;
  const Flt w = Main.clientSize().x;
  CreateBar();
  const Flt top = Bar.rect.min.y - 0.04f;
  for (size_t i = 0; i < std::size(Colours); i++) ColourNames[i] = Colours[i].name;
  Colour.create().funcSet(Tint);
  Colour.setData(ColourNames, Int(std::size(Colours)));
  Colour.rectSet(Rect(Vec2(0.03f, top - 0.09f), Vec2(0.36f, top)));
  Colour.set(0, true);
  Tinted.type = GO_CUSTOM;
  Tinted.visible = true;
  Tinted.color = Colours[0].color;
  Tinted.rectSet(Rect(Vec2(0.39f, top - 0.09f), Vec2(w - 0.03f, top)));
  Main += Colour;
  Main += Tinted;
  CreatePages(top - 0.13f, w);
  Track("Main", Main);
  Track("Combo", Colour);
  Track("ComboRow3", Colour.menu.list, ComboRow3Of);
  Track("Swatch", Tinted);
  const char *tab_places[] = {"Tab1", "Tab2", "Tab3"};
  for (Int i = 0; i < Pages.tabs(); i++) Track(tab_places[i], Pages.tabAt(i));
  Track("Meter", Meter);
}

void DeleteMainWindow() {
  Meter.del();
  for (Int i = 0; i < 2; i++) {
    Checks[i].del();
    CheckTexts[i].del();
  }
  PageText.del();
  Pages.del();
  Tinted.del();
  Colour.del();
  Bar.del();
  Main.del();
}
}  // namespace XN
