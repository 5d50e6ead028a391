// The GUI demo's file list (GuiDemo.h), from the layout file (GuiDemoLayout.h): the window
// "Files" (middle, between the others) holds, in a scrolled region filling its client area, a list of 10,000 generated rows (name, size,
// date, a check column and a picture by the name's kind) under a header whose Name, Size and
// Date buttons sort and whose Pic button switches between rows and a view of picture tiles;
// clicks, Shift and Ctrl select, typing jumps to the first row whose name starts with what was
// typed. A right click on the list opens a menu File{Open, Save, Recent{a.txt, b.txt}}/
// Edit{Undo}; Ctrl+O and Ctrl+S choose Open and Save while the window holds the keyboard. Its
// places are tracked as "Files" (the window), "FileView" (the region), "Header" (the list's
// header), "PicHeader" (its Pic button), "Row1" and "Row4" (its first and fourth rows). Output lines besides the places:
//   first NAME          the list's first row changed (its sort order, by a header click)
//   selected N NAME     the selection changed: N rows selected, NAME the cursor's row ("-": none)
//   menu PATH           a path chosen in the menu ("File\Open", "File\Recent\b.txt")
//   view tiles|rows     the Pic header switched the view
#include "GuiDemo.h"
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/List.h"
#include "gui/Menu.h"
#include "image/Image.h"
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
  Image *picture = nullptr;
};
Mems<FileRow> Rows;
Image Pictures[3];  // one colour per kind of name: report, row, image
GuiObj *Files;
_List *FileList;  // in the region "FileView", which scrolls the cursor moved by keys or a search into view
Menu FileMenu;
GuiObj MenuBarMark;  // makes the window one whose menus' shortcuts work while it has the keyboard
const FileRow *FirstShown = nullptr;
Int ShownView = LDM_LIST;

void SaySelection(Ptr) {
  const FileRow *cur = static_cast<const FileRow *>(FileList->curData());
  Say("selected %d %s", FileList->sel.elms(), cur ? static_cast<const char *>(UTF8(cur->name)) : "-");
}

void SayPath(const Str &path, Ptr) { Say("menu %s", static_cast<const char *>(UTF8(path))); }

// The list's header strip, in the coordinates of its rect (its parent's client).
Rect HeaderOf(const GuiObj &obj) {
  const Rect &r = obj.rect;
  return Rect(Vec2(r.min.x, r.max.y - static_cast<const _List &>(obj).headerHeight()), r.max);
}
// The Pic header button (the last column's), in the list's parent's client coordinates.
Rect PicHeaderOf(const GuiObj &obj) {
  const _List &list = static_cast<const _List &>(obj);
  const Rect &c = list.columns[list.columns.elms() - 1].rect;
  return Rect(Vec2(obj.rect.min.x + c.min.x, obj.rect.max.y + c.min.y), Vec2(obj.rect.min.x + c.max.x, obj.rect.max.y + c.max.y));
}
Rect Row1Of(const GuiObj &obj) { return ListRow(obj, 0); }
Rect Row4Of(const GuiObj &obj) { return ListRow(obj, 3); }

// A 16 x 16 picture of one colour with a darker frame.
void Paint(Image &image, const Color &c) {
  if (!image.createTry(16, 16, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1) || !image.lock(LOCK_WRITE)) return;
  for (Int y = 0; y < 16; y++)
    for (Int x = 0; x < 16; x++) {
      const Bool frame = x == 0 || y == 0 || x == 15 || y == 15;
      image.setColor(x, y, frame ? Color(c.r / 2, c.g / 2, c.b / 2, 255) : c);
    }
  image.unlock();
}

void CreateRows() {
  Paint(Pictures[0], Color(220, 90, 60, 255));
  Paint(Pictures[1], Color(70, 160, 220, 255));
  Paint(Pictures[2], Color(110, 200, 90, 255));
  Rows.setNum(10000);
  for (Int i = 0; i < Rows.elms(); i++) {
    FileRow &f = Rows[i];
    const Int kind = i % 7 == 0 ? 0 : i % 3 ? 1 : 2;
    f.name = Str(kind == 0 ? u"Report " : kind == 1 ? u"row " : u"image ") + (i * 7919 % 10000);
    f.picture = &Pictures[kind];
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
  FileMenu.owner = Files;
  *GUI.desktop += FileMenu;
}
}  // namespace

void CreateFileGroup() {
  CreateRows();
  Files = &Laid(u"Files", GO_WINDOW);
  MenuBarMark.type = GO_MENU_BAR;
  MenuBarMark.visible = true;
  *Files += MenuBarMark;
  const ListColumn columns[] = {ListColumn(&FileRow::name, 0.18f, u"Name"), ListColumn(&FileRow::size, 0.1f, u"Size"),
                                ListColumn(&FileRow::date, 0.17f, u"Date"),
                                ListColumn(MemberDesc().set(DATA_CHECK, MemberOffset(&FileRow::check), 1), 0.05f, u"On"),
                                ListColumn(DATA_IMAGE_PTR, MemberOffset(&FileRow::picture), Int(sizeof(Image *)), 0.05f, u"Pic")};
  FileList = static_cast<_List *>(&Laid(u"FileList", GO_LIST));
  FileList->setColumns(columns, 5).setData(Rows);
  FileList->image_size = Vec2(0.07f, 0.07f);
  FileList->flags |= LIST_MULTI_SEL;
  FileList->textSizeSet(0.042f, 0);  // the cells' text a little smaller than the default, to fit
  FileList->selChanged(SaySelection);
  CreateMenu();
  Track("Files", *Files);
  Track("FileView", Laid(u"FileView", GO_REGION));
  Track("Header", *FileList, HeaderOf);
  Track("PicHeader", *FileList, PicHeaderOf);
  Track("Row1", *FileList, Row1Of);
  Track("Row4", *FileList, Row4Of);
}

void UpdateFileGroup() {
  if (Ms.bp(1) && FileList->contains(GUI.ms_over)) {
    FileMenu.pos(Ms.pos);
    FileMenu.activate();
    Ms.eat(1);
  }
  if (FileList->draw_mode != ShownView) {
    ShownView = FileList->draw_mode;
    Say("view %s", ShownView == LDM_IMAGES ? "tiles" : "rows");
  }
  const FileRow *first = static_cast<const FileRow *>(FileList->visToData(0));
  if (first != FirstShown) {
    FirstShown = first;
    Say("first %s", first ? static_cast<const char *>(UTF8(first->name)) : "-");
  }
}

void DeleteFileGroup() {
  FileMenu.del();
  *Files -= MenuBarMark;
  Rows.del();
  for (Image &picture : Pictures) picture.del();
}
}  // namespace XN
