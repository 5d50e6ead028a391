/*
 * Links separately allocated nodes, each carrying its element behind the links. Adding a node goes
 * through insert and taking a single one out through remove; these keep the neighbours' links,
 * first_, last_ and the count in step. Reordering changes links and leaves element bytes alone, so
 * element addresses stay valid.
 */
#include "memory/Meml.h"

#include <utility>

#include "services/ErrorExit.h"

namespace XN {
MemlNode *_Meml::nodeAt(Int i) const {
  if (UInt(i) >= UInt(elms_)) return nullptr;
  // Starts at the nearer end: in a list of 10, index 7 is reached from the last node in 10 - 1 - 7
  // = 2 steps.
  MemlNode *node;
  if (i < elms_ / 2) {
    node = first_;
    for (; i > 0; i--) node = node->next;
  } else {
    node = last_;
    for (i = elms_ - 1 - i; i > 0; i--) node = node->prev;
  }
  return node;
}

MemlNode *_Meml::insert(MemlNode *prev, MemlNode *next, Bool zero) {
  // One allocation holds the links, padding up to ElmOffset and the element; the sum is checked
  // before it is narrowed to Int.
  Int size = Int(CheckedBytes(1, Long(MemlNode::ElmOffset) + elm_size_));
  MemlNode *node = static_cast<MemlNode *>(zero ? AllocZero(size) : Alloc(size));
  // A null neighbour means an end of the list, and first_ or last_ is then updated in place of
  // that neighbour's link. The node is linked and counted before its constructor runs.
  node->prev = prev;
  node->next = next;
  (prev ? prev->next : first_) = node;
  (next ? next->prev : last_) = node;
  elms_++;
  if (new_) new_(node->data());
  return node;
}

MemlNode *_Meml::add() { return insert(last_, nullptr, false); }
MemlNode *_Meml::addZero() { return insert(last_, nullptr, true); }
MemlNode *_Meml::addBefore(MemlNode *node) { return node ? insert(node->prev, node, false) : nullptr; }
MemlNode *_Meml::addAfter(MemlNode *node) { return node ? insert(node, node->next, false) : nullptr; }

Ptr _Meml::NewAt(Int i) {
  // The second test sends a negative index on an empty list to New, as nodeAt would find no node
  // there.
  if (i < elms_ && elms_) return addBefore(nodeAt(i < 0 ? 0 : i))->data();
  return New();
}

Ptr _Meml::operator()(Int i) {
  if (i < 0) ErrorExit(u"i<0 inside _Meml.operator()(Int i)");
  if (i >= elms_) setNumZero(CountThrough(i, elm_size_));
  return nodeAt(i)->data();
}

Int _Meml::index(CPtr elm) const {
  if (!elm) return -1;
  Int i = 0;
  // Matches the element's start address exactly; an address inside an element gives -1.
  for (MemlNode *node = first_; node; node = node->next, i++)
    if (node->data() == elm) return i;
  return -1;
}

Int _Meml::addNum(Int num) {
  Int old = elms_;
  setNum(Int(Long(elms_) + num > 0x7FFFFFFF ? 0x7FFFFFFF : elms_ + num));
  return old;
}

void _Meml::resize(Int num, Bool zero) {
  if (num < 0) num = 0;
  while (elms_ > num) remove(last_);
  while (elms_ < num) insert(last_, nullptr, zero);
}

void _Meml::remove(MemlNode *node) {
  // The destructor runs while the node is still linked, and the node is freed after its neighbours
  // have been joined.
  if (del_) del_(node->data());
  elms_--;
  (node->prev ? node->prev->next : first_) = node->next;
  (node->next ? node->next->prev : last_) = node->prev;
  Free(node);
}

// Both nodes are found in one walk from the first; adjacent nodes swap in place, others take
// each other's neighbours.
void _Meml::swapOrder(Int i, Int j) {
  if (i == j || UInt(i) >= UInt(elms_) || UInt(j) >= UInt(elms_)) return;
  // With the lower index first, the walk to b can carry on from a.
  if (i > j) std::swap(i, j);
  MemlNode *a = first_;
  for (Int k = 0; k < i; k++) a = a->next;
  MemlNode *b = a;
  for (Int k = i; k < j; k++) b = b->next;
  MemlNode *before = a->prev, *after = b->next;
  // Neighbours need their own case: a->next is b itself, so the general branch would link b to
  // itself.
  if (a->next == b) {
    b->prev = before;
    b->next = a;
    a->prev = b;
    a->next = after;
  } else {
    MemlNode *a_next = a->next, *b_prev = b->prev;
    b->prev = before;
    b->next = a_next;
    a_next->prev = b;
    a->prev = b_prev;
    a->next = after;
    b_prev->next = a;
  }
  (before ? before->next : first_) = b;
  (after ? after->prev : last_) = a;
}

void _Meml::reverseOrder() {
  // After the exchange prev holds the old next, so stepping through prev still moves forward
  // through the old order.
  for (MemlNode *node = first_; node; node = node->prev) std::swap(node->prev, node->next);
  std::swap(first_, last_);
}

// The array must hold each of the list's nodes once, as both links of each node are overwritten
// from it. An empty list reads no entry.
void _Meml::relink(MemlNode *const *order) {
  for (Int k = 0; k < elms_; k++) {
    order[k]->prev = k ? order[k - 1] : nullptr;
    order[k]->next = k + 1 < elms_ ? order[k + 1] : nullptr;
  }
  if (elms_) {
    first_ = order[0];
    last_ = order[elms_ - 1];
  }
}

void _Meml::del() {
  for (MemlNode *node = first_; node;) {
    // The next link is read before the node holding it is freed.
    MemlNode *next = node->next;
    if (del_) del_(node->data());
    Free(node);
    node = next;
  }
  first_ = last_ = nullptr;
  elms_ = 0;
}

void _Meml::copyTo(Ptr dest) const {
  if (!dest) return;
  Byte *d = static_cast<Byte *>(dest);
  for (MemlNode *node = first_; node; node = node->next, d += elm_size_) Copy(d, node->data(), elm_size_);
}

void _Meml::copyFrom(CPtr src) {
  const Byte *s = static_cast<const Byte *>(src);
  for (MemlNode *node = first_; node; node = node->next) {
    Copy(node->data(), s, elm_size_);  // a null src zero-fills
    if (s) s += elm_size_;
  }
}
}  // namespace XN
