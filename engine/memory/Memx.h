#pragma once
// Memx: elements at fixed addresses (Memb slots) plus a dense, ordered list of the live ones.
// Every element has an absolute index (its slot, stable for its life) and a valid index (its
// place in the valid order, which changes as others are removed or reordered). Removed slots
// go on a free stack and the most recently freed one is reused first.
//
// Each slot is a header followed by the element. The header is an Int: the valid index of a
// live element, or 0x80000000 + its position on the free stack for a removed slot. It is
// padded (4, 8 or 16 bytes, from the element size) so that the element keeps its alignment.
// The address-to-index queries first find the block that holds the address (a scan of the
// blocks), so any address may be asked about: one outside the container gives -1 without a
// byte of it being read.
#include "memory/Memb.h"
#include "memory/Memc.h"

namespace XN {
class _Memx {
 public:
  _Memx(Int elm_size, Int block_elms, ElmNew create, ElmDel destroy);
  ~_Memx() { del(); }
  _Memx(const _Memx &) = delete;
  _Memx &operator=(const _Memx &) = delete;

  Int elms() const { return valid_.elms(); }  // the valid count
  Int absElms() const { return slots_.elms(); }  // the slot count, live and removed
  Int elmSize() const { return elm_size_; }
  Int blockElms() const { return slots_.blockElms(); }
  Long memUsage() const;

  Ptr operator[](Int i) const { return absElm(valid_[i]); }  // element of valid index i, unchecked
  Ptr absElm(Int abs) const { return static_cast<Byte *>(slots_[abs]) + header_size_; }
  Ptr last() const { return (*this)[elms() - 1]; }

  Ptr New();
  Ptr NewAt(Int i);  // New, then moved to valid index i (clamped)
  Int addNum(Int num);
  void setNum(Int num);

  // Removal of anything that is not a live element does nothing.
  void removeValid(Int i, Bool keep_order = false);
  void removeAbs(Int abs, Bool keep_order = false);
  void removeData(CPtr elm, Bool keep_order = false);
  void removeLast() { removeValid(elms() - 1); }

  Int validIndex(CPtr elm) const;  // -1 unless a live element of this container
  Int absIndex(CPtr elm) const;    // the slot of a live or removed element, else -1
  Int validToAbsIndex(Int i) const { return UInt(i) < UInt(elms()) ? valid_[i] : -1; }
  Int absToValidIndex(Int abs) const;

  void moveElm(Int i, Int new_index);
  void moveToStart(Int i) { moveElm(i, 0); }
  void moveToEnd(Int i) { moveElm(i, elms() - 1); }
  void swapOrder(Int i, Int j);
  void reverseOrder();

  void sort(ElmCompare compare) { Sort(*this, compare); }
  Bool binarySearch(CPtr value, Int &index, ElmCompare compare) const { return BinarySearch(*this, value, index, compare); }

  void clear();  // destroys the live elements (last valid first); slot numbering restarts at 0
  void del();    // clear, then frees the slot blocks and both lists
  void replaceClass(Int elm_size, Int block_elms, ElmNew create, ElmDel destroy);

  // Element bytes of the live elements in valid order, to or from one flat buffer.
  void copyTo(Ptr dest) const;
  void copyFrom(CPtr src);  // a null src zero-fills

  // The raw form of Memc (count, then the live elements' bytes in valid order); headers and
  // removed slots are not saved. A count whose bytes are not all in the file is refused before
  // anything is allocated; a failed load leaves the container empty.
  Bool saveRaw(File &f) const;
  Bool loadRaw(File &f);

  // Stops the program with "Invalid abs index" or "Invalid valid index" when the valid order
  // and the slot headers disagree.
  void verify() const;

 protected:
  void swapContents(_Memx &other);

 private:
  friend void Sort(_Memx &memx, ElmCompare compare);  // reorders valid_ and renumbers the headers

  // An Int list whose contents can be exchanged with another's.
  class IntList : public Memc<Int> {
   public:
    void swap(IntList &other) { swapContents(other); }
  };

  Int &header(Int abs) const { return *static_cast<Int *>(slots_[abs]); }
  void renumber(Int from, Int to);  // headers of valid indexes from..to-1

  _Memb slots_;
  IntList valid_;  // absolute index of each live element, in valid order
  IntList free_;   // removed slots, most recent last
  Int elm_size_;
  Int header_size_;
  ElmNew new_;
  ElmDel del_;
};

// T may be incomplete where the Memx is declared (a node holding a Memx of its own type).
template <typename T> class Memx : public _Memx {
 public:
  explicit Memx(Int block_elms = 32) : _Memx(Int(sizeof(T)), block_elms, ElmCtor<T>(), ElmDtor<T>()) {
    static_assert(alignof(T) <= 16, "Memx slots are aligned to at most 16 bytes");
  }
  Memx(const Memx &src) : Memx(src.blockElms()) { *this = src; }
  Memx(Memx &&src) noexcept : _Memx(0, 1, nullptr, nullptr) { swapContents(src); }
  Memx &operator=(const Memx &src) {
    if (this != &src) {
      setNum(src.elms());
      for (Int i = 0; i < elms(); i++) (*this)[i] = src[i];
    }
    return *this;
  }

  T &operator[](Int i) const { return *static_cast<T *>(_Memx::operator[](i)); }
  T &absElm(Int abs) const { return *static_cast<T *>(_Memx::absElm(abs)); }
  T &last() const { return *static_cast<T *>(_Memx::last()); }
  T &New() { return *static_cast<T *>(_Memx::New()); }
  T &NewAt(Int i) { return *static_cast<T *>(_Memx::NewAt(i)); }
  Memx &add(const T &value) {
    New() = value;
    return *this;
  }
};

// A copy of a followed by copies of b's elements, in valid order.
template <typename T> Memx<T> operator+(const Memx<T> &a, const Memx<T> &b) {
  Memx<T> joined(a);
  for (Int i = 0; i < b.elms(); i++) joined.add(b[i]);
  return joined;
}
}  // namespace XN
