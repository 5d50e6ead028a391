/*
 * Stores elements in fixed-size blocks found by shifting and masking the index, so growth adds
 * blocks and leaves elements in place. Changes of count go through resize: growing gets the
 * blocks, raises the count, zero-fills if asked and then constructs, while shrinking destroys from
 * the end and keeps the blocks. Removing and reordering work on raw bytes, so moved elements see
 * no callbacks.
 */
#include "memory/Memb.h"

#include <cstdint>
#include <utility>

#include "services/ErrorExit.h"

namespace XN {
static Int RoundBlockElms(Int block_elms) {
  // A power of two is what lets operator[] shift and mask instead of dividing: 33 becomes 64. The
  // cap is the largest power of two an Int can hold.
  if (block_elms < 1) return 1;
  if (block_elms > 1 << 30) return 1 << 30;
  return CeilPow2(UInt(block_elms));
}

// shift_ is computed from the rounded count, which is ready because block_elms_ is declared first;
// 32 elements give a shift of 5. No block is allocated before the first growth.
_Memb::_Memb(Int elm_size, Int block_elms, ElmNew create, ElmDel destroy)
    : elm_size_(elm_size),
      block_elms_(RoundBlockElms(block_elms)),
      shift_(BitHi(UInt(block_elms_))),
      new_(create),
      del_(destroy) {}

void _Memb::clear() {
  if (del_)
    for (Int i = elms_ - 1; i >= 0; i--) del_((*this)[i]);
  elms_ = 0;
}

void _Memb::del() {
  clear();
  for (Int b = 0; b < blocks_; b++) Free(block_[b]);
  Free(block_);
  blocks_ = 0;
}

void _Memb::reset(Int keep_blocks) {
  clear();
  if (keep_blocks < 1) keep_blocks = 1;
  if (blocks_ <= keep_blocks) return;
  for (Int b = keep_blocks; b < blocks_; b++) Free(block_[b]);
  Realloc(block_, keep_blocks, blocks_);
  blocks_ = keep_blocks;
}

void _Memb::replaceClass(Int elm_size, Int block_elms, ElmNew create, ElmDel destroy) {
  // The old elements must go while the old size, shift and destructor are still set, since clear
  // uses them to find and destroy each one.
  del();
  elm_size_ = elm_size;
  block_elms_ = RoundBlockElms(block_elms);
  shift_ = BitHi(UInt(block_elms_));
  new_ = create;
  del_ = destroy;
}

void _Memb::swapContents(_Memb &other) {
  std::swap(elms_, other.elms_);
  std::swap(elm_size_, other.elm_size_);
  std::swap(block_elms_, other.block_elms_);
  std::swap(blocks_, other.blocks_);
  std::swap(shift_, other.shift_);
  std::swap(block_, other.block_);
  std::swap(new_, other.new_);
  std::swap(del_, other.del_);
}

// Growing takes blocks until the count fits: the table grows to CeilPow2 of the blocks needed
// and every entry gets its block at once, so the table is reallocated O(log n) times. Existing
// blocks never move.
void _Memb::resize(Int num, Bool zero) {
  if (num < 0) num = 0;
  if (num < elms_) {
    if (del_)
      for (Int i = elms_ - 1; i >= num; i--) del_((*this)[i]);
    elms_ = num;
    return;
  }
  if (num == elms_) return;
  // Rounds up to whole blocks, in Long so that the sum cannot overflow: 70 elements in blocks of
  // 32 give (70 + 31) >> 5 = 3, and the table then grows to 4.
  Long needed = (Long(num) + block_elms_ - 1) >> shift_;
  if (blocks_ < needed) {
    if (!elm_size_)
      ErrorExit(
          u"Attempting to create an object of zero size in Memb container.\n"
          u"The container is not initialized or it is abstract and 'replaceClass' hasn't been called.");
    Long n = CeilPow2(UInt(needed));
    if (n < needed) n = needed;  // past 2^30 blocks the power of two does not fit
    // CheckedBytes stops the program if one block would pass INT_MAX bytes, so the cast keeps the
    // value.
    Int block_bytes = Int(CheckedBytes(block_elms_, elm_size_));
    Realloc(block_, Int(n), blocks_);
    for (; blocks_ < n; blocks_++) block_[blocks_] = Alloc(block_bytes);
  }
  Int old = elms_;
  elms_ = num;
  if (zero)  // block by block: a growing File adds bytes of one-byte elements
    for (Int i = old; i < num;) {
      // Neighbouring blocks are not adjacent in memory, so a run ends at the block's edge: growing
      // from 30 to 70 with blocks of 32 clears 2, 32 and 6 elements.
      Int run = block_elms_ - (i & (block_elms_ - 1));
      if (run > num - i) run = num - i;
      Zero((*this)[i], run * elm_size_);
      i += run;
    }
  if (new_)
    for (Int i = old; i < num; i++) new_((*this)[i]);
}

Ptr _Memb::operator()(Int i) {
  if (i < 0) ErrorExit(u"i<0 inside _Memb.operator()(Int i)");
  if (i >= elms_) setNumZero(CountThrough(i, elm_size_));
  return (*this)[i];
}

Int _Memb::index(CPtr elm) const {
  if (!elm || elm_size_ <= 0) return -1;
  uintptr_t address = reinterpret_cast<uintptr_t>(elm);
  ULong block_bytes = ULong(block_elms_) * ULong(elm_size_);
  Int used = Int((Long(elms_) + block_elms_ - 1) >> shift_);
  for (Int b = 0; b < used; b++) {
    // An address below the block wraps to a huge unsigned offset, so the one comparison below
    // tests both ends.
    ULong offset = ULong(address - reinterpret_cast<uintptr_t>(block_[b]));
    if (offset < block_bytes) {
      Long i = (Long(b) << shift_) + Long(offset / ULong(elm_size_));
      // The last used block can hold slots past the count; an address in one of those is no
      // element.
      return i < elms_ ? Int(i) : -1;
    }
  }
  return -1;
}

Int _Memb::addNum(Int num) {
  Int old = elms_;
  // The sum is tested in Long, and a count too large for Int is clamped to the maximum. The old
  // count returned is the index of the first added element.
  setNum(Int(Long(elms_) + num > 0x7FFFFFFF ? 0x7FFFFFFF : elms_ + num));
  return old;
}

// The new element is constructed at the end and then exchanged down, one neighbour at a time,
// to position i.
Ptr _Memb::NewAt(Int i) {
  if (i < 0) i = 0;
  if (i > elms_) i = elms_;
  setNum(elms_ + 1);
  for (Int k = elms_ - 1; k > i; k--) Swap((*this)[k], (*this)[k - 1], elm_size_);
  return (*this)[i];
}

void _Memb::remove(Int i, Bool keep_order) {
  // The unsigned comparison also turns away negative indices, such as the -1 that index gives
  // removeData for an unknown address.
  if (UInt(i) >= UInt(elms_)) return;
  if (del_) del_((*this)[i]);
  if (i != elms_ - 1) {
    if (keep_order)
      for (Int k = i; k < elms_ - 1; k++) Copy((*this)[k], (*this)[k + 1], elm_size_);
    else
      Copy((*this)[i], last(), elm_size_);
  }
  elms_--;
}

void _Memb::removeLast() {
  if (!elms_) return;
  if (del_) del_(last());
  elms_--;
}

void _Memb::swapOrder(Int i, Int j) {
  if (UInt(i) < UInt(elms_) && UInt(j) < UInt(elms_)) Swap((*this)[i], (*this)[j], elm_size_);
}

void _Memb::reverseOrder() {
  // Stops at the middle, so with an odd count the centre element stays where it is.
  for (Int k = 0; k < elms_ / 2; k++) Swap((*this)[k], (*this)[elms_ - 1 - k], elm_size_);
}

void _Memb::copyTo(Ptr dest) const {
  if (!dest) return;
  Byte *d = static_cast<Byte *>(dest);
  forEachRun([&](Ptr block, Int bytes) {
    Copy(d, block, bytes);
    d += bytes;
  });
}

void _Memb::copyFrom(CPtr src) {
  const Byte *s = static_cast<const Byte *>(src);
  forEachRun([&](Ptr block, Int bytes) {
    Copy(block, s, bytes);  // a null src zero-fills
    if (s) s += bytes;
  });
}
}  // namespace XN
