#pragma once
// _List (GUI object kind GO_LIST): shows the elements of a program's container as rows. It
// never copies the data: it keeps a reference to the container (a raw array, a Memc or Mems,
// a Memb, a Memx, a Meml, or a tree of Memx nodes walked in pre-order), the element size and
// two index maps, and reads every cell through its columns' member descriptions (ListColumn.h).
// On top of that: a cursor, a multiple selection driven by the modifier keys, sorting on three
// levels by the column headers, a filter (only elements flagged visible are rows),
// type-to-search, zoom and the last pressed row. List<T> is the typed face.
//
// An absolute index (abs) numbers the bound container's elements 0 .. elms - 1; a visible index
// (vis) numbers the rows shown, 0 .. visible_elms - 1, after the filter and the sort. cur, lit
// and pressed are rows; sel holds absolute indexes (no duplicates, each below elms). After every
// binding: vis_to_abs is a permutation of the shown absolute indexes, abs_to_vis[vis_to_abs[v]]
// is v and -1 for elements filtered out. For linked lists and trees the element pointers are
// gathered once when bound (abs_data, vis_data); the other sources are read directly. The bound
// container must outlive the binding: after adding, removing or reordering elements the program
// binds it again (keep_cur keeps the cursor row and the still valid selection).
//
// Geometry: the list lies at its parent's client origin; row v spans local y from
// -(h + v * elm_height) down by elm_height, h being column_height when the header shows (not
// columns_hidden and at least one column), else 0. setRects lays the header buttons side by
// side and sizes the list to its rows; in the image layout (draw_mode LDM_IMAGES) the rows are
// tiles flowing in lines (or columns with flow_vertical) kept in elm_rects, below the header.
// Drawing and hit tests visit only the rows between the clip edges (ListDraw.cpp); the input of
// a frame is ListUpdate.cpp's.
//
// Child objects can be placed in cells (addChild): each is drawn and tested at its row's place
// (and its column's in the list layout) while its row shows; one placed after the last column
// widens the list to hold it. The objects belong to the program; deleting the list or clearing
// its data deletes them.
//
// Sorting shares its comparison parameters between all lists under one global lock, held only
// while the rows are compared: two lists never sort at the same time. Ties keep container order.
// Only user input, select, curSet and clear call the selection callbacks (sel_changing at once,
// before the first change of an operation; sel_changed queued on the GUI after a change); the
// bindings, the sort and the filter never do. GUI thread only.
#include "gui/GuiObj.h"
#include "gui/GuiSkinPtr.h"
#include "gui/ListColumn.h"
#include "memory/Memp.h"

namespace XN {
class Region;
class TextStyle;

enum LIST_FLAG : UInt {
  LIST_SORTABLE = 0x001,           // clicking a header sorts by its column
  LIST_SCALABLE = 0x002,           // Ctrl + wheel zooms
  LIST_ROLLABLE = 0x004,           // cursor keys wrap around
  LIST_TYPE_SEARCH = 0x008,        // typed characters search the first text column
  LIST_IMMEDIATE_DESC = 0x010,     // row descriptions without the GUI's delay
  LIST_GROUP_SORT = 0x020,         // with group_offset >= 0 the sort keeps groups together
  LIST_GROUP_BREAK = 0x040,        // each group starts a new line of tiles
  LIST_MULTI_SEL = 0x080,          // the selection is enabled
  LIST_RESIZABLE_COLUMNS = 0x100,  // column widths can be dragged at the header edges
};
enum LIST_SEL_MODE : Int { LSM_SET, LSM_TOGGLE, LSM_INCLUDE, LSM_EXCLUDE, LSM_EXCLUDE_RANGE };
enum LIST_CUR_MODE : Int { LCM_DEFAULT, LCM_MOUSE };
enum LIST_DRAW_MODE : Int { LDM_LIST, LDM_IMAGES };

// The cell of a child object: the element (absolute index) and the column it lies in.
struct ListCell {
  GuiObj *object;
  Int abs, column;
};

// The selection mode of a click: Ctrl toggles; Alt removes (with Shift the range from the
// cursor); Shift adds the range; else the list's sel_mode.
Int ListSelMode(Bool ctrl, Bool shift, Bool alt, Int sel_mode);

class _List : public GuiObj {
 public:
  Bool columns_hidden = false;
  Bool sort_swap[3] = {false, false, false};  // descending, per sort level
  Int sort_column[3] = {-1, -1, -1};          // column of sort levels 0 (primary), 1, 2; -1 none
  Int image_column = -1;
  Int cur = -1;      // the cursor row
  Int lit = -1;      // the row under the pointer this frame
  Int pressed = -1;  // the row last pressed by a pointer
  Memc<Int> sel;     // selected absolute indexes
  Int cur_mode = LCM_DEFAULT;
  Int sel_mode = LSM_SET;
  UInt flags = LIST_SORTABLE | LIST_TYPE_SEARCH;
  Int image_alpha = 1;
  Flt zoom_min = 1 / 1.728f, zoom_max = 1.44f;
  Vec2 size_add{0, 0};
  Int elms = 0, visible_elms = 0, elm_size = 0;
  Mems<Int> vis_to_abs, abs_to_vis;
  Mems<Ptr> vis_data, abs_data;  // linked-list and tree sources only
  Mems<ListColumn> columns;
  Ptr data = nullptr;
  _Memb *memb = nullptr;
  _Memx *memx = nullptr;
  _Meml *meml = nullptr;
  _Memx *tree = nullptr;  // nodes holding their children Memx at tree_children_offset
  Char search_text[32] = {};
  Byte search_len = 0;
  Flt search_time = 0;  // seconds until the search text is forgotten
  Int draw_mode = LDM_LIST;
  Bool flow_vertical = false;
  Int group_offset = -1;      // pointer member grouping the sort
  Int desc_offset = -1;       // Str member: the row's description
  Int image_color_offset = -1, text_color_offset = -1;  // Color members
  Int text_shadow_offset = -1;  // Byte member
  Int image_alpha_offset = -1;  // Int member
  Int offset_x_offset = -1;     // Flt member: the indent of the row's first cells
  Int separator_offset = -1;    // Str member: a non-empty one makes the row a separator
  Int tree_children_offset = 0;
  Int touch_sel = -1, touch_sel_id = 0;  // a pending tap-to-select
  Flt column_height = 0.055f, elm_height_base = 0.05f, text_size_add = 0.05f, text_size_mul = 0;
  Flt image_scale = 0.0015625f, zoom = 1, elm_height = 0.05f;
  Vec2 image_size{0, 0};
  Rect image_margin{};
  Ptr sel_changed_user = nullptr, sel_changing_user = nullptr;
  void (*sel_changed)(Ptr user) = nullptr;   // queued on the GUI after a selection change
  void (*sel_changing)(Ptr user) = nullptr;  // called before the first change of an operation
  GuiSkinPtr skin;
  Mems<Rect> elm_rects;  // image layout: the tile of every row, local coordinates below the header
  Mems<Int> elm_lines;   // image layout: the first row of every line (of every column with flow_vertical)
  GuiObjChildren list;   // the child objects placed in cells
  Memc<ListCell> cells;  // their cells, ordered by object address

  _List() = default;
  _List(const _List &src) : _List() { *this = src; }
  ~_List() override { _List::del(); }
  // Every field, the selection and the skin reference, fresh maps, then the columns bound to
  // this list; from a list never created: del.
  _List &operator=(const _List &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  _List &create();
  void del() override;
  void parentClientRectChanged(const Rect *, const Rect *) override { setRects(); }
  // One frame of input: pointer, touches, keys (the keyboard focus only) and type-to-search;
  // then the header buttons. Nothing while hidden or without rows.
  void update(const GuiPC &gpc) override;
  // Selection, highlight, cursor and cells of the rows between the clip edges, then the header.
  void draw(const GuiPC &gpc) override;
  // A header button, else the list itself, inside the clip.
  GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) override;
  // The context the list hands its rows and header: offset at the list's left-top corner.
  GuiPC ownContext(const GuiPC &gpc) const;
  GuiObjChildren *children() override { return &list; }
  // A cell's child: its row's place (and its column's in the list layout) from the list's corner.
  Vec2 childOrigin(const GuiObj &child) const override;
  // A child after the last column, on a shown row, widens the list to hold it, or lets it narrow
  // again when it no longer reaches the width; a removed child's cell is forgotten.
  void childRectChanged(const Rect *old_rect, const Rect *new_rect, GuiObj &child) override;

  // Places child in the cell of element abs and column (a column from the count on: after the
  // last column). It is drawn only with column >= 0, a shown row and, in the image layout,
  // column image_column; in the list layout not in a hidden column.
  _List &addChild(GuiObj &child, Int abs, Int column);
  const ListCell *cellOf(const GuiObj &child) const;  // null for an object placed in no cell

  // Copies the columns in and binds them to this list (parent, skin, press); the last image
  // column becomes image_column.
  _List &setColumns(const ListColumn *columns, Int num, Bool columns_hidden = false);

  // Bindings. visible: empty shows every element, else element i shows when flagged there.
  _List &setData(Ptr data, Int elms, Int elm_size, const Memp<Bool> &visible = Memp<Bool>(), Bool keep_cur = false);
  _List &setData(_Memc &memc, const Memp<Bool> &visible = Memp<Bool>(), Bool keep_cur = false);
  template <typename T> _List &setData(Mems<T> &mems, const Memp<Bool> &visible = Memp<Bool>(), Bool keep_cur = false) {
    return setData(mems.data(), mems.elms(), Int(sizeof(T)), visible, keep_cur);
  }
  _List &setData(_Memb &memb, const Memp<Bool> &visible = Memp<Bool>(), Bool keep_cur = false);
  _List &setData(_Memx &memx, const Memp<Bool> &visible = Memp<Bool>(), Bool keep_cur = false);
  _List &setData(_Meml &meml, const Memp<Bool> &visible = Memp<Bool>(), Bool keep_cur = false);
  // A tree: every node in pre-order (a node, then its children's subtrees in order).
  _List &setData(_Memx &nodes, Int children_offset, const Memp<Bool> &visible = Memp<Bool>(), Bool keep_cur = false);
  // Forgets the data; unless quiet a non-empty selection calls sel_changing before and queues
  // sel_changed after.
  _List &clear(Bool quiet = false);

  // Element access: null and -1 for indexes out of range.
  Ptr absToData(Int abs) const;
  Ptr visToData(Int vis) const;
  Int absToVis(Int abs) const { return UInt(abs) < UInt(abs_to_vis.elms()) ? abs_to_vis[abs] : -1; }
  Int visToAbs(Int vis) const { return UInt(vis) < UInt(vis_to_abs.elms()) ? vis_to_abs[vis] : -1; }
  Int dataToAbs(CPtr elm) const;  // the last one holding elm
  Int dataToVis(CPtr elm) const;
  Ptr curData() const { return visToData(cur); }

  // Row geometry of the list layout (local: origin at the list's left-top corner, y up).
  Flt headerHeight() const { return columnsShown() ? column_height : 0; }
  // The row at a local y (image layout: the first tile of the line holding y) and, image layout
  // only, the first tile of the column holding x; -1 outside the rows.
  Int localYToVis(Flt y) const;
  Int localXToVis(Flt x) const;
  Int localToVis(const Vec2 &local) const;
  // The rows a context's clip shows (without one: the list on screen, clipped by its parent's
  // client rectangle); first > last when there are none.
  void visibleRange(Int &first, Int &last, const GuiPC *gpc = nullptr) const;
  // The rows PageUp and PageDown move: a screen of rows in a menu or region, else 1.
  Int pageRows() const;
  Int screenToVis(const Vec2 &pos, const GuiPC *gpc = nullptr) const;
  Ptr screenToData(const Vec2 &pos, const GuiPC *gpc = nullptr) const { return visToData(screenToVis(pos, gpc)); }
  Vec2 rowLocalPos(Int vis) const;
  // Inside a Region: the least scroll of its slide bar that shows the row (the vertical bar; for
  // tiles flowing in columns the horizontal one), at once or gliding; a negative row counts as 0,
  // rows beyond the last are ignored. WithMargin also keeps 0.4 of the client height (less the
  // header) around it on both sides.
  _List &scrollTo(Int vis, Bool immediate = false);
  _List &scrollToWithMargin(Int vis, Bool immediate = false);
  Region *parentRegion() const;  // the parent when it is a Region

  // Cursor and selection.
  _List &curSet(Int vis);  // the selection follows (setSel); sel_changed queued on a change
  // By absolute index: only with LIST_MULTI_SEL; mode < 0 from the modifier keys; abs not below
  // elms counts as -1.
  _List &select(Int abs, Int mode = -1);
  // The selection becomes the row's element (with LIST_MULTI_SEL and vis a row), else is
  // cleared; true when it changed (sel_changing ran before).
  Bool setSel(Int vis);
  // The step pointer clicks, taps and keys move the cursor with (the mode from the modifier
  // keys, or given); true when the selection changed.
  Bool processSel(Int vis, Int dir, Bool pushed, Int touch_id = 0);
  Bool processSel(Int vis, Int dir, Bool pushed, Int touch_id, Int mode);
  Bool selected(Int abs) const;
  _List &selChanged(void (*func)(Ptr user), Ptr user = nullptr);
  _List &selChanging(void (*func)(Ptr user), Ptr user = nullptr);

  // Sorting: column becomes the primary level (again: its direction flips; swap >= 0 sets it
  // descending when non-zero), the others move down a level; then the rows are re-sorted.
  _List &sort(Int column, Int swap = -1);
  // The press of a column header: the image column toggles the layout, any other sorts when
  // LIST_SORTABLE.
  void columnClicked(Int column);

  // Type-to-search: c is added to the search text (31 characters at most) and the first row
  // whose first text column starts with it becomes the cursor; -1 when none matches.
  Int searchType(Char c);
  // Frame time passing: the search text is forgotten when its time runs out or other_key.
  void searchAge(Flt dt, Bool other_key);

  // Layout and view: each stores its value and lays out again when it changed (negative sizes
  // as 0; zoom clamped to zoom_min .. zoom_max; elm_height = elm_height_base * zoom).
  void setRects();
  _List &zoomSet(Flt zoom);
  _List &elmHeightSet(Flt height);
  _List &columnHeightSet(Flt height);
  _List &drawModeSet(Int mode);
  _List &textSizeSet(Flt add, Flt mul);
  Flt textSize() const { return elm_height * text_size_mul + text_size_add; }
  _List &skinSet(const GuiSkinPtr &skin);
  GuiSkin *drawSkin() const;
  // The cell style: the text style of the skin's list record; null without one.
  TextStyle *textStyle() const;

  // Columns (indexes outside the columns are ignored, their getters give 0 or false).
  Flt columnWidth(Int i) const;
  _List &columnWidthSet(Int i, Flt width);
  Bool columnVisible(Int i) const;
  _List &columnVisibleSet(Int i, Bool on);
  // 0 up to the first column, column i's left edge, the last one's right edge from the count on.
  Flt columnOffset(Int i) const;
  Bool columnsShown() const { return !columns_hidden && columns.elms() > 0; }
  Int findColumn(Int type) const;  // the first column of that member type, -1 when none
  Int textColumn() const;          // the first column of a text member, -1 when none

 public:
  struct RowMarks;

 private:
  void bind(Int elms, Int elm_size, const Memp<Bool> &visible, Bool keep_cur);
  // bind for the sources read directly (raw, Memb, Memx): no element pointers are gathered.
  _List &bindDirect(Int elms, Int elm_size, const Memp<Bool> &visible, Bool keep_cur);
  // Stores a size or the zoom and lays out again when it changed.
  _List &layoutValue(Flt &field, Flt value);
  void forgetSources();
  void layTiles(Flt &width, Flt &height);
  void scrollSpan(Int vis, Flt margin, Bool immediate);
  Int tileAt(Int start, const Vec2 &local) const;
  void updatePointers(const GuiPC &own, Bool &changed);
  void updateKeys(Bool &changed);
  Bool selectAll();
  void drawRows(const GuiPC &own, const Rect &area, const RowMarks &marks);
  void drawTiles(const GuiPC &own, const Rect &area, const RowMarks &marks);
  void drawCells(Int vis, const Vec2 &origin, Flt centre, TextStyle &style, const Rect &area) const;
  // The place of a cell's child from the list's corner, when its row lies in first .. last.
  Bool cellPlace(const ListCell &cell, Int first, Int last, Vec2 &at) const;
  Flt childrenRight() const;  // the widest right edge of the children after the last column
  void drawChildren(const GuiPC &own);
  GuiObj *testChildren(const GuiPC &own, const Vec2 &pos, GuiObj *&mouse_wheel);
  void resort();
  void queueSelChanged();
};

// The typed face of a list of T.
template <typename T> class List : public _List {
 public:
  List &create() { return static_cast<List &>(_List::create()); }
  List &setColumns(const ListColumn *columns, Int num, Bool columns_hidden = false) {
    return static_cast<List &>(_List::setColumns(columns, num, columns_hidden));
  }
  List &setData(T *data, Int elms, const Memp<Bool> &visible = Memp<Bool>(), Bool keep_cur = false) {
    return static_cast<List &>(_List::setData(data, elms, Int(sizeof(T)), visible, keep_cur));
  }
  List &setData(Memc<T> &memc, const Memp<Bool> &visible = Memp<Bool>(), Bool keep_cur = false) {
    return static_cast<List &>(_List::setData(memc, visible, keep_cur));
  }
  List &setData(Mems<T> &mems, const Memp<Bool> &visible = Memp<Bool>(), Bool keep_cur = false) {
    return static_cast<List &>(_List::setData(mems, visible, keep_cur));
  }
  List &setData(Memb<T> &memb, const Memp<Bool> &visible = Memp<Bool>(), Bool keep_cur = false) {
    return static_cast<List &>(_List::setData(static_cast<_Memb &>(memb), visible, keep_cur));
  }
  List &setData(Memx<T> &memx, const Memp<Bool> &visible = Memp<Bool>(), Bool keep_cur = false) {
    return static_cast<List &>(_List::setData(static_cast<_Memx &>(memx), visible, keep_cur));
  }
  List &setData(Meml<T> &meml, const Memp<Bool> &visible = Memp<Bool>(), Bool keep_cur = false) {
    return static_cast<List &>(_List::setData(static_cast<_Meml &>(meml), visible, keep_cur));
  }
  List &setTree(Memx<T> &nodes, Int children_offset, const Memp<Bool> &visible = Memp<Bool>(), Bool keep_cur = false) {
    return static_cast<List &>(_List::setData(static_cast<_Memx &>(nodes), children_offset, visible, keep_cur));
  }
  T *absToData(Int abs) const { return static_cast<T *>(_List::absToData(abs)); }
  T *visToData(Int vis) const { return static_cast<T *>(_List::visToData(vis)); }
  T *curData() const { return static_cast<T *>(_List::curData()); }
  T *pressedData() const { return visToData(pressed); }
};
}  // namespace XN
