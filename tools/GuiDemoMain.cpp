// The GUI demo's main window (GuiDemo.h), from the layout file (GuiDemoLayout.h): the window
// "Main" (top, between "Buttons" and "Values") has a menu bar File{New, Open, Save}/Edit{Undo, Redo}/View{Grid, Rulers} whose rows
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
#include "gui/ComboBox.h"
#include "gui/Gui.h"
#include "gui/GuiCustom.h"
#include "gui/GuiSkin.h"
#include "gui/MenuBar.h"
#include "gui/Tabs.h"
#include "gui/Text.h"
#include "gui/TextStyle.h"
#include "memory/Node.h"
#include "string/Str8.h"
#include "string/Utf8.h"

namespace XN {
namespace {
// A rectangle filled with one colour, in the place of the layout's custom object "Swatch".
class Swatch : public GuiCustom {
 public:
  using GuiCustom::operator=;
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

ComboBox *Colour;
Swatch Tinted;
Tabs *Pages;
TextStyle SmallText;  // the skin's text style at a smaller size, for the first page's text

void SayBarPath(const Str &path, Ptr user) {
  const MenuBarElm &entry = *static_cast<const MenuBarElm *>(user);
  Say("bar %s\\%s", static_cast<const char *>(UTF8(entry.name)), static_cast<const char *>(UTF8(path)));
}

void Tint(Ptr) {
  if (Colour->sel < 0) return;
  Tinted.color = Colours[Colour->sel].color;
  Say("colour %s", Colours[Colour->sel].name);
}

void SayTab(Ptr) {
  if (Pages->selected >= 0) Say("tab %s", TabNames[Pages->selected]);
}

Rect ComboRow3Of(const GuiObj &list) { return ListRow(list, 2); }

// The layout's bar given its menus (made anew, so put back into its window).
void FillBar(MenuBar &bar) {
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
  GuiObj &window = *bar.parent;
  bar.create(tree);
  window += bar;
  for (Int i = 0; i < bar.entries(); i++) bar.entry(i).menu.funcSet(SayBarPath, &bar.entry(i));
}
}  // namespace

void CreateMainWindow() {
  GuiObj &main = Laid(u"Main", GO_WINDOW);
  FillBar(static_cast<MenuBar &>(Laid(u"Bar", GO_MENU_BAR)));
  for (size_t i = 0; i < std::size(Colours); i++) ColourNames[i] = Colours[i].name;
  Colour = static_cast<ComboBox *>(&Laid(u"Colour", GO_COMBOBOX));
  Colour->funcSet(Tint);
  Colour->setData(ColourNames, Int(std::size(Colours)));
  Colour->set(0, true);
  Tinted.color = Colours[0].color;
  Replace(Tinted, u"Swatch");
  Pages = static_cast<Tabs *>(&Laid(u"Pages", GO_TABS));
  Pages->funcSet(SayTab);
  if (const TextStyle *base = GUI.skin.get() ? GUI.skin->text.text_style.get() : nullptr) {
    SmallText = *base;
    SmallText.size *= 0.6f;
  }
  static_cast<Text &>(Laid(u"Page", GO_TEXT)).text_style = &SmallText;
  Track("Main", main);
  Track("Combo", *Colour);
  Track("ComboRow3", Colour->menu.list, ComboRow3Of);
  Track("Swatch", Tinted);
  const char *tab_places[] = {"Tab1", "Tab2", "Tab3"};
  for (Int i = 0; i < Pages->tabs(); i++) Track(tab_places[i], Pages->tabAt(i));
  Track("Meter", Laid(u"Meter", GO_PROGRESS));
}

void DeleteMainWindow() { Tinted.del(); }
}  // namespace XN
