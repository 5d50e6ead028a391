// Building a GuiObjs container from named objects and copying it out again (GuiObjs.h).
#include <algorithm>
#include <utility>
#include <vector>

#include "gui/GuiObjs.h"
#include "gui/GuiObjsKinds.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// The position of obj in the named list of its kind; -1 when absent.
Int NamedIndex(const GuiKindList &kind, const GuiObj *obj) {
  for (Int i = 0; i < (kind.named ? kind.named->elms() : 0); i++)
    if (&kind.namedAt(*kind.named, i) == obj) return i;
  return -1;
}

// The position of a sibling under its parent: among a Tabs' tabs, else in its child list.
Int SiblingPosition(GuiObj &parent, const GuiObj *child) {
  if (Tabs *tabs = parent.type == GO_TABS ? dynamic_cast<Tabs *>(&parent) : nullptr) {
    for (Int i = 0; i < tabs->tabs(); i++)
      if (&tabs->tabAt(i) == child) return i;
    return -1;
  }
  Int index = -1;
  if (GuiObjChildren *list = parent.children()) list->find(child, index);
  return index;
}

// Where an object lies in its tree: the positions of it and its ancestors among their siblings,
// from the root down. Compared in order it puts a container before what it holds and siblings
// in their parent's order.
std::vector<Int> TreePath(const GuiObj *obj, const GuiObj *&root) {
  std::vector<Int> path;
  for (root = obj; root->parent; root = root->parent) path.insert(path.begin(), SiblingPosition(*root->parent, root));
  return path;
}
}  // namespace

void GuiObjs::create(const GuiObjLists &from) {
  del();
  GuiObjLists &lists = const_cast<GuiObjLists &>(from);  // only read
  struct Built {
    ObjEntry entry;
    Int root;  // objects under different roots keep the order their roots were first met in
    std::vector<Int> path;
  };
  std::vector<const GuiObj *> roots;
  std::vector<Built> built;
  std::vector<const Str *> distinct;
  UInt pool_size = 0;
  for (Int t = GO_BUTTON; t < GO_TAB; t++) {
    const GuiKindList kind = GuiObjsKinds::Of(*this, GUI_OBJ_TYPE(t), &lists);
    for (Int i = 0; i < kind.named->elms(); i++) {
      const GuiObj &source = kind.namedAt(*kind.named, i);
      kind.add(*kind.objs) = source;
      ObjEntry e;
      e.type = Byte(t);
      e.index = UInt(i);
      GuiObj *parent = source.parent;
      Int tab = -1;
      if (parent && parent->type == GO_TAB && parent->parent) {
        tab = SiblingPosition(*parent->parent, parent);
        parent = parent->parent;
      }
      if (parent) {
        const Int at = NamedIndex(GuiObjsKinds::Of(*this, parent->type, &lists), parent);
        if (at >= 0) {
          e.parent_type = parent->type;
          e.parent_index = UInt(at);
          if (parent->type == GO_TABS) e.parent_tab = tab;
        }
      }
      // The name's offset: that of the first equal name met, else a new pool entry.
      const Str &name = kind.nameAt(*kind.named, i);
      UInt offset = 0;
      size_t d = 0;
      for (; d < distinct.size() && ComparePath(*distinct[d], name, false); d++) offset += UInt(distinct[d]->length()) + 1;
      if (d == distinct.size()) distinct.push_back(&name), pool_size = offset + UInt(name.length()) + 1;
      e.name = offset;
      const GuiObj *root;
      std::vector<Int> path = TreePath(&source, root);
      const Int rank = Int(std::find(roots.begin(), roots.end(), root) - roots.begin());
      if (rank == Int(roots.size())) roots.push_back(root);
      built.push_back({e, rank, std::move(path)});
    }
  }
  names.setNum(Int(pool_size));
  Int at = 0;
  for (const Str *name : distinct) {
    for (Int c = 0; c < name->length(); c++) names[at++] = (*name)[c];
    names[at++] = 0;
  }
  std::stable_sort(built.begin(), built.end(), [](const Built &a, const Built &b) {
    if (a.root != b.root) return a.root < b.root;
    return std::lexicographical_compare(a.path.begin(), a.path.end(), b.path.begin(), b.path.end());
  });
  objs.setNum(Int(built.size()));
  for (size_t i = 0; i < built.size(); i++) objs[Int(i)] = built[i].entry;
}

void GuiObjs::copyTo(GuiObjLists &to, GuiObj *parent) const {
  GuiObjs &self = const_cast<GuiObjs &>(*this);  // the lists are only read
  Int offset[GO_NUM] = {};
  for (Int t = GO_BUTTON; t < GO_TAB; t++) {
    const GuiKindList kind = GuiObjsKinds::Of(self, GUI_OBJ_TYPE(t), &to);
    offset[t] = kind.named->elms();
    for (Int i = 0; i < kind.elms(); i++) kind.namedAdd(*kind.named) = kind.at(*kind.objs, i);
  }
  for (const ObjEntry &e : objs) {
    const GuiKindList kind = GuiObjsKinds::Of(self, GUI_OBJ_TYPE(e.type), &to);
    GuiObj *copy = kind.named ? kind.namedObjAt(UInt(offset[e.type]) + e.index) : nullptr;
    if (!copy) continue;
    if (e.name < UInt(names.elms()) && names[Int(e.name)])
      kind.nameAt(*kind.named, offset[e.type] + Int(e.index)) = Str(names.data() + e.name);
    GuiObj *holder = nullptr;
    if (e.parent_type < GO_NUM)
      holder = GuiObjsKinds::Of(self, GUI_OBJ_TYPE(e.parent_type), &to).namedObjAt(UInt(offset[e.parent_type]) + e.parent_index);
    if (Tabs *tabs = holder && holder->type == GO_TABS ? dynamic_cast<Tabs *>(holder) : nullptr)
      if (UInt(e.parent_tab) < UInt(tabs->tabs())) holder = &tabs->tabAt(e.parent_tab);
    if (holder) *holder += *copy;
    else if (parent) *parent += *copy;
  }
}
}  // namespace XN
