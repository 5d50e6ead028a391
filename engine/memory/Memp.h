#pragma once
// Memp<T>: a small value that refers to a container of T of any kind, or to a plain array, so
// one function can fill or read a list whatever container the caller keeps it in. Every
// operation is one switch on the kind; an operation a kind cannot do stops the program with a
// message naming the operation and the mode. A plain array (mode PTR) cannot change its count:
// the calls that would change it stop, the same calls that would change nothing pass. A Memp
// owns nothing and must not outlive the container; one made from constant storage may only be
// read. MemPtr is the editor's name for it.
#include "memory/Memb.h"
#include "memory/Memc.h"
#include "memory/Meml.h"
#include "memory/Mems.h"
#include "memory/Memt.h"
#include "memory/Memx.h"

namespace XN {
enum class MempMode : Int { PTR, MEMS, MEMC, MEMT, MEMB, MEMX, MEML };

// The stops of Memp; their texts name the class as each program spells it.
enum class MempStop {
  NEW_PTR,
  ADD_NUM_PTR,
  SET_NUM_PTR,
  CLEAR_PTR,
  REMOVE_PTR,
  REMOVE_LAST_PTR,
  INDEX_PTR_RANGE,
  INDEX_MEMX,
  DATA_MEMB,
  DATA_MEMX,
  DATA_MEML,
};
[[noreturn]] void MempExit(MempStop stop);

template <typename T> class Memp {
 public:
  Memp() : Memp(static_cast<T *>(nullptr), 0) {}
  Memp(T *data, Int elms) : ptr_(data), mode_(MempMode::PTR), elms_(elms) {}
  Memp(T &single) : Memp(&single, 1) {}
  Memp(Mems<T> &c) : ptr_(&c), mode_(MempMode::MEMS) {}
  Memp(Memc<T> &c) : ptr_(&c), mode_(MempMode::MEMC) {}
  Memp(MemtBase<T> &c) : ptr_(&c), mode_(MempMode::MEMT) {}
  Memp(Memb<T> &c) : ptr_(&c), mode_(MempMode::MEMB) {}
  Memp(Memx<T> &c) : ptr_(&c), mode_(MempMode::MEMX) {}
  Memp(Meml<T> &c) : ptr_(&c), mode_(MempMode::MEML) {}
  // From constant storage, for reading only.
  Memp(const T *data, Int elms) : Memp(const_cast<T *>(data), elms) {}
  Memp(const Mems<T> &c) : Memp(const_cast<Mems<T> &>(c)) {}
  Memp(const Memc<T> &c) : Memp(const_cast<Memc<T> &>(c)) {}
  Memp(const MemtBase<T> &c) : Memp(const_cast<MemtBase<T> &>(c)) {}
  Memp(const Memb<T> &c) : Memp(const_cast<Memb<T> &>(c)) {}
  Memp(const Memx<T> &c) : Memp(const_cast<Memx<T> &>(c)) {}
  Memp(const Meml<T> &c) : Memp(const_cast<Meml<T> &>(c)) {}

  MempMode mode() const { return mode_; }

  // Made by the default constructor (refers to nothing): callers take it as "not wanted".
  Bool null() const { return mode_ == MempMode::PTR && !ptr_; }

  Int elms() const {
    switch (mode_) {
      case MempMode::PTR: return elms_;
      case MempMode::MEMS: return mems().elms();
      case MempMode::MEMC: return memc().elms();
      case MempMode::MEMT: return memt().elms();
      case MempMode::MEMB: return memb().elms();
      case MempMode::MEMX: return memx().elms();
      case MempMode::MEML: return meml().elms();
    }
    return 0;
  }

  // Element i, unchecked (a list walks to it).
  T *operator[](Int i) const {
    switch (mode_) {
      case MempMode::PTR: return static_cast<T *>(ptr_) + i;
      case MempMode::MEMS: return &mems()[i];
      case MempMode::MEMC: return &memc()[i];
      case MempMode::MEMT: return &memt()[i];
      case MempMode::MEMB: return &memb()[i];
      case MempMode::MEMX: return &memx()[i];
      case MempMode::MEML: return &meml()[i];
    }
    return nullptr;
  }

  // Element i through the container's growing access; a plain array only checks the range.
  T *operator()(Int i) const {
    switch (mode_) {
      case MempMode::PTR:
        if (UInt(i) >= UInt(elms_)) MempExit(MempStop::INDEX_PTR_RANGE);
        return static_cast<T *>(ptr_) + i;
      case MempMode::MEMS: return &mems()(i);
      case MempMode::MEMC: return &memc()(i);
      case MempMode::MEMT: return &memt()(i);
      case MempMode::MEMB: return &memb()(i);
      case MempMode::MEMX: MempExit(MempStop::INDEX_MEMX);
      case MempMode::MEML: return &meml()(i);
    }
    return nullptr;
  }

  T *data() const {
    switch (mode_) {
      case MempMode::PTR: return static_cast<T *>(ptr_);
      case MempMode::MEMS: return mems().data();
      case MempMode::MEMC: return memc().data();
      case MempMode::MEMT: return memt().data();
      case MempMode::MEMB: MempExit(MempStop::DATA_MEMB);
      case MempMode::MEMX: MempExit(MempStop::DATA_MEMX);
      case MempMode::MEML: MempExit(MempStop::DATA_MEML);
    }
    return nullptr;
  }

  T &New() const {
    switch (mode_) {
      case MempMode::PTR: break;
      case MempMode::MEMS: return mems().New();
      case MempMode::MEMC: return memc().New();
      case MempMode::MEMT: return memt().New();
      case MempMode::MEMB: return memb().New();
      case MempMode::MEMX: return memx().New();
      case MempMode::MEML: return meml().New();
    }
    MempExit(MempStop::NEW_PTR);
  }

  Int addNum(Int num) const {
    switch (mode_) {
      case MempMode::PTR:
        if (num) MempExit(MempStop::ADD_NUM_PTR);
        return elms_;
      case MempMode::MEMS: return mems().addNum(num);
      case MempMode::MEMC: return memc().addNum(num);
      case MempMode::MEMT: return memt().addNum(num);
      case MempMode::MEMB: return memb().addNum(num);
      case MempMode::MEMX: return memx().addNum(num);
      case MempMode::MEML: return meml().addNum(num);
    }
    return 0;
  }

  void setNum(Int num) const {
    switch (mode_) {
      case MempMode::PTR:
        if (num != elms_) MempExit(MempStop::SET_NUM_PTR);
        break;
      case MempMode::MEMS: mems().setNum(num); break;
      case MempMode::MEMC: memc().setNum(num); break;
      case MempMode::MEMT: memt().setNum(num); break;
      case MempMode::MEMB: memb().setNum(num); break;
      case MempMode::MEMX: memx().setNum(num); break;
      case MempMode::MEML: meml().setNum(num); break;
    }
  }

  void clear() const {
    switch (mode_) {
      case MempMode::PTR:
        if (elms_) MempExit(MempStop::CLEAR_PTR);
        break;
      case MempMode::MEMS: mems().del(); break;
      case MempMode::MEMC: memc().clear(); break;
      case MempMode::MEMT: memt().clear(); break;
      case MempMode::MEMB: memb().clear(); break;
      case MempMode::MEMX: memx().clear(); break;
      case MempMode::MEML: meml().del(); break;
    }
  }

  // A list and a Mems always keep the order.
  void remove(Int i, Bool keep_order = false) const {
    switch (mode_) {
      case MempMode::PTR:
        if (UInt(i) < UInt(elms_)) MempExit(MempStop::REMOVE_PTR);
        break;
      case MempMode::MEMS: mems().remove(i); break;
      case MempMode::MEMC: memc().remove(i, keep_order); break;
      case MempMode::MEMT: memt().remove(i, keep_order); break;
      case MempMode::MEMB: memb().remove(i, keep_order); break;
      case MempMode::MEMX: memx().removeValid(i, keep_order); break;
      case MempMode::MEML: meml().remove(i); break;
    }
  }

  void removeLast() const {
    switch (mode_) {
      case MempMode::PTR:
        if (elms_) MempExit(MempStop::REMOVE_LAST_PTR);
        break;
      case MempMode::MEMS: mems().remove(mems().elms() - 1); break;
      case MempMode::MEMC: memc().removeLast(); break;
      case MempMode::MEMT: memt().removeLast(); break;
      case MempMode::MEMB: memb().removeLast(); break;
      case MempMode::MEMX: memx().removeLast(); break;
      case MempMode::MEML: meml().removeLast(); break;
    }
  }

 private:
  Mems<T> &mems() const { return *static_cast<Mems<T> *>(ptr_); }
  Memc<T> &memc() const { return *static_cast<Memc<T> *>(ptr_); }
  MemtBase<T> &memt() const { return *static_cast<MemtBase<T> *>(ptr_); }
  Memb<T> &memb() const { return *static_cast<Memb<T> *>(ptr_); }
  Memx<T> &memx() const { return *static_cast<Memx<T> *>(ptr_); }
  Meml<T> &meml() const { return *static_cast<Meml<T> *>(ptr_); }

  Ptr ptr_;
  MempMode mode_;
  Int elms_ = 0;  // mode PTR only
};

template <typename T> using MemPtr = Memp<T>;

template <typename T> MemtBase<T> &MemtBase<T>::operator=(const Memp<T> &src) {
  setNum(src.elms());
  for (Int i = 0; i < elms_; i++) (*this)[i] = *src[i];
  return *this;
}
}  // namespace XN
