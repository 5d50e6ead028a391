// The GUI demo's file list (GuiDemo.h): the window "Files" (middle, between the others) holds,
// in a scrolled region filling its client area, a list of 10,000 generated rows (name, size, date and a check column) under a header whose
// Name, Size and Date buttons sort; clicks, Shift and Ctrl select, typing jumps to the first row
// whose name starts with what was typed. A right click on the list opens a menu
// File{Open, Save, Recent{a.txt, b.txt}}/Edit{Undo}; Ctrl+O and Ctrl+S choose Open and Save
// while the window holds the keyboard. Its places are tracked as "Files" (the window), "FileView"
// (the region), "Header" (the list's header), "Row1" and "Row4" (its first and fourth rows). Output lines besides the
// places:
//   first NAME          the list's first row changed (its sort order, by a header click)
//   selected N NAME     the selection changed: N rows selected, NAME the cursor's row ("-": none)
//   menu PATH           a path chosen in the menu ("File\Open", "File\Recent\b.txt")
#include "GuiDemo.h"
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/List.h"
#include "gui/Menu.h"
#include "gui/Region.h"
#include "gui/Window.h"
#include "input/KeyCodes.h"
#include "input/KeyShortcut.h"
#include "input/Mouse.h"
#include "memory/Mems.h"
#include "memory/Node.h"
#include "string/Str8.h"
#include "string/Utf8.h"

namespace XN {
namespace {
struct FileRow {
  Str name, date;
  Int size = 0;
  Bool check = false;
};
Mems<FileRow> Rows;
Window Files;
Region FileRegion;  // scrolls the list: the cursor moved by keys or a search comes into view
List<FileRow> FileList;
Menu FileMenu;
GuiObj MenuBarMark;  // makes the window one whose menus' shortcuts work while it has the keyboard
const FileRow *FirstShown = nullptr;

void SaySelection(Ptr) {
  const FileRow *cur = FileList.curData();
  Say("selected %d %s", FileList.sel.elms(), cur ? static_cast<const char *>(UTF8(cur->name)) : "-");
}

void SayPath(const Str &path, Ptr) { Say("menu %s", static_cast<const char *>(UTF8(path))); }

KeyShortcut CtrlKey(KEY_CODE key) {
  KeyShortcut s;
  s.flags = 0x01;
  s.kind = KEY_SHORTCUT_KEY;
  s.key = Char(key);
  return s;
}

// The list's header strip and its row vis, in the coordinates of its rect (its parent's client).
Rect ListStrip(const GuiObj &obj, Flt top, Flt height) {
  const Rect &r = obj.rect;
  return Rect(Vec2(r.min.x, r.max.y + top - height), Vec2(r.max.x, r.max.y + top));
}
Rect HeaderOf(const GuiObj &obj) { return ListStrip(obj, 0, static_cast<const _List &>(obj).headerHeight()); }
Rect RowOf(const GuiObj &obj, Int vis) {
  const _List &list = static_cast<const _List &>(obj);
  return ListStrip(obj, list.rowLocalPos(vis).y, list.elm_height);
}
Rect Row1Of(const GuiObj &obj) { return RowOf(obj, 0); }
Rect Row4Of(const GuiObj &obj) { return RowOf(obj, 3); }

void CreateRows() {
  Rows.setNum(10000);
  for (Int i = 0; i < Rows.elms(); i++) {
    FileRow &f = Rows[i];
    f.name = Str(i % 7 == 0 ? u"Report " : i % 3 ? u"row " : u"image ") + (i * 7919 % 10000);
    f.size = i * 104729 % 100000;
    f.date = Str(u"2026-") + (1 + i % 12) + u"-" + (1 + i % 28);
    f.check = i % 5 == 0;
  }
}

void CreateMenu() {
  Node<MenuElm> tree;
  Node<MenuElm> &file = tree.New();
  file.create(u"File");
  file.New().create(u"Open").kbscSet(CtrlKey(KEY_O));
  file.New().create(u"Save").kbscSet(CtrlKey(KEY_S));
  Node<MenuElm> &recent = file.New();
  recent.create(u"Recent");
  recent.New().create(u"a.txt");
  recent.New().create(u"b.txt");
  Node<MenuElm> &edit = tree.New();
  edit.create(u"Edit");
  edit.New().create(u"Undo");
  FileMenu.create().create(tree);
  FileMenu.funcSet(SayPath);
  FileMenu.owner = &Files;
  *GUI.desktop += FileMenu;
}
}  // namespace

void CreateFileGroup() {
  CreateRows();
  MakeWindow(Files, u"Files", Rect(Vec2(-0.38f, -0.52f), Vec2(0.3f, -0.04f)));
  Files.flags = 0;
  MenuBarMark.type = GO_MENU_BAR;
  MenuBarMark.visible = true;
  Files += MenuBarMark;
  const ListColumn columns[] = {ListColumn(&FileRow::name, 0.21f, u"Name"), ListColumn(&FileRow::size, 0.12f, u"Size"),
                                ListColumn(&FileRow::date, 0.22f, u"Date"),
                                ListColumn(MemberDesc().set(DATA_CHECK, MemberOffset(&FileRow::check), 1), 0.07f, u"On")};
  FileList.create().setColumns(columns, 4).setData(Rows);
  FileList.flags |= LIST_MULTI_SEL;
  FileList.textSizeSet(0.042f, 0);  // the cells' text a little smaller than the default, to fit
  FileList.selChanged(SaySelection);
  FileRegion.create();
  FileRegion.rectSet(Files.localClientRect());
  Files += FileRegion;
  FileRegion += FileList;
  CreateMenu();
  Track("Files", Files);
  Track("FileView", FileRegion);
  Track("Header", FileList, HeaderOf);
  Track("Row1", FileList, Row1Of);
  Track("Row4", FileList, Row4Of);
}

void UpdateFileGroup() {
  if (Ms.bp(1) && FileList.contains(GUI.ms_over)) {
    FileMenu.pos(Ms.pos);
    FileMenu.activate();
    Ms.eat(1);
  }
  const FileRow *first = FileList.visToData(0);
  if (first != FirstShown) {
    FirstShown = first;
    Say("first %s", first ? static_cast<const char *>(UTF8(first->name)) : "-");
  }
}

Bool FileMenuShown() { return FileMenu.visible; }

void DeleteFileGroup() {
  FileMenu.del();
  Files -= MenuBarMark;
  FileList.del();
  FileRegion.del();
  Files.del();
  Rows.del();
}
}  // namespace XN
