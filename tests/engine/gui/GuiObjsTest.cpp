// The "GOBJ" layout container: a layout of every kind through create, save, load and copyTo;
// how the table links objects (parents outside their lists, Tabs and their Tabs in old and new
// versions); pooled names and find; and the files it refuses, leaving itself empty.
#include "gui/GuiObjs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file/File.h"
#include "support/ByteWriter.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::ByteWriter;
using XNTest::Bytes;

namespace {
template <typename T> T &Named(Memx<GuiNamed<T>> &list, const char16_t *name) {
  GuiNamed<T> &n = list.New();
  n.name = name;
  return n.obj;
}

// A window holding one object of every kind that lives in a parent (a text inside the region,
// a text line on the second tab), a desktop and a menu as roots of their own.
struct Layout {
  GuiObjLists lists;
  Layout() {
    Node<MenuElm> node;
    Window &win = Named(lists.windows, u"Win");
    win.create(u"Title");
    Region &region = Named(lists.regions, u"Region");
    region.create();
    Tabs &tabs = Named(lists.tabs, u"Tabs");
    const CChar8 *texts[] = {"A", "B"};
    tabs.create(texts, 2);
    win += Named(lists.buttons, u"Button").create(u"Push");
    win += Named(lists.checkboxes, u"Check").create(true);
    win += Named(lists.comboboxes, u"Combo").create();
    win += Named(lists.customs, u"Custom").create(5);
    win += Named(lists.images, u"Image").create();
    win += Named(lists.lists, u"List").create();
    win += Named(lists.menubars, u"Bar").create(node);
    win += Named(lists.progresses, u"Progress").create(1);
    win += region;
    region += Named(lists.texts, u"Text").create(u"words");
    win += Named(lists.slidebars, u"SlideBar").create();
    win += Named(lists.sliders, u"Slider").create();
    win += tabs;
    tabs.tabAt(1) += Named(lists.textlines, u"Line").create(u"typed");
    win += Named(lists.textboxes, u"TextBox").create();
    win += Named(lists.viewports, u"Viewport").create();
    Named(lists.desktops, u"Desk").create();
    Named(lists.menus, u"Menu").create(node);
    region.rect = Rect(Vec2(0, -0.5f), Vec2(0.51f, 0));
  }
};

Bytes Saved(const GuiObjs &objs) {
  return XNTest::Written([&](File &f) { return objs.save(f, Str()); });
}

Bool Load(GuiObjs &objs, const Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return objs.load(f, Str());
}

Bool Empty(GuiObjs &objs) {
  Int left = objs.names.elms() + objs.objs.elms();
  for (Int t = GO_BUTTON; t < GO_TAB; t++) left += objs.list(GUI_OBJ_TYPE(t))->elms();
  return left == 0;
}

struct LayoutEntry {
  const char16_t *name;
  GUI_OBJ_TYPE type;
  const char16_t *parent;  // null: none
  GUI_OBJ_TYPE parent_type;
};
const LayoutEntry Tree[] = {
    {u"Win", GO_WINDOW, nullptr, GO_NONE},          {u"Button", GO_BUTTON, u"Win", GO_WINDOW},
    {u"Check", GO_CHECKBOX, u"Win", GO_WINDOW},     {u"Combo", GO_COMBOBOX, u"Win", GO_WINDOW},
    {u"Custom", GO_CUSTOM, u"Win", GO_WINDOW},      {u"Image", GO_IMAGE, u"Win", GO_WINDOW},
    {u"List", GO_LIST, u"Win", GO_WINDOW},          {u"Bar", GO_MENU_BAR, u"Win", GO_WINDOW},
    {u"Progress", GO_PROGRESS, u"Win", GO_WINDOW},  {u"Region", GO_REGION, u"Win", GO_WINDOW},
    {u"Text", GO_TEXT, u"Region", GO_REGION},       {u"SlideBar", GO_SLIDEBAR, u"Win", GO_WINDOW},
    {u"Slider", GO_SLIDER, u"Win", GO_WINDOW},      {u"Tabs", GO_TABS, u"Win", GO_WINDOW},
    {u"TextBox", GO_TEXTBOX, u"Win", GO_WINDOW},    {u"Viewport", GO_VIEWPORT, u"Win", GO_WINDOW},
    {u"Desk", GO_DESKTOP, nullptr, GO_NONE},        {u"Menu", GO_MENU, nullptr, GO_NONE},
};

void CheckTree(GuiObjs &objs) {
  for (const LayoutEntry &e : Tree) {
    GuiObj *o = objs.find(e.name, e.type);
    ASSERT_NE(o, nullptr) << XN::Str(e.name).length();
    EXPECT_EQ(o->type, e.type);
    EXPECT_EQ(o->parent, e.parent ? objs.find(e.parent, e.parent_type) : nullptr) << int(e.type);
  }
  // The text line sits on the second tab of the tabs.
  Tabs *tabs = static_cast<Tabs *>(objs.find(u"Tabs", GO_TABS));
  GuiObj *line = objs.find(u"Line", GO_TEXTLINE);
  ASSERT_TRUE(tabs && line && tabs->tabs() == 2);
  EXPECT_EQ(line->parent, &tabs->tabAt(1));
  EXPECT_EQ(static_cast<TextLine *>(line)->text.length(), 5);
  EXPECT_EQ(objs.find(u"Region", GO_REGION)->rect.max.x, 0.51f);
}
}  // namespace

// A layout of every kind: create gives the tree (containers before their contents), saving and
// loading gives it back with its names and fields, and the saved bytes are stable; copyTo gives
// linked copies with their names.
TEST(GuiObjs, LayoutOfEveryKindRoundTrips) {
  Layout layout;
  GuiObjs built;
  built.create(layout.lists);
  ASSERT_EQ(built.objs.elms(), 19);
  EXPECT_EQ(built.objs[0].type, GO_WINDOW) << "the container first";
  // Siblings in their parent's order: the region's text right after the region.
  for (Int i = 0; i + 1 < built.objs.elms(); i++)
    if (built.objs[i].type == GO_REGION) {
      EXPECT_EQ(built.objs[i + 1].type, GO_TEXT);
    }
  const Bytes bytes = Saved(built);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "GOBJ");
  EXPECT_EQ(bytes[4], 3);
  GuiObjs loaded;
  ASSERT_TRUE(Load(loaded, bytes));
  CheckTree(loaded);
  EXPECT_EQ(Saved(loaded), bytes);
  for (size_t n = 0; n < bytes.size(); n += 7) {
    GuiObjs cut;
    EXPECT_FALSE(Load(cut, Bytes(bytes.begin(), bytes.begin() + Int(n)))) << n;
    EXPECT_TRUE(Empty(cut)) << n;
  }

  GuiObjLists copies;
  Desktop holder;
  holder.create();
  loaded.copyTo(copies, &holder);
  ASSERT_EQ(copies.windows.elms(), 1);
  EXPECT_EQ(XNTest::Chars(copies.windows[0].name), u"Win");
  EXPECT_EQ(copies.windows[0].obj.parent, &holder);
  EXPECT_EQ(copies.texts[0].obj.parent, &copies.regions[0].obj);
  EXPECT_EQ(copies.textlines[0].obj.parent, &copies.tabs[0].obj.tabAt(1));

  // Attaching adds the roots, detaching takes them away again.
  Desktop desk;
  desk.create();
  desk += loaded;
  EXPECT_EQ(loaded.find(u"Win", GO_WINDOW)->parent, &desk);
  desk -= loaded;
  EXPECT_EQ(loaded.find(u"Win", GO_WINDOW)->parent, nullptr);
}

// Names that differ only in case (or a trailing separator) share the first spelling's pool
// entry; find with either spelling gives the object whose entry comes last.
TEST(GuiObjs, NamesDifferingInCaseShareOneEntry) {
  GuiObjLists lists;
  Named(lists.buttons, u"Ok").create(u"1");
  Named(lists.buttons, u"OK/").create(u"2");
  Named(lists.texts, u"oK").create(u"3");
  GuiObjs objs;
  objs.create(lists);
  ASSERT_EQ(objs.names.elms(), 3);
  EXPECT_EQ(objs.names[0], u'O');
  EXPECT_EQ(objs.names[1], u'k');
  for (const GuiObjs::ObjEntry &e : objs.objs) EXPECT_EQ(e.name, 0u);
  for (const char16_t *spelling : {u"ok", u"OK", u"Ok\\"}) {
    GuiObj *found = objs.find(spelling, GO_BUTTON);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &objs.buttons[1]);
  }
  EXPECT_EQ(objs.find(u"ok", GO_TEXT), &objs.texts[0]);
  EXPECT_EQ(objs.find(u"ok", GO_SLIDER), nullptr);
}

namespace {
Bytes ObjectBytes(const GuiObj &obj) {
  ByteWriter w;
  w.byte(obj.type);
  w.bytes(XNTest::Written([&](File &f) { return obj.save(f, Str()); }));
  return w.b;
}

struct Entry {
  Byte type, parent_type;
  UInt index, parent_index;
  Int parent_tab;
  const char *name;
  Int desc = -1;  // version 0
};

// A file of the version with the entries (names pooled in version 3) and the objects' bytes.
Bytes Gobj(UInt version, const std::vector<Entry> &entries, const Bytes &objects, const std::string &descs = "") {
  ByteWriter w;
  w.magic("GOBJ").varuint(version);
  if (version == 0) w.u32(UInt(descs.size())).raw(descs.data(), descs.size());
  if (version == 3) {
    std::vector<UInt> at;
    std::u16string pool;
    for (const Entry &e : entries) at.push_back(UInt(pool.size())), pool += std::u16string(e.name, e.name + strlen(e.name)) + u'\0';
    w.u32(UInt(pool.size())).raw(pool.data(), pool.size() * 2);
    w.u32(UInt(entries.size()));
    for (size_t i = 0; i < entries.size(); i++) {
      const Entry &e = entries[i];
      w.byte(e.type).byte(e.parent_type).byte(0).byte(0).u32(e.index).u32(e.parent_index).i32(e.parent_tab).u32(at[i]);
    }
  } else {
    w.u32(UInt(entries.size()));
    for (const Entry &e : entries) {
      const size_t len = strlen(e.name);
      if (version == 0) {
        w.raw(e.name, std::min<size_t>(len, 24));
        for (size_t i = len; i < 24; i++) w.byte(0);
      } else {
        for (size_t i = 0; i < 48; i++) w.byte(i < len ? Byte(e.name[i]) : 0).byte(0);
      }
      w.byte(e.type).byte(e.parent_type).byte(0).byte(0).u32(e.index).u32(e.parent_index);
      if (version == 2) w.i32(e.parent_tab);
      if (version == 0) w.i32(e.desc);
    }
  }
  w.bytes(objects);
  return w.b;
}

struct TabsAndButton {
  Tabs tabs;
  Button button;
  Bytes objects;
  TabsAndButton() {
    const CChar8 *texts[] = {"A", "B"};
    tabs.create(texts, 2);
    button.create(u"b");
    objects = ObjectBytes(button);
    const Bytes t = ObjectBytes(tabs);
    objects.insert(objects.end(), t.begin(), t.end());
  }
};
}  // namespace

// A child of a Tab links into that Tab in versions 2 and 3; versions 0 and 1 know no Tab and
// hand it to the Tabs, which hold no children of their own (no page takes it). A version-0 name of 24 characters is taken whole and its description comes from the pool.
TEST(GuiObjs, OlderVersionsAndTabLinks) {
  const TabsAndButton parts;
  const std::string descs("x\0tip\0", 6);
  for (UInt version : {0u, 1u, 2u, 3u}) {
    const char *name = version == 0 ? "abcdefghijklmnopqrstuvwx" : "button";  // 24 characters in version 0
    const std::vector<Entry> entries = {{GO_TABS, GO_NONE, 0, ~0u, -1, "tabs"}, {GO_BUTTON, GO_TABS, 0, 0, 1, name, 2}};
    GuiObjs objs;
    ASSERT_TRUE(Load(objs, Gobj(version, entries, parts.objects, descs))) << version;
    Tabs *tabs = static_cast<Tabs *>(objs.find(u"tabs", GO_TABS));
    GuiObj *button = objs.find(Str(static_cast<CChar8 *>(name)), GO_BUTTON);
    ASSERT_TRUE(tabs && button) << version;
    EXPECT_EQ(button->parent, version >= 2 ? static_cast<GuiObj *>(&tabs->tabAt(1)) : nullptr) << version;
    if (version == 0) {
      EXPECT_EQ(XNTest::Chars(button->desc), u"tip");
    }
  }
}

// A parent index outside its list: the object loads and is found but has no parent, and
// attaching the container does not attach it (it is no root).
TEST(GuiObjs, ParentOutsideItsListLeavesTheObjectUnlinked) {
  const TabsAndButton parts;
  const std::vector<Entry> entries = {{GO_TABS, GO_NONE, 0, ~0u, -1, "tabs"}, {GO_BUTTON, GO_TABS, 0, 7, -1, "b"}};
  GuiObjs objs;
  ASSERT_TRUE(Load(objs, Gobj(3, entries, parts.objects)));
  GuiObj *button = objs.find(u"b", GO_BUTTON);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->parent, nullptr);
  Desktop desk;
  desk.create();
  desk += objs;
  EXPECT_EQ(objs.find(u"tabs", GO_TABS)->parent, &desk);
  EXPECT_EQ(button->parent, nullptr);
}

// Files refused, each leaving the container empty: fewer objects than entries, a kind with no
// list, a name offset outside the pool or with no 0 after it, a version-0 description outside
// its pool, counts larger than the bytes left, another magic or version.
TEST(GuiObjs, BadFilesLeaveItEmpty) {
  const TabsAndButton parts;
  const std::vector<Entry> two = {{GO_TABS, GO_NONE, 0, ~0u, -1, "tabs"}, {GO_BUTTON, GO_TABS, 0, 0, 1, "b"}};
  auto with = [](Bytes b, size_t at, const std::vector<Byte> &bytes) {
    for (size_t i = 0; i < bytes.size(); i++) b[at + i] = bytes[i];
    return b;
  };
  const Bytes good = Gobj(3, two, parts.objects);
  // Version 3: magic 4, version 1, pool count 4, pool "tabs", "b" (7 units): the table at 23.
  const size_t table = 23, first_name = table + 4 + 16;
  const std::vector<Entry> three = {two[0], two[1], {GO_BUTTON, GO_NONE, 1, ~0u, -1, "c"}};
  struct Case {
    const char *what;
    Bytes file;
  };
  const Case cases[] = {
      {"fewer objects than entries", Gobj(3, three, parts.objects)},
      {"a kind without a list", Gobj(3, two, with(parts.objects, 0, {GO_TAB}))},
      {"a name offset past the pool", with(good, first_name, {7, 0, 0, 0})},
      {"a pool without a final 0", with(good, 9 + 2 * 6, {'x', 0})},
      {"a description outside its pool", Gobj(0, {{GO_BUTTON, GO_NONE, 0, ~0u, -1, "b", 9}}, ObjectBytes(parts.button), "tip")},
      {"a description without a 0", Gobj(0, {{GO_BUTTON, GO_NONE, 0, ~0u, -1, "b", 0}}, ObjectBytes(parts.button), "tip")},
      {"a huge pool count", with(good, 5, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"a huge entry count", with(good, table, {0xFF, 0xFF, 0xFF, 0x0F})},
      {"a huge old entry count", with(Gobj(2, two, parts.objects), 5, {0xFF, 0xFF, 0xFF, 0x0F})},
      {"another magic", with(good, 0, {'G', 'O', 'B', 'K'})},
      {"version 4", with(good, 4, {4})},
  };
  ASSERT_TRUE([&] {
    GuiObjs objs;
    return Load(objs, good);
  }());
  for (const Case &c : cases) {
    GuiObjs objs;
    EXPECT_FALSE(Load(objs, c.file)) << c.what;
    EXPECT_TRUE(Empty(objs)) << c.what;
  }
}

// get of a missing name stops the program naming it.
TEST(GuiObjsDeathTest, GetOfAMissingNameStops) {
  GuiObjs objs;
  EXPECT_DEATH(objs.get(u"Nowhere", GO_BUTTON), "Can't find Gui Object \"Nowhere\"");
}

// loadOrExit of a file that does not load stops the program naming the file.
TEST(GuiObjsDeathTest, LoadOrExitOfAMissingFileStops) {
  GuiObjs objs;
  EXPECT_DEATH(objs.loadOrExit(Str(u"/nonexistent/Layout.gobj")), "Can't load Gui Objects \"/nonexistent/Layout.gobj\"");
}
