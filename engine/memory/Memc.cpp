/*
 * Keeps elements side by side in one block and tracks the live count apart from the capacity.
 * setNum and setNumZero grow through grow, which calls reserve for room, then optionally clears
 * and constructs the new slots; newGrow serves New when the block is full. NewAt enlarges the
 * block itself so it can leave the gap while copying.
 */
#include "memory/Memc.h"

#include "services/ErrorExit.h"

namespace XN {
static void ZeroSizeStop() {
  ErrorExit(
      u"Attempting to create an object of zero size in Memc container.\n"
      u"The container is not initialized or it is abstract and 'replaceClass' hasn't been called.");
}

void _Memc::clear() {
  if (del_)
    for (Int i = elms_ - 1; i >= 0; i--) del_((*this)[i]);
  elms_ = 0;
}

void _Memc::del() {
  clear();
  Free(data_);
  max_elms_ = 0;
}

void _Memc::replaceClass(Int elm_size, ElmNew create, ElmDel destroy) {
  // Must come first: the old elements need the old size and destructor.
  del();
  elm_size_ = elm_size;
  new_ = create;
  del_ = destroy;
}

void _Memc::swapContents(_Memc &other) {
  std::swap(elms_, other.elms_);
  std::swap(elm_size_, other.elm_size_);
  std::swap(max_elms_, other.max_elms_);
  std::swap(data_, other.data_);
  std::swap(new_, other.new_);
  std::swap(del_, other.del_);
}

void _Memc::reserve(Int num) {
  if (num < 0) num = 0;  // a negative count counts as 0
  if (max_elms_ >= UInt(num)) return;
  if (!elm_size_) ZeroSizeStop();
  // Asking for 5 reserves 8. Past 2^30 the rounded count is 2^31, which UInt keeps positive, and
  // CheckedBytes then stops even for one-byte elements.
  UInt max = UInt(CeilPow2(UInt(num)));
  Int bytes = Int(CheckedBytes(Long(max), elm_size_));
  // Carries over the bytes of live elements, not of the whole old capacity.
  Realloc(data_, bytes, Int(Long(elms_) * elm_size_));
  max_elms_ = max;
}

void _Memc::grow(Int num, Bool zero) {
  if (UInt(num) > max_elms_) reserve(num);
  // Clearing comes before construction, so constructors write over zeroed bytes, and before elms_
  // changes, since elms_ marks where the new range starts.
  if (zero) Zero((*this)[elms_], Int(Long(num - elms_) * elm_size_));
  Int old = elms_;
  elms_ = num;
  if (new_)
    for (Int i = old; i < num; i++) new_((*this)[i]);
}

void _Memc::setNum(Int num) {
  if (num < 0) num = 0;
  if (num > elms_)
    grow(num, false);
  else if (num < elms_) {
    if (del_)
      for (Int i = elms_ - 1; i >= num; i--) del_((*this)[i]);
    elms_ = num;
  }
}

void _Memc::setNumZero(Int num) {
  if (num < 0) num = 0;
  if (num > elms_)
    grow(num, true);
  else
    setNum(num);
}

Ptr _Memc::operator()(Int i) {
  if (i < 0) ErrorExit(u"i<0 inside _Memc.operator()(Int i)");
  if (i >= elms_) setNumZero(CountThrough(i, elm_size_));
  return (*this)[i];
}

Int _Memc::index(CPtr elm) const {
  // An address before the block becomes a huge unsigned offset and fails the range test. An
  // address inside an element gives that element, as the division rounds down.
  ULong offset = ULong(static_cast<const Byte *>(elm) - static_cast<const Byte *>(data_));
  if (!data_ || offset >= ULong(Long(elms_) * elm_size_)) return -1;
  return Int(offset / ULong(elm_size_));
}

Int _Memc::addNum(Int num) {
  Int old = elms_;
  setNum(Int(Long(elms_) + num > 0x7FFFFFFF ? 0x7FFFFFFF : elms_ + num));
  return old;
}

Ptr _Memc::newGrow() { return (*this)[addNum(1)]; }

Ptr _Memc::NewAt(Int i) {
  if (i < 0) i = 0;
  if (i > elms_) i = elms_;
  if (!elm_size_) ZeroSizeStop();
  Int count = elms_ + 1;
  Long tail = Long(elms_ - i) * elm_size_;
  if (UInt(count) > max_elms_) {
    UInt max = UInt(CeilPow2(UInt(count)));
    Ptr block = Alloc(Int(CheckedBytes(Long(max), elm_size_)));
    // Copies both parts around the gap, so the tail moves once: inserting at 1 among 4 puts one
    // element at slot 0 and three from slot 2. data_ is freed after both copies have read it.
    Copy(block, data_, Int(Long(i) * elm_size_));
    Copy(static_cast<Byte *>(block) + Long(i + 1) * elm_size_, (*this)[i], Int(tail));
    Free(data_);
    data_ = block;
    max_elms_ = max;
  } else {
    // The ranges overlap, which Copy handles by using memmove.
    Copy((*this)[i + 1], (*this)[i], Int(tail));
  }
  elms_ = count;
  if (new_) new_((*this)[i]);
  return (*this)[i];
}

void _Memc::remove(Int i, Bool keep_order) {
  if (UInt(i) >= UInt(elms_)) return;
  // The destructor runs before other bytes cover the slot. The element moved in is not destroyed
  // at its old place, because it lives on at index i.
  if (del_) del_((*this)[i]);
  if (i != elms_ - 1) {
    if (keep_order)
      Copy((*this)[i], (*this)[i + 1], Int(Long(elms_ - 1 - i) * elm_size_));
    else
      Copy((*this)[i], (*this)[elms_ - 1], elm_size_);
  }
  elms_--;
}

void _Memc::removeLast() {
  if (!elms_) return;
  if (del_) del_(last());
  elms_--;
}

void _Memc::swapOrder(Int i, Int j) {
  if (UInt(i) < UInt(elms_) && UInt(j) < UInt(elms_)) Swap((*this)[i], (*this)[j], elm_size_);
}
}  // namespace XN
