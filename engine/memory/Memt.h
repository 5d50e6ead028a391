#pragma once
// Memt: an array that starts in an inline buffer inside the object and moves to a heap block
// only when it outgrows it; for temporaries on the stack (text building, sorting stacks). The
// inline capacity is the buffer's byte size divided by the real element size. Once on the heap
// it stays there, even after shrinking, until del. Elements move as raw bytes. Both the inline
// buffer and the heap block are 16-byte aligned, so a Memt of bytes can hold any element.
//
// MemtBase<T> is the part that does not depend on the inline size, so code (and Memp) can take
// a Memt of any inline size; Memt<T, InlineBytes> adds the buffer.
#include <new>

#include "services/ErrorExit.h"
#include "memory/ElmClass.h"
#include "memory/Memory.h"
#include "memory/Sort.h"

namespace XN {
template <typename T> class Memp;

template <typename T> class MemtBase {
  static_assert(IsRelocatable<T>::value, "Memt moves its elements as raw bytes");
  static_assert(alignof(T) <= 16, "Memt storage is 16-byte aligned");

 public:
  MemtBase(const MemtBase &) = delete;
  MemtBase &operator=(const MemtBase &src) {
    if (this != &src) {
      setNum(src.elms_);
      for (Int i = 0; i < elms_; i++) (*this)[i] = src[i];
    }
    return *this;
  }
  MemtBase &operator=(const Memp<T> &src);  // defined in Memp.h

  Int elms() const { return elms_; }
  Int elmSize() const { return Int(sizeof(T)); }
  Int maxElms() const { return max_elms_; }
  Bool onHeap() const { return heap_ != nullptr; }
  T *data() const { return heap_ ? heap_ : inline_; }
  T &operator[](Int i) const { return data()[i]; }
  T &operator()(Int i) {
    if (i < 0) ErrorExit(u"i<0 inside 'Memt.operator()(Int i)'");
    if (i >= elms_) {
      Int count = CountThrough(i, Int(sizeof(T)));
      reserve(count);
      ZeroN(data() + elms_, count - elms_);
      setNum(count);
    }
    return data()[i];
  }
  T &last() const { return data()[elms_ - 1]; }
  T *begin() const { return data(); }
  T *end() const { return data() + elms_; }

  // Raises the capacity to CeilPow2(num) in a heap block when num is above it; a capacity whose
  // bytes do not fit a block is the out-of-memory stop.
  void reserve(Int num) {
    if (num <= max_elms_) return;
    Long max = UInt(CeilPow2(UInt(num)));  // up to 2^31: counted in 64 bits
    T *block = Alloc<T>(max);
    CopyN(block, data(), elms_);
    Free(heap_);
    heap_ = block;
    max_elms_ = Int(max);
  }
  void setNum(Int num) {
    if (num < 0) num = 0;
    if (num > elms_) {
      reserve(num);
      T *d = data();
      for (Int i = elms_; i < num; i++) new (&d[i]) T;
    } else {
      T *d = data();
      for (Int i = num; i < elms_; i++) d[i].~T();
    }
    elms_ = num;
  }
  Int addNum(Int num) {
    Int old = elms_;
    setNum(Int(Long(elms_) + num > 0x7FFFFFFF ? 0x7FFFFFFF : elms_ + num));
    return old;
  }
  T &New() {
    Int i = addNum(1);  // first: growing may move the storage
    return data()[i];
  }

  // Destroys element i; keep_order moves the following elements down, otherwise the last
  // element's bytes fill the gap. An index outside the elements does nothing.
  void remove(Int i, Bool keep_order = false) {
    if (UInt(i) >= UInt(elms_)) return;
    T *d = data();
    d[i].~T();
    if (i != elms_ - 1) {
      if (keep_order)
        CopyN(d + i, d + i + 1, elms_ - 1 - i);
      else
        CopyN(d + i, d + elms_ - 1, 1);
    }
    elms_--;
  }
  void removeLast() { remove(elms_ - 1); }

  void clear() {
    T *d = data();
    for (Int i = elms_ - 1; i >= 0; i--) d[i].~T();
    elms_ = 0;
  }
  // clear, then back to the inline buffer.
  void del() {
    clear();
    Free(heap_);
    max_elms_ = inline_elms_;
  }

  void sort(ElmCompare compare) { Sort(data(), elms_, Int(sizeof(T)), compare); }
  Bool binarySearch(CPtr value, Int &index, ElmCompare compare) const {
    return BinarySearch(data(), elms_, Int(sizeof(T)), value, index, compare);
  }

 protected:
  MemtBase(T *inline_buffer, Int inline_elms) : max_elms_(inline_elms), inline_(inline_buffer), inline_elms_(inline_elms) {}
  ~MemtBase() = default;  // Memt's destructor runs del while its buffer is still there

 private:
  T *heap_ = nullptr;  // null while the inline buffer is in use
  Int elms_ = 0;
  Int max_elms_;
  T *inline_;
  Int inline_elms_;
};

template <typename T, Int InlineBytes = 65536> class Memt : public MemtBase<T> {
  static_assert(InlineBytes >= Int(sizeof(T)), "the inline buffer must hold at least one element");

 public:
  static constexpr Int InlineElms = InlineBytes / Int(sizeof(T));

  Memt() : MemtBase<T>(reinterpret_cast<T *>(buffer_), InlineElms) {}
  Memt(const Memt &src) : Memt() { *this = src; }
  ~Memt() { this->del(); }
  Memt &operator=(const Memt &src) {
    MemtBase<T>::operator=(src);
    return *this;
  }
  using MemtBase<T>::operator=;

 private:
  alignas(16) Byte buffer_[InlineElms * sizeof(T)];
};
}  // namespace XN
