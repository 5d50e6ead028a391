#pragma once
// Mems: an owned array of exactly its element count, with no spare capacity; for storage that
// rarely changes size (the characters of a Str, the parts of a mesh). Every count change takes
// a block of exactly the new size, so appending one at a time costs O(n^2) copying.
// In the tutorial program operator[] checks its index (ElementRange.h); the editor's does not.
#include <type_traits>

#include "services/ErrorExit.h"
#include "memory/ElementRange.h"
#include "memory/ElmClass.h"
#include "memory/Memory.h"

namespace XN {
template <typename T> class Mems {
  static_assert(IsRelocatable<T>::value, "Mems moves its elements as raw bytes");

 public:
  Mems() = default;
  Mems(const Mems &src) { *this = src; }
  Mems(Mems &&src) noexcept : data_(src.data_), elms_(src.elms_) {
    src.data_ = nullptr;
    src.elms_ = 0;
  }
  ~Mems() { del(); }
  Mems &operator=(const Mems &src) {
    if (this != &src) {
      setNum(src.elms_);
      for (Int i = 0; i < elms_; i++) data_[i] = src.data_[i];
    }
    return *this;
  }

  Int elms() const { return elms_; }
  Int elmSize() const { return Int(sizeof(T)); }
  T *data() const { return data_; }
  T &operator[](Int i) const {
    // Both fields are read ahead of the check, so that a loop keeps them in registers (a read
    // after the stop would be reloaded on every element) and, in the editor program, the
    // compiler can still vectorise the loop it splits off on the variant.
    T *data = data_;
    Int elms = elms_;
    if ((i < 0 || i >= elms) && ElementRangeChecked()) [[unlikely]]
      ElementOutOfRange(XN_AT("engine/memory/Mems"));
    return data[i];
  }
  T &operator()(Int i) {
    if (i < 0) ErrorExit(u"i<0 inside 'Mems.operator()(Int i)'");
    if (i >= elms_) resize(CountThrough(i, Int(sizeof(T))), true);
    return data_[i];
  }
  T &last() const { return data_[elms_ - 1]; }
  T *begin() const { return data_; }
  T *end() const { return data_ + elms_; }

  void setNum(Int num) { resize(num, false); }
  // Replaces the elements by num unconstructed ones, whose bytes the caller fills before any is
  // read: for types a byte copy makes whole, read in one run from a file.
  void setNumUnconstructed(Int num) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>, "its objects must come from bytes alone");
    del();
    data_ = Alloc<T>(num < 0 ? 0 : num);
    elms_ = num < 0 ? 0 : num;
  }
  Int addNum(Int num) {
    Int old = elms_;
    setNum(Int(Long(elms_) + num > 0x7FFFFFFF ? 0x7FFFFFFF : elms_ + num));
    return old;
  }
  T &New() {
    Int i = addNum(1);  // addNum replaces the block: index it afterwards
    return data_[i];
  }

  // Removes element i keeping the order of the others.
  void remove(Int i) {
    if (UInt(i) >= UInt(elms_)) return;
    data_[i].~T();
    T *block = Alloc<T>(elms_ - 1);
    CopyN(block, data_, i);
    CopyN(block + i, data_ + i + 1, elms_ - 1 - i);
    Free(data_);
    data_ = block;
    elms_--;
  }

  void del() {
    for (Int i = elms_ - 1; i >= 0; i--) data_[i].~T();
    Free(data_);
    elms_ = 0;
  }

 private:
  void resize(Int num, Bool zero) {
    if (num < 0) num = 0;
    if (num == elms_) return;
    if (num < elms_)
      for (Int i = num; i < elms_; i++) data_[i].~T();
    T *block = Alloc<T>(num);
    Int keep = num < elms_ ? num : elms_;
    CopyN(block, data_, keep);
    Free(data_);
    data_ = block;
    Int old = elms_;
    elms_ = num;
    for (Int i = old; i < num; i++) {
      if (zero) Zero(&data_[i], Int(sizeof(T)));
      new (&data_[i]) T;
    }
  }

  T *data_ = nullptr;
  Int elms_ = 0;
};
}  // namespace XN
