// Sorting a list's rows by up to three columns.
#include "gui/List.h"
#include "thread/SyncLock.h"

namespace XN {
namespace {
// The comparison of two rows: set under ListSortLock for the one sort that runs at a time.
struct ListSortParams {
  const _List *list = nullptr;
  const MemberDesc *level[3] = {};
  Bool descending[3] = {};
  Int levels = 0;
  Int group_offset = -1;  // >= 0: the pointer members at that offset compare first
};
// The comparison function receives only two indices, so its settings sit in a global, and this
// lock keeps sorts of different lists from overwriting them.
SyncLock ListSortLock;
ListSortParams ListSortNow;

Int CompareListRows(const Int &a, const Int &b) {
  const ListSortParams &p = ListSortNow;
  CPtr ea = p.list->absToData(a), eb = p.list->absToData(b);
  // Groups order by pointer value, ahead of the columns and unaffected by their directions; rows
  // of the same group fall through to the columns.
  if (p.group_offset >= 0 && ea && eb) {
    CPtr ga = *reinterpret_cast<const CPtr *>(static_cast<const Byte *>(ea) + p.group_offset);
    CPtr gb = *reinterpret_cast<const CPtr *>(static_cast<const Byte *>(eb) + p.group_offset);
    if (ga != gb) return ga < gb ? -1 : 1;
  }
  for (Int i = 0; i < p.levels; i++)
    if (Int c = p.level[i]->compare(ea, eb)) return p.descending[i] ? -c : c;
  return a < b ? -1 : a > b ? 1 : 0;  // equal elements keep their container order
}
}  // namespace

void _List::resort() {
  const Bool grouped = (flags & LIST_GROUP_SORT) && group_offset >= 0;
  ListSortParams params;
  params.list = this;
  params.group_offset = grouped ? group_offset : -1;
  for (Int i = 0; i < 3; i++) {
    const Int c = sort_column[i];
    // Unused or stale column numbers are skipped, which packs the valid levels together from 0.
    if (UInt(c) >= UInt(columns.elms())) continue;
    const ListColumn &column = columns[c];
    params.level[params.levels] = column.md_link ? column.md_link : &column.md;
    params.descending[params.levels++] = sort_swap[i];
  }
  if (!grouped && !params.levels) return;
  // Taken before the sort, while the row still maps to its old element; the last line uses it to
  // keep the cursor on that element at its new row.
  const Int cur_abs = visToAbs(cur);
  {
    SyncLocker lock(ListSortLock);
    ListSortNow = params;
    Sort(vis_to_abs.data(), vis_to_abs.elms(), Int(sizeof(Int)), CompareListRows);
    ListSortNow = ListSortParams();
  }
  // The sort moved only vis_to_abs, so the inverse map, and the row pointers where they are kept,
  // must be rebuilt from it.
  for (Int v = 0; v < visible_elms; v++) abs_to_vis[vis_to_abs[v]] = v;
  if (vis_data.elms())
    for (Int v = 0; v < visible_elms; v++) vis_data[v] = absToData(vis_to_abs[v]);
  cur = absToVis(cur_abs);
}

// A negative swap means a header click: it flips the direction of the first column, while 0 forces
// ascending and a positive value descending.
_List &_List::sort(Int column, Int swap) {
  if (UInt(column) >= UInt(columns.elms())) return *this;
  if (column == sort_column[0]) {
    sort_swap[0] = swap < 0 ? !sort_swap[0] : swap != 0;
  } else if (column == sort_column[1]) {
    // The second column trades places with the first, and both keep their directions unless swap
    // gives one.
    const Int c = sort_column[0];
    const Bool s = sort_swap[0];
    sort_column[0] = sort_column[1], sort_swap[0] = sort_swap[1];
    sort_column[1] = c, sort_swap[1] = s;
    if (swap >= 0) sort_swap[0] = swap != 0;
  } else {
    Bool descending = swap > 0;
    // A column returning from third place keeps its direction; this must be read before the shift
    // below overwrites that slot. Clicking column 4 with levels 1, 2, 3 gives 4, 1, 2.
    if (column == sort_column[2] && swap < 0) descending = sort_swap[2];
    sort_column[2] = sort_column[1], sort_swap[2] = sort_swap[1];
    sort_column[1] = sort_column[0], sort_swap[1] = sort_swap[0];
    sort_column[0] = column, sort_swap[0] = descending;
  }
  resort();
  // Tiles are placed by row, so a new order needs new rectangles.
  if (draw_mode != LDM_LIST) setRects();
  return *this;
}

void _List::columnClicked(Int column) {
  if (column == image_column) {
    draw_mode = draw_mode == LDM_LIST ? LDM_IMAGES : LDM_LIST;
    setRects();
  } else if (flags & LIST_SORTABLE) {
    sort(column, -1);
  }
}
}  // namespace XN
