/*
 * Binds a container to the list and keeps the index maps, column places and sizes derived from it.
 * Each setData form drops the previous source pointers, records its own and ends in bind, which
 * builds the maps from the filter, then sorts, lays out and settles the cursor and selection.
 * Lookups go from row to absolute index to element pointer through those maps. The setters for
 * sizes, zoom, column width and column visibility run setRects again only when a value really
 * changes, so the stored rectangles stay in step with the fields.
 */
#include "gui/List.h"

#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "input/Mouse.h"

namespace XN {
namespace {
// setColumns registers the address of the stored column as user, so the column's index is found by
// comparing addresses. A column without a list does nothing.
void ListColumnClick(Ptr user) {
  ListColumn &column = *static_cast<ListColumn *>(user);
  _List *list = column.list();
  if (!list) return;
  for (Int i = 0; i < list->columns.elms(); i++)
    if (&list->columns[i] == &column) return list->columnClicked(i);
}

// Appends the element pointers of a Memx tree's nodes in pre-order.
void GatherTree(const _Memx &nodes, Int children_offset, Memc<Ptr> &out) {
  // A node goes out before its children: A with children B and C, followed by D, gives A, B, C, D.
  for (Int i = 0; i < nodes.elms(); i++) {
    Ptr node = nodes[i];
    out.add(node);
    // The children container lies children_offset bytes into the node, so that offset must hold
    // for the nodes of every level.
    GatherTree(*reinterpret_cast<const _Memx *>(static_cast<Byte *>(node) + children_offset), children_offset, out);
  }
}

// A filter's flags as one array when its container keeps them in one, else null.
const Bool *FlatFlags(const Memp<Bool> &visible) {
  // These modes give one block that bind can index directly; for the others it gets null and reads
  // flag by flag through the container.
  switch (visible.mode()) {
    case MempMode::PTR:
    case MempMode::MEMS:
    case MempMode::MEMC:
    case MempMode::MEMT: return visible.data();
    default: return nullptr;
  }
}

void CopyPtrs(Mems<Ptr> &dest, const Memc<Ptr> &src) {
  dest.setNum(src.elms());
  for (Int i = 0; i < src.elms(); i++) dest[i] = src[i];
}
}  // namespace

_List &_List::create() {
  del();
  type = GO_LIST;
  visible = true;
  return *this;
}

// The values set here repeat the field initialisers of the class, and create relies on them for a
// fresh list, so a changed default has to change in both places.
void _List::del() {
  list.del();
  cells.del();
  columns.del();
  sel.del();
  skin.clear();
  vis_to_abs.del(), abs_to_vis.del(), vis_data.del(), abs_data.del(), elm_rects.del(), elm_lines.del();
  GuiObj::del();
  columns_hidden = false;
  for (Int i = 0; i < 3; i++) sort_swap[i] = false, sort_column[i] = -1;
  image_column = cur = lit = pressed = -1;
  cur_mode = LCM_DEFAULT, sel_mode = LSM_SET;
  flags = LIST_SORTABLE | LIST_TYPE_SEARCH;
  image_alpha = 1;
  zoom_min = 1 / 1.728f, zoom_max = 1.44f;
  size_add = Vec2(0, 0);
  elms = visible_elms = elm_size = 0;
  forgetSources();
  for (Char &c : search_text) c = 0;
  search_len = 0, search_time = 0;
  draw_mode = LDM_LIST, flow_vertical = false;
  group_offset = desc_offset = image_color_offset = text_color_offset = text_shadow_offset = -1;
  image_alpha_offset = offset_x_offset = separator_offset = -1;
  tree_children_offset = 0;
  touch_sel = -1, touch_sel_id = 0;
  column_height = 0.055f, elm_height_base = 0.05f, text_size_add = 0.05f, text_size_mul = 0;
  image_scale = 0.0015625f, zoom = 1, elm_height = 0.05f;
  image_size = Vec2(0, 0), image_margin = Rect();
  sel_changed_user = sel_changing_user = nullptr;
  sel_changed = sel_changing = nullptr;
}

void _List::forgetSources() {
  data = nullptr, memb = nullptr, memx = nullptr, meml = nullptr, tree = nullptr;
}

// The source pointers are copied, not the elements, so both lists then read the same container.
// Child objects and their cells are not copied here.
_List &_List::operator=(const _List &src) {
  if (this == &src) return *this;
  if (!src.type) {
    del();
    return *this;
  }
  copyFields(src);
  type = GO_LIST;
  for (Int i = 0; i < 3; i++) sort_swap[i] = src.sort_swap[i], sort_column[i] = src.sort_column[i];
  cur = src.cur, lit = src.lit, pressed = src.pressed, sel = src.sel;
  cur_mode = src.cur_mode, sel_mode = src.sel_mode, flags = src.flags, image_alpha = src.image_alpha;
  zoom_min = src.zoom_min, zoom_max = src.zoom_max, size_add = src.size_add;
  elms = src.elms, visible_elms = src.visible_elms, elm_size = src.elm_size;
  vis_to_abs = src.vis_to_abs, abs_to_vis = src.abs_to_vis, vis_data = src.vis_data, abs_data = src.abs_data;
  elm_rects = src.elm_rects, elm_lines = src.elm_lines;
  data = src.data, memb = src.memb, memx = src.memx, meml = src.meml, tree = src.tree;
  for (Int i = 0; i < 32; i++) search_text[i] = src.search_text[i];
  search_len = src.search_len, search_time = src.search_time;
  draw_mode = src.draw_mode, flow_vertical = src.flow_vertical;
  group_offset = src.group_offset, desc_offset = src.desc_offset;
  image_color_offset = src.image_color_offset, text_color_offset = src.text_color_offset;
  text_shadow_offset = src.text_shadow_offset, image_alpha_offset = src.image_alpha_offset;
  offset_x_offset = src.offset_x_offset, separator_offset = src.separator_offset;
  tree_children_offset = src.tree_children_offset;
  touch_sel = src.touch_sel, touch_sel_id = src.touch_sel_id;
  column_height = src.column_height, elm_height_base = src.elm_height_base;
  text_size_add = src.text_size_add, text_size_mul = src.text_size_mul;
  image_scale = src.image_scale, zoom = src.zoom, elm_height = src.elm_height;
  image_size = src.image_size, image_margin = src.image_margin;
  sel_changed_user = src.sel_changed_user, sel_changing_user = src.sel_changing_user;
  sel_changed = src.sel_changed, sel_changing = src.sel_changing;
  skin = src.skin;
  // Comes last because it runs setRects, which needs the sizes, row count and skin already in
  // place. It also points the header buttons at this list instead of src and finds image_column
  // anew.
  return setColumns(src.columns.data(), src.columns.elms(), src.columns_hidden);
}

void _List::copyShared(const GuiObj &src) {
  if (const _List *l = dynamic_cast<const _List *>(&src))
    *this = *l;
  else
    GuiObj::copyShared(src);
}

// source must not point into this list's own columns, because they are deleted before the copying
// starts. A negative num counts as 0.
_List &_List::setColumns(const ListColumn *source, Int num, Bool hidden) {
  columns_hidden = hidden;
  image_column = -1;
  columns.del();  // the old columns leave the GUI's focus pointers as they go
  columns.setNum(num < 0 ? 0 : num);
  for (Int i = 0; i < columns.elms(); i++) {
    ListColumn &c = columns[i];
    c = source[i];
    // Set after the assignment, which would otherwise leave the source column's own press function
    // and parent. The address of c stays good because the array got its full size before the loop.
    c.funcSet(ListColumnClick, &c, false);
    c.parent = this;
    c.skin = skin;
    if (MemberDesc::isImage(c.md.type)) image_column = i;
  }
  setRects();
  return *this;
}

// abs_data must be settled by the caller first: filled for linked lists and trees, empty for the
// rest.
void _List::bind(Int count, Int size, const Memp<Bool> &visible, Bool keep_cur) {
  const Int old_cur = cur;
  elm_size = size;
  elms = count > 0 ? count : 0;
  // The rows are counted first, so that one pass then writes both maps.
  const Int flags_in_range = visible.elms() < elms ? visible.elms() : elms;
  // An empty filter shows everything rather than nothing. A filter shorter than the container
  // hides the elements beyond its end.
  const Bool all = !visible.elms();
  const Bool *flat = FlatFlags(visible);
  const auto shown = [&](Int i) { return all || (i < flags_in_range && (flat ? flat[i] : *visible[i])); };
  Int rows = 0;
  if (all) rows = elms;
  else if (flat)
    for (Int i = 0; i < flags_in_range; i++) rows += flat[i] != 0;
  else
    for (Int i = 0; i < flags_in_range; i++) rows += shown(i);
  visible_elms = rows;
  abs_to_vis.setNum(elms);
  vis_to_abs.setNum(rows);
  Int *to_vis = abs_to_vis.data(), *to_abs = vis_to_abs.data();
  // With flags 1, 0, 1 for three elements, vis_to_abs becomes 0, 2 and abs_to_vis becomes 0, -1,
  // 1.
  for (Int i = 0, row = 0; i < elms; i++) {
    if (shown(i)) to_abs[row] = i, to_vis[i] = row++;
    else to_vis[i] = -1;
  }
  vis_data.del();
  if (abs_data.elms()) {
    vis_data.setNum(visible_elms);
    for (Int v = 0; v < visible_elms; v++) vis_data[v] = abs_data[vis_to_abs[v]];
  }
  resort();
  setRects();
  // The pointer is looked up in the new layout, so this has to follow setRects. In this mode the
  // row under the pointer wins, whatever keep_cur says.
  if (cur_mode == LCM_MOUSE && GUI.ms == this) {
    cur = lit = screenToVis(Ms.pos);
  } else {
    // The row number is kept, not its element: after another sort or filter the same row may show
    // a different one. Row 5 with only 4 rows left becomes -1.
    cur = keep_cur && old_cur < visible_elms ? old_cur : -1;
  }
  // Runs backwards so that a removal does not shift entries still to be checked. The test is
  // against elms, not the rows, so an element that is only filtered out stays selected.
  for (Int i = sel.elms() - 1; i >= 0; i--)
    if (!keep_cur || sel[i] >= elms) sel.remove(i);
}

// absToData prefers abs_data to the source pointers, so pointers gathered for an earlier list or
// tree must go before a direct source is bound.
_List &_List::bindDirect(Int count, Int size, const Memp<Bool> &visible, Bool keep_cur) {
  abs_data.del();
  bind(count, size, visible, keep_cur);
  return *this;
}

_List &_List::setData(Ptr source, Int count, Int size, const Memp<Bool> &visible, Bool keep_cur) {
  forgetSources();
  data = source;
  return bindDirect(count, size, visible, keep_cur);
}

// Keeps the address of the element block, not the Memc itself, so the list must be bound again
// once the block moves.
_List &_List::setData(_Memc &memc, const Memp<Bool> &visible, Bool keep_cur) {
  return setData(memc.data(), memc.elms(), memc.elmSize(), visible, keep_cur);
}

_List &_List::setData(_Memb &source, const Memp<Bool> &visible, Bool keep_cur) {
  forgetSources();
  memb = &source;
  return bindDirect(source.elms(), source.elmSize(), visible, keep_cur);
}

_List &_List::setData(_Memx &source, const Memp<Bool> &visible, Bool keep_cur) {
  forgetSources();
  memx = &source;
  return bindDirect(source.elms(), source.elmSize(), visible, keep_cur);
}

_List &_List::setData(_Meml &source, const Memp<Bool> &visible, Bool keep_cur) {
  forgetSources();
  meml = &source;
  // One pointer per node in list order, so node i is absolute index i and later lookups need no
  // walk. bind is called directly because bindDirect would delete these pointers.
  abs_data.setNum(source.elms());
  Int i = 0;
  for (MemlNode *node = source.first(); node; node = node->next) abs_data[i++] = node->data();
  bind(source.elms(), source.elmSize(), visible, keep_cur);
  return *this;
}

_List &_List::setData(_Memx &nodes, Int children_offset, const Memp<Bool> &visible, Bool keep_cur) {
  forgetSources();
  tree = &nodes;
  tree_children_offset = children_offset;
  Memc<Ptr> order;
  GatherTree(nodes, children_offset, order);
  // The number of nodes is known only after the walk, so they collect in a growing array first.
  // The count passed to bind covers all levels, not just the roots.
  CopyPtrs(abs_data, order);
  bind(order.elms(), nodes.elmSize(), visible, keep_cur);
  return *this;
}

_List &_List::clear(Bool quiet) {
  // Decided before anything is emptied, since sel is cleared below. sel_changing then runs while
  // the old data and selection can still be read, and sel_changed is queued once the list is
  // empty.
  const Bool calls = sel.elms() && !quiet;
  if (calls && sel_changing) sel_changing(sel_changing_user);
  list.del();
  cells.del();
  vis_to_abs.del(), abs_to_vis.del(), vis_data.del(), abs_data.del();
  forgetSources();
  elm_size = elms = visible_elms = 0;
  cur = lit = pressed = -1;
  sel.clear();
  setRects();
  if (calls) queueSelChanged();
  return *this;
}

Ptr _List::absToData(Int abs) const {
  // As unsigned, a negative index turns into a huge one, so a single comparison rejects both ends.
  if (UInt(abs) >= UInt(elms)) return nullptr;
  if (abs_data.elms()) return abs_data[abs];
  // Widened to Long before multiplying, so the byte offset of a far element does not overflow Int.
  if (data) return static_cast<Byte *>(data) + Long(abs) * elm_size;
  if (memb) return (*memb)[abs];
  if (memx) return (*memx)[abs];
  return nullptr;
}

Ptr _List::visToData(Int vis) const {
  if (UInt(vis) >= UInt(visible_elms)) return nullptr;
  if (vis_data.elms()) return vis_data[vis];
  return absToData(visToAbs(vis));
}

// A linear search from the end, so its cost grows with the container; null is turned away at once.
Int _List::dataToAbs(CPtr elm) const {
  if (!elm) return -1;
  for (Int i = elms - 1; i >= 0; i--)
    if (absToData(i) == elm) return i;
  return -1;
}

// Searches the shown rows only: an element that is filtered out gives -1 here although dataToAbs
// finds it.
Int _List::dataToVis(CPtr elm) const {
  if (!elm) return -1;
  for (Int v = visible_elms - 1; v >= 0; v--)
    if (visToData(v) == elm) return v;
  return -1;
}

// The context's offset is taken as the list's own corner, so it has to be one made for the list
// (ownContext), not the parent's.
Int _List::screenToVis(const Vec2 &pos, const GuiPC *gpc) const {
  const Vec2 origin = gpc ? gpc->offset : screenPos();
  return localToVis(pos - origin);
}

GuiSkin *_List::drawSkin() const { return skin.get() ? skin.get() : GUI.skin.get(); }

TextStyle *_List::textStyle() const {
  const GuiSkin *s = drawSkin();
  return s ? s->list.text_style.get() : nullptr;
}

_List &_List::skinSet(const GuiSkinPtr &new_skin) {
  skin = new_skin;
  for (ListColumn &c : columns) c.skin = new_skin;
  return *this;
}

// A hidden column gets width 0 but keeps its place: widths 0.2, hidden and 0.3 give the spans 0 to
// 0.2, 0.2 to 0.2 and 0.2 to 0.5.
void _List::setRects() {
  Flt x = 0;
  for (ListColumn &c : columns) {
    const Flt w = c.visible ? c.resolvedWidth() : 0;
    c.rectSet(Rect(Vec2(x, -column_height), Vec2(x + w, 0)));
    x += w;
  }
  // Tiles set the height alone: the rows' height would leave room below the last line.
  Flt width = x + childrenRight(), height = draw_mode == LDM_IMAGES ? 0 : visible_elms * elm_height;
  if (draw_mode == LDM_IMAGES) layTiles(width, height);
  // Ten rows of 0.05 under a header of 0.055 make a height of 0.555, before size_add.
  size(Vec2(size_add.x + width, size_add.y + height + headerHeight()));
}

_List &_List::layoutValue(Flt &field, Flt value) {
  if (value != field) {
    field = value;
    elm_height = elm_height_base * zoom;
    setRects();
  }
  return *this;
}

_List &_List::zoomSet(Flt z) { return layoutValue(zoom, z < zoom_min ? zoom_min : z > zoom_max ? zoom_max : z); }

_List &_List::elmHeightSet(Flt height) { return layoutValue(elm_height_base, height > 0 ? height : 0); }

_List &_List::columnHeightSet(Flt height) { return layoutValue(column_height, height > 0 ? height : 0); }

_List &_List::drawModeSet(Int mode) {
  if (mode != draw_mode) {
    draw_mode = mode;
    setRects();
  }
  return *this;
}

// Both values are stored before the single setRects, so a change of the two costs one layout.
_List &_List::textSizeSet(Flt add, Flt mul) {
  if (add != text_size_add || mul != text_size_mul) {
    text_size_add = add, text_size_mul = mul;
    setRects();
  }
  return *this;
}

// Reads the laid-out rectangle, so a hidden column gives 0. columnWidthSet writes the width field
// instead, which resolvedWidth turns into the laid-out width.
Flt _List::columnWidth(Int i) const {
  return UInt(i) < UInt(columns.elms()) ? columns[i].rect.max.x - columns[i].rect.min.x : 0;
}

_List &_List::columnWidthSet(Int i, Flt w) {
  if (UInt(i) < UInt(columns.elms()) && columns[i].width != w) {
    columns[i].width = w;
    setRects();
  }
  return *this;
}

Bool _List::columnVisible(Int i) const { return UInt(i) < UInt(columns.elms()) && columns[i].visible; }

_List &_List::columnVisibleSet(Int i, Bool on) {
  if (UInt(i) < UInt(columns.elms()) && columns[i].visible != on) {
    columns[i].hidden(!on);
    setRects();
  }
  return *this;
}

// With spans ending at 0.2, 0.2 and 0.5, index 2 gives 0.2 and index 3 or more gives 0.5, the
// place just after the last column.
Flt _List::columnOffset(Int i) const {
  if (i <= 0 || !columns.elms()) return 0;
  if (i < columns.elms()) return columns[i].rect.min.x;
  return columns.last().rect.max.x;
}

Int _List::findColumn(Int t) const {
  for (Int i = 0; i < columns.elms(); i++)
    if (columns[i].md.type == t) return i;
  return -1;
}

// Visibility is not checked, so a hidden text column can be the one returned.
Int _List::textColumn() const {
  for (Int i = 0; i < columns.elms(); i++)
    if (MemberDesc::isText(columns[i].md.type)) return i;
  return -1;
}
}  // namespace XN
