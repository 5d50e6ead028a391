#pragma once
// Meml: a doubly linked list whose elements never move and can be inserted next to a known
// node. Each node is one heap block: the two links, then the element at a 16-byte aligned
// offset. Indexed access walks from the nearer end. _Meml is the untyped core, Meml<T> the
// typed layer.
#include "memory/ElmClass.h"
#include "memory/Memory.h"
#include "memory/Sort.h"

namespace XN {
class File;

struct MemlNode {
  MemlNode *prev, *next;

  static constexpr Int ElmOffset = 16;
  Ptr data() { return reinterpret_cast<Byte *>(this) + ElmOffset; }
  // The node of an element address of some list.
  static MemlNode *of(CPtr elm) { return reinterpret_cast<MemlNode *>(const_cast<Byte *>(static_cast<const Byte *>(elm)) - ElmOffset); }
};
static_assert(sizeof(MemlNode) <= MemlNode::ElmOffset);

class _Meml {
 public:
  _Meml(Int elm_size, ElmNew create, ElmDel destroy) : elm_size_(elm_size), new_(create), del_(destroy) {}
  ~_Meml() { del(); }
  _Meml(const _Meml &) = delete;
  _Meml &operator=(const _Meml &) = delete;

  Int elms() const { return elms_; }
  Int elmSize() const { return elm_size_; }
  MemlNode *first() const { return first_; }
  MemlNode *last() const { return last_; }

  Ptr New() { return add()->data(); }
  MemlNode *add();      // appends a constructed node (bytes not cleared)
  MemlNode *addZero();  // appends a zero-filled, constructed node
  MemlNode *addBefore(MemlNode *node);  // null inserts nothing and gives null
  MemlNode *addAfter(MemlNode *node);
  Ptr NewAt(Int i);  // before node i (a negative i before the first); past the end appends

  Ptr operator[](Int i) const { MemlNode *node = nodeAt(i); return node ? node->data() : nullptr; }
  Ptr operator()(Int i);  // grows to i + 1 (zero-filled) when needed; i < 0 stops
  Int index(CPtr elm) const;  // -1 for null or an address that is no element of this list

  Int addNum(Int num);
  void setNum(Int num) { resize(num, false); }
  void setNumZero(Int num) { resize(num, true); }

  void remove(MemlNode *node);
  void remove(Int i) { if (MemlNode *node = nodeAt(i)) remove(node); }
  void removeData(CPtr elm) { if (elm) remove(MemlNode::of(elm)); }  // elm must be an element of this list
  void removeLast() { if (last_) remove(last_); }
  void swapOrder(Int i, Int j);
  void reverseOrder();

  void sort(ElmCompare compare) { Sort(*this, compare); }
  Bool binarySearch(CPtr value, Int &index, ElmCompare compare) const { return BinarySearch(*this, value, index, compare); }

  void del();  // destroys every element from the first and frees every node
  void clear() { del(); }  // a list keeps no spare nodes

  void copyTo(Ptr dest) const;  // element bytes in list order, to one flat buffer
  void copyFrom(CPtr src);      // a null src zero-fills

  // The raw form of Memc: count, then each element's bytes in list order. A count whose bytes
  // are not all in the file is refused before any node is made; a failed load empties the list.
  Bool saveRaw(File &f) const;
  Bool loadRaw(File &f);

 private:
  friend void Sort(_Meml &meml, ElmCompare compare);  // relinks the nodes in a new order

  MemlNode *nodeAt(Int i) const;
  MemlNode *insert(MemlNode *prev, MemlNode *next, Bool zero);
  void resize(Int num, Bool zero);
  void relink(MemlNode *const *order);  // the list becomes the elms nodes in this order

  MemlNode *first_ = nullptr;
  MemlNode *last_ = nullptr;
  Int elms_ = 0;
  Int elm_size_;
  ElmNew new_;
  ElmDel del_;
};

template <typename T> class Meml : public _Meml {
  static_assert(alignof(T) <= MemlNode::ElmOffset, "Meml nodes align elements to 16 bytes");

 public:
  Meml() : _Meml(Int(sizeof(T)), ElmCtor<T>(), ElmDtor<T>()) {}
  Meml(const Meml &src) : Meml() { *this = src; }
  Meml &operator=(const Meml &src) {
    if (this != &src) {
      setNum(src.elms());
      for (MemlNode *d = first(), *s = src.first(); d; d = d->next, s = s->next) elm(d) = elm(s);
    }
    return *this;
  }

  static T &elm(MemlNode *node) { return *static_cast<T *>(node->data()); }
  T &operator[](Int i) const { return *static_cast<T *>(_Meml::operator[](i)); }
  T &operator()(Int i) { return *static_cast<T *>(_Meml::operator()(i)); }
  T &New() { return *static_cast<T *>(_Meml::New()); }
  T &NewAt(Int i) { return *static_cast<T *>(_Meml::NewAt(i)); }
  Meml &add(const T &value) {
    New() = value;
    return *this;
  }
};
}  // namespace XN
