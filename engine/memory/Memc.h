#pragma once
// Memc: the contiguous, growing container. _Memc is the untyped core that works on raw bytes
// with an element size and two element callbacks; Memc<T> is the thin typed layer over it.
// Elements are relocated as raw bytes when the container grows, inserts or removes, so they
// must not point into themselves (see IsRelocatable). Capacity grows to CeilPow2 of the
// needed count and only del and replaceClass give it back.
#include <utility>

#include "memory/ElmClass.h"
#include "memory/Memory.h"
#include "memory/Sort.h"

namespace XN {
class File;

class _Memc {
 public:
  _Memc(Int elm_size, ElmNew create, ElmDel destroy) : elm_size_(elm_size), new_(create), del_(destroy) {}
  ~_Memc() { del(); }
  _Memc(const _Memc &) = delete;
  _Memc &operator=(const _Memc &) = delete;

  void del();    // destroys every element (last first) and frees the block
  void clear();  // destroys every element; the block and capacity stay
  void replaceClass(Int elm_size, ElmNew create, ElmDel destroy);

  Int elms() const { return elms_; }
  Int elmSize() const { return elm_size_; }
  UInt maxElms() const { return max_elms_; }
  Ptr data() const { return data_; }
  Long memUsage() const { return Long(max_elms_) * elm_size_; }

  Ptr operator[](Int i) const { return static_cast<Byte *>(data_) + Long(i) * elm_size_; }
  Ptr operator()(Int i);  // grows to i + 1 (zero-filled, constructed) when needed; i < 0 stops
  Ptr last() const { return (*this)[elms_ - 1]; }
  Int index(CPtr elm) const;

  Int addNum(Int num);
  // Appends one element; while there is room it is constructed in place without a call into
  // the growth path (the hot case of per-frame lists).
  Ptr New() {
    if (UInt(elms_) >= max_elms_) return newGrow();
    Ptr elm = (*this)[elms_++];
    if (new_) new_(elm);
    return elm;
  }
  Ptr NewAt(Int i);
  void setNum(Int num);
  void setNumZero(Int num);
  void reserve(Int num);
  void remove(Int i, Bool keep_order = false);
  void removeData(CPtr elm, Bool keep_order = false) { remove(index(elm), keep_order); }
  void removeLast();
  void swapOrder(Int i, Int j);
  void reverseOrder() { ReverseOrder(data_, elms_, elm_size_); }
  void rotateOrder(Int offset) { RotateOrder(data_, elms_, elm_size_, offset); }
  void randomizeOrder() { RandomizeOrder(data_, elms_, elm_size_); }
  void moveElm(Int elm, Int new_index) { MoveElm(data_, elms_, elm_size_, elm, new_index); }
  void sort(ElmCompare compare) { Sort(data_, elms_, elm_size_, compare); }
  Bool binarySearch(CPtr value, Int &index, ElmCompare compare) const {
    return BinarySearch(data_, elms_, elm_size_, value, index, compare);
  }

  void copyTo(Ptr dest) const { Copy(dest, data_, Int(Long(elms_) * elm_size_)); }
  void copyFrom(CPtr src) { Copy(data_, src, Int(Long(elms_) * elm_size_)); }

  // Raw saves: the count (variable-length, or 4 bytes in the fixed form), then the elements'
  // bytes. Only for plain-data elements. A load whose count does not fit the bytes left in the
  // file is refused before anything is allocated; a failed load leaves the container empty.
  Bool saveRaw(File &f) const;
  Bool loadRaw(File &f);
  Bool saveRawFixed(File &f) const;
  Bool loadRawFixed(File &f);

 protected:
  void swapContents(_Memc &other);

 private:
  void grow(Int num, Bool zero);
  Ptr newGrow();
  Bool loadElms(File &f, ULong count);

  Int elms_ = 0;
  Int elm_size_;
  UInt max_elms_ = 0;
  Ptr data_ = nullptr;
  ElmNew new_;
  ElmDel del_;
};

template <typename T> class Memc : public _Memc {
  static_assert(IsRelocatable<T>::value, "Memc moves its elements as raw bytes");

 public:
  Memc() : _Memc(Int(sizeof(T)), ElmCtor<T>(), ElmDtor<T>()) {}
  Memc(const Memc &src) : Memc() { *this = src; }
  Memc(Memc &&src) noexcept : _Memc(0, nullptr, nullptr) { swapContents(src); }
  Memc &operator=(const Memc &src) {
    if (this != &src) {
      setNum(src.elms());
      for (Int i = 0; i < elms(); i++) (*this)[i] = src[i];
    }
    return *this;
  }

  T *data() const { return static_cast<T *>(_Memc::data()); }
  T &operator[](Int i) const { return *static_cast<T *>(_Memc::operator[](i)); }
  T &operator()(Int i) { return *static_cast<T *>(_Memc::operator()(i)); }
  T &last() const { return *static_cast<T *>(_Memc::last()); }
  T &New() { return *static_cast<T *>(_Memc::New()); }
  T &NewAt(Int i) { return *static_cast<T *>(_Memc::NewAt(i)); }
  Memc &add(const T &value) {
    New() = value;
    return *this;
  }
  T pop() {
    T value = last();
    removeLast();
    return value;
  }
  T *begin() const { return data(); }
  T *end() const { return data() + elms(); }

  // Versioned form of the raw save, for plain-data elements: version 0, then the raw form
  // (defined in file/File.h, with the whole File).
  Bool save(File &f) const;
  Bool load(File &f);
};

}  // namespace XN
