#pragma once
// Memb: the block container. Elements live in equal-sized blocks that are allocated once and
// never reallocated, so growth never moves an element: an element's address stays valid while
// the element lives at its index. Element i is in block i >> shift at offset
// (i & (block_elms - 1)) * elm_size. _Memb is the untyped core, Memb<T> the typed layer.
// Blocks come from Alloc (16-byte aligned), so element types may need at most that alignment.
// In the tutorial program the typed operator[] checks its index (ElementRange.h); the
// editor's, and the untyped core's, do not.
#include "memory/ElementRange.h"
#include "memory/ElmClass.h"
#include "memory/Memory.h"
#include "memory/Sort.h"

namespace XN {
class File;

class _Memb {
 public:
  // block_elms becomes CeilPow2(block_elms), at least 1.
  _Memb(Int elm_size, Int block_elms, ElmNew create, ElmDel destroy);
  ~_Memb() { del(); }
  _Memb(const _Memb &) = delete;
  _Memb &operator=(const _Memb &) = delete;

  void del();    // clear, then frees every block and the table
  void clear();  // destroys every element (last first); the blocks stay
  // clear, then frees every block past the first keep_blocks (at least the first stays).
  void reset(Int keep_blocks = 1);
  void replaceClass(Int elm_size, Int block_elms, ElmNew create, ElmDel destroy);

  Int elms() const { return elms_; }
  Int elmSize() const { return elm_size_; }
  Int blockElms() const { return block_elms_; }
  Int blocks() const { return blocks_; }
  Long memUsage() const { return Long(blocks_) * block_elms_ * elm_size_; }

  Ptr operator[](Int i) const {
    return static_cast<Byte *>(block_[i >> shift_]) + Long(i & (block_elms_ - 1)) * elm_size_;
  }
  Ptr operator()(Int i);  // grows to i + 1 (zero-filled, constructed) when needed; i < 0 stops
  Ptr last() const { return (*this)[elms_ - 1]; }
  Int index(CPtr elm) const;  // the element containing address elm, or -1

  Int addNum(Int num);
  Ptr New() { return (*this)[addNum(1)]; }
  Ptr NewAt(Int i);
  void setNum(Int num) { resize(num, false); }
  void setNumZero(Int num) { resize(num, true); }
  void remove(Int i, Bool keep_order = false);
  void removeData(CPtr elm, Bool keep_order = false) { remove(index(elm), keep_order); }
  void removeLast();
  void swapOrder(Int i, Int j);
  void reverseOrder();

  void sort(ElmCompare compare) { Sort(*this, compare); }
  Bool binarySearch(CPtr value, Int &index, ElmCompare compare) const { return BinarySearch(*this, value, index, compare); }

  void copyTo(Ptr dest) const;
  void copyFrom(CPtr src);

  // The raw form of Memc: a variable-length count, then the elements' bytes in index order. A
  // count whose bytes are not all in the file is refused before anything is allocated; a failed
  // load leaves the container empty.
  Bool saveRaw(File &f) const;
  Bool loadRaw(File &f);

 protected:
  // operator[] of the typed layer: in the tutorial program an index outside the elements stops
  // with "Element out of range" at the place. Every field is read ahead of the check, so that a
  // loop keeps them in registers (a read after the stop would be reloaded on every element);
  // the block table is read after it.
  Ptr checkedAt(Int i, SourcePlace at) const {
    Ptr *block = block_;
    Int shift = shift_, mask = block_elms_ - 1, elm_size = elm_size_, elms = elms_;
    if ((i < 0 || i >= elms) && ElementRangeChecked()) [[unlikely]]
      ElementOutOfRange(at);
    return static_cast<Byte *>(block[i >> shift]) + Long(i & mask) * elm_size;
  }

 private:
  friend class _Memx;  // its move exchanges the slot storage
  void swapContents(_Memb &other);
  void resize(Int num, Bool zero);
  // Calls fn(data, elements) for each block's run of live elements, in index order.
  template <typename Fn> void forEachRun(Fn fn) const;

  Int elms_ = 0;
  Int elm_size_;
  Int block_elms_;
  Int blocks_ = 0;
  Int shift_;
  Ptr *block_ = nullptr;
  ElmNew new_;
  ElmDel del_;
};

template <typename Fn> void _Memb::forEachRun(Fn fn) const {
  for (Int b = 0, left = elms_; left > 0; b++) {
    Int n = left < block_elms_ ? left : block_elms_;
    fn(block_[b], Int(Long(n) * elm_size_));
    left -= n;
  }
}

template <typename T> class Memb : public _Memb {
  static_assert(alignof(T) <= 16, "Memb blocks are 16-byte aligned");

 public:
  explicit Memb(Int block_elms = 32) : _Memb(Int(sizeof(T)), block_elms, ElmCtor<T>(), ElmDtor<T>()) {}
  Memb(const Memb &src) : Memb(src.blockElms()) { *this = src; }
  Memb &operator=(const Memb &src) {
    if (this != &src) {
      setNum(src.elms());
      for (Int i = 0; i < elms(); i++) (*this)[i] = src[i];
    }
    return *this;
  }

  T &operator[](Int i) const { return *static_cast<T *>(checkedAt(i, XN_AT("engine/memory/Memb"))); }
  T &operator()(Int i) { return *static_cast<T *>(_Memb::operator()(i)); }
  T &last() const { return *static_cast<T *>(_Memb::last()); }
  T &New() { return *static_cast<T *>(_Memb::New()); }
  T &NewAt(Int i) { return *static_cast<T *>(_Memb::NewAt(i)); }
  Memb &add(const T &value) {
    New() = value;
    return *this;
  }
};
}  // namespace XN
