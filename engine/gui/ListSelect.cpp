// A list's cursor, selection and type-to-search.
#include "gui/Gui.h"
#include "gui/List.h"
#include "input/Keyboard.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// Calls a list's sel_changing once, before the first change of one operation.
class SelChanging {
 public:
  explicit SelChanging(_List &list) : list_(list) {}
  // Runs just before the selection is altered, so the callback still sees the old one; an
  // operation that changes nothing never calls it, and a range touching ten rows calls it once.
  void operator()() {
    if (called_) return;
    called_ = true;
    if (list_.sel_changing) list_.sel_changing(list_.sel_changing_user);
  }
  Bool called() const { return called_; }

 private:
  _List &list_;
  Bool called_ = false;
};

Int SelIndex(const Memc<Int> &sel, Int abs) {
  for (Int i = 0; i < sel.elms(); i++)
    if (sel[i] == abs) return i;
  return -1;
}

// Adds (include) or removes abs; true when the selection changed.
Bool SelInclude(Memc<Int> &sel, Int abs, Bool include, SelChanging &changing) {
  const Int at = SelIndex(sel, abs);
  // Already in the wanted state: nothing changes and no callback runs. This test also keeps
  // duplicates out of sel.
  if (include == (at >= 0)) return false;
  changing();
  if (include) sel.add(abs);
  else sel.remove(at, true);
  return true;
}

Bool SelToggle(Memc<Int> &sel, Int abs, SelChanging &changing) { return SelInclude(sel, abs, SelIndex(sel, abs) < 0, changing); }

// The second modulo handles negative rows: with 5 rows, -1 gives (-1 + 5) % 5 = 4 and 5 gives 0.
// rows must not be 0.
Int WrapRow(Int row, Int rows) { return ((row % rows) + rows) % rows; }
}  // namespace

// Ctrl wins over Alt and Alt over Shift, so Ctrl+Alt toggles; Shift only turns an exclusion into a
// range when Alt is down too. With none held the list's own mode applies.
Int ListSelMode(Bool ctrl, Bool shift, Bool alt, Int sel_mode) {
  if (ctrl) return LSM_TOGGLE;
  if (alt) return shift ? LSM_EXCLUDE_RANGE : LSM_EXCLUDE;
  if (shift) return LSM_INCLUDE;
  return sel_mode;
}

Bool _List::selected(Int abs) const { return SelIndex(sel, abs) >= 0; }

void _List::queueSelChanged() {
  if (sel_changed) GUI.addFuncCall(sel_changed, sel_changed_user);
}

_List &_List::selChanged(void (*func)(Ptr), Ptr user) {
  sel_changed = func, sel_changed_user = user;
  return *this;
}

_List &_List::selChanging(void (*func)(Ptr), Ptr user) {
  sel_changing = func, sel_changing_user = user;
  return *this;
}

// Takes a visible row but stores its absolute index, so the selection survives a resort. Without
// LIST_MULTI_SEL, or for a row out of range (-1 becomes huge as UInt), it empties the selection.
// It only reports the change; the caller has to queue sel_changed.
Bool _List::setSel(Int vis) {
  SelChanging changing(*this);
  if ((flags & LIST_MULTI_SEL) && UInt(vis) < UInt(visible_elms)) {
    const Int abs = vis_to_abs[vis];
    if (sel.elms() == 1 && sel[0] == abs) return false;
    changing();
    sel.clear();
    sel.add(abs);
    return true;
  }
  if (!sel.elms()) return false;
  changing();
  sel.clear();
  return true;
}

_List &_List::curSet(Int vis) {
  cur = vis;
  if (setSel(vis)) queueSelChanged();
  return *this;
}

_List &_List::select(Int abs, Int mode) {
  if (!(flags & LIST_MULTI_SEL)) return *this;
  if (mode < 0) mode = ListSelMode(Kb.ctrl, Kb.shift, Kb.alt, sel_mode);
  // An index past the end acts like -1: LSM_SET then clears the selection, the other modes do
  // nothing.
  if (abs >= elms) abs = -1;
  SelChanging changing(*this);
  Bool changed = false;
  if (mode == LSM_SET) {
    if (abs < 0) {
      if (sel.elms()) changing(), sel.clear(), changed = true;
    } else if (!(sel.elms() == 1 && sel[0] == abs)) {
      changing(), sel.clear(), sel.add(abs), changed = true;
    }
  } else if (abs >= 0) {
    switch (mode) {
      case LSM_TOGGLE: changed = SelToggle(sel, abs, changing); break;
      case LSM_INCLUDE: changed = SelInclude(sel, abs, true, changing); break;
      // There is no cursor row to start from here, so the range mode removes just this one
      // element.
      case LSM_EXCLUDE:
      case LSM_EXCLUDE_RANGE: changed = SelInclude(sel, abs, false, changing); break;
      default: break;
    }
  }
  if (changed) queueSelChanged();
  return *this;
}

Bool _List::processSel(Int vis, Int dir, Bool pushed, Int touch_id) {
  return processSel(vis, dir, pushed, touch_id, ListSelMode(Kb.ctrl, Kb.shift, Kb.alt, sel_mode));
}

// The cursor and selection step shared by mouse, touch and keys. dir is the direction of a key
// move, 0 when there is none. Returns whether the selection changed and leaves queuing sel_changed
// to the caller, so one frame's changes can share a single call.
Bool _List::processSel(Int vis, Int dir, Bool pushed, Int touch_id, Int mode) {
  if (pushed && vis >= 0) pressed = vis;
  if (!(flags & LIST_MULTI_SEL)) {
    const Bool changed = setSel(-1);
    cur = vis;
    return changed;
  }
  const Bool row = UInt(vis) < UInt(visible_elms);
  // A row with a non-empty separator text takes the cursor but leaves the selection alone,
  // whatever the mode.
  if (row && separator_offset >= 0) {
    if (const Byte *elm = static_cast<const Byte *>(visToData(vis)))
      if (reinterpret_cast<const Str *>(elm + separator_offset)->length()) {
        cur = vis;
        return false;
      }
  }
  SelChanging changing(*this);
  Bool changed = false;
  switch (mode) {
    case LSM_SET:
      // A finger that is merely held or sliding lights the row; cursor and selection wait for a
      // press.
      if (touch_id && !pushed) {
        lit = vis;
        return false;
      }
      // Pressing a row that is already selected keeps the whole selection for now; updatePointers
      // reduces it to this row if the press ends as a tap.
      if (pushed && row && selected(vis_to_abs[vis])) touch_sel = vis, touch_sel_id = touch_id;
      else changed = setSel(vis);
      cur = vis;
      return changed;
    case LSM_TOGGLE:
      // Without this, pointer moves and arrow keys would flip each row they reach. The cursor
      // stays put as well.
      if (!pushed) return false;
      if (row) changed = SelToggle(sel, vis_to_abs[vis], changing);
      cur = vis;
      return changed;
    case LSM_INCLUDE:
    case LSM_EXCLUDE_RANGE:
      if (row) {
        const Bool include = mode == LSM_INCLUDE;
        if (UInt(cur) < UInt(visible_elms)) {
          // Walks from the old cursor to vis, both included. With 5 rows, cur 3 and vis 1, dir 1
          // visits 3, 4, 0, 1, while dir 0 heads straight there: 3, 2, 1.
          const Int step = dir ? (dir > 0 ? 1 : -1) : (vis > cur ? 1 : -1);
          for (Int r = cur;; r = WrapRow(r + step, visible_elms)) {
            changed |= SelInclude(sel, vis_to_abs[r], include, changing);
            // Tested after the row is handled, so cur == vis still processes one row; both ends
            // are in range, so the wrapping walk must reach vis.
            if (r == vis) break;
          }
        } else {
          changed = SelInclude(sel, vis_to_abs[vis], include, changing);
        }
      }
      cur = vis;
      return changed;
    case LSM_EXCLUDE:
      if (row) changed = SelInclude(sel, vis_to_abs[vis], false, changing);
      cur = vis;
      return changed;
    default: cur = vis; return false;
  }
}

Int _List::searchType(Char c) {
  // Holds at most 31 characters and the closing zero; further ones are dropped, but the search
  // still runs and its time restarts.
  if (search_len < 31) {
    search_text[search_len++] = c;
    search_text[search_len] = 0;
  }
  search_time = 0.9f;
  const Int column = textColumn();
  if (column < 0) return -1;
  const ListColumn &col = columns[column];
  // Each character searches again from the first row with the whole text typed so far, so the
  // cursor can move up as well as down.
  for (Int v = 0; v < visible_elms; v++) {
    if (Starts(static_cast<CChar *>(col.md.asText(visToData(v), col.precision)), search_text)) {
      curSet(v);
      return v;
    }
  }
  return -1;
}

void _List::searchAge(Flt dt, Bool other_key) {
  search_time -= dt;
  if (search_time <= 0 || other_key) {
    search_time = 0;
    search_len = 0;
    search_text[0] = 0;
  }
}
}  // namespace XN
