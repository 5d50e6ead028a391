/*
 * Keeps elements in slots that never move and tracks them with two lists of slot numbers: valid_
 * for the live ones in order, free_ for the removed ones. The rule everything rests on is
 * header(valid_[v]) == v, so whatever changes valid_ must also rewrite the headers it affects. New
 * and removeValid carry slots between the lists, and the bulk and by-address forms go through
 * them. Lookups run from address to slot to header, giving a valid index or -1.
 */
#include "memory/Memx.h"

#include <cstdint>

#include "services/ErrorExit.h"

namespace XN {
// The header takes the largest power of two that divides the element size (which is at least
// the element's alignment), from 4 up to 16 bytes, and the slot is a multiple of 4 bytes: so
// both the Int header and the element are aligned in the 16-byte aligned blocks.
static Int HeaderSize(Int elm_size) {
  // Isolates the lowest set bit: 24 gives 8, so the slot is 8 + 24 = 32 bytes; 6 gives 2, raised
  // to 4, and the slot is 4 + 6 rounded up to 12.
  Int pow2 = elm_size & -elm_size;
  return pow2 < 4 ? 4 : pow2 > 16 ? 16 : pow2;
}
static Int SlotSize(Int elm_size) { return Align4(HeaderSize(elm_size) + elm_size); }

// slots_ gets null create and destroy functions because a slot starts with the header, not the
// element; New and the removal code call new_ and del_ on the element's own address.
_Memx::_Memx(Int elm_size, Int block_elms, ElmNew create, ElmDel destroy)
    : slots_(SlotSize(elm_size), block_elms, nullptr, nullptr),
      elm_size_(elm_size),
      header_size_(HeaderSize(elm_size)),
      new_(create),
      del_(destroy) {}

Long _Memx::memUsage() const { return slots_.memUsage() + valid_.memUsage() + free_.memUsage(); }

void _Memx::swapContents(_Memx &other) {
  slots_.swapContents(other.slots_);
  valid_.swap(other.valid_);
  free_.swap(other.free_);
  std::swap(elm_size_, other.elm_size_);
  std::swap(header_size_, other.header_size_);
  std::swap(new_, other.new_);
  std::swap(del_, other.del_);
}

void _Memx::renumber(Int from, Int to) {
  for (Int v = from; v < to; v++) header(valid_[v]) = v;
}

Ptr _Memx::New() {
  if (!new_ && !elm_size_)
    ErrorExit(
        u"Attempting to create an object of zero size in Memx container.\n"
        u"The container is not initialized or it is abstract and 'replaceClass' hasn't been called.");
  // The header is written before new_ runs, so a constructor can already find its element by
  // address.
  Int abs = free_.elms() ? free_.pop() : slots_.addNum(1);
  Int v = valid_.elms();
  valid_.add(abs);
  header(abs) = v;
  Ptr elm = absElm(abs);
  if (new_) new_(elm);
  return elm;
}

Ptr _Memx::NewAt(Int i) {
  Ptr elm = New();
  moveElm(elms() - 1, i);
  return elm;
}

Int _Memx::addNum(Int num) {
  Int old = elms();
  // The sum is tested in 64 bits, so a huge num is capped instead of wrapping; a negative num
  // shrinks the container.
  setNum(Int(Long(old) + num > 0x7FFFFFFF ? 0x7FFFFFFF : old + num));
  return old;
}

void _Memx::setNum(Int num) {
  if (num < 0) num = 0;
  while (elms() < num) New();
  // Going from the end leaves the remaining entries in place, so no surviving header changes.
  for (Int k = elms() - 1; k >= num; k--) removeValid(k);
}

void _Memx::removeValid(Int i, Bool keep_order) {
  if (UInt(i) >= UInt(elms())) return;
  Int abs = valid_[i];
  // The free position is the count before the push, so this must precede free_.add. The top bit
  // makes the header negative, which absToValidIndex reports as -1.
  header(abs) = Int(0x80000000u + UInt(free_.elms()));
  free_.add(abs);
  valid_.remove(i, keep_order);
  // Removing index 1 from slots [0,1,2,3] gives [0,2,3] with order kept, so all headers from 1 on
  // change; otherwise it gives [0,3,2] and only slot 3's header does.
  if (keep_order)
    renumber(i, elms());
  else if (i < elms())
    header(valid_[i]) = i;  // the former last entry took its place
  if (del_) del_(absElm(abs));
}

void _Memx::removeAbs(Int abs, Bool keep_order) { removeValid(absToValidIndex(abs), keep_order); }

void _Memx::removeData(CPtr elm, Bool keep_order) { removeValid(validIndex(elm), keep_order); }

// The block holding the address is found before any byte is read: an address in no block, or
// inside a slot but not at its element, gives -1.
Int _Memx::absIndex(CPtr elm) const {
  if (!elm) return -1;
  Int abs = slots_.index(reinterpret_cast<CPtr>(reinterpret_cast<uintptr_t>(elm) - UInt(header_size_)));
  return abs >= 0 && absElm(abs) == elm ? abs : -1;
}

Int _Memx::validIndex(CPtr elm) const { return absToValidIndex(absIndex(elm)); }

Int _Memx::absToValidIndex(Int abs) const {
  if (UInt(abs) >= UInt(absElms())) return -1;
  Int h = header(abs);
  return h >= 0 ? h : -1;
}

void _Memx::moveElm(Int i, Int new_index) {
  Int n = elms();
  if (UInt(i) >= UInt(n)) return;
  Int end = new_index < 0 ? 0 : new_index > n - 1 ? n - 1 : new_index;
  if (end == i) return;
  valid_.moveElm(i, end);
  // Only entries between the two positions shift: moving 1 to 3 renumbers 1, 2 and 3.
  if (i < end)
    renumber(i, end + 1);
  else
    renumber(end, i + 1);
}

void _Memx::swapOrder(Int i, Int j) {
  if (i == j || UInt(i) >= UInt(elms()) || UInt(j) >= UInt(elms())) return;
  valid_.swapOrder(i, j);
  header(valid_[i]) = i;
  header(valid_[j]) = j;
}

void _Memx::reverseOrder() {
  valid_.reverseOrder();
  renumber(0, elms());
}

void _Memx::clear() {
  // Needs valid_ and the slots intact, so it comes before the clears.
  if (del_)
    for (Int v = elms() - 1; v >= 0; v--) del_((*this)[v]);
  slots_.clear();
  valid_.clear();
  free_.clear();
}

void _Memx::del() {
  clear();
  slots_.del();
  valid_.del();
  free_.del();
}

void _Memx::replaceClass(Int elm_size, Int block_elms, ElmNew create, ElmDel destroy) {
  // Must come first: destroying the old elements needs the old del_ and header size.
  del();
  slots_.replaceClass(SlotSize(elm_size), block_elms, nullptr, nullptr);
  elm_size_ = elm_size;
  header_size_ = HeaderSize(elm_size);
  new_ = create;
  del_ = destroy;
}

void _Memx::copyTo(Ptr dest) const {
  if (!dest) return;
  for (Int v = 0; v < elms(); v++) Copy(static_cast<Byte *>(dest) + Long(v) * elm_size_, (*this)[v], elm_size_);
}

// Overwrites the bytes of existing elements without running constructors; the count stays, so src
// must hold elms() elements.
void _Memx::copyFrom(CPtr src) {
  for (Int v = 0; v < elms(); v++) Copy((*this)[v], src ? static_cast<const Byte *>(src) + Long(v) * elm_size_ : nullptr, elm_size_);
}

void _Memx::verify() const {
  for (Int v = elms() - 1; v >= 0; v--) {
    Int abs = valid_[v];
    if (UInt(abs) >= UInt(absElms())) ErrorExit(u"Invalid abs index");
    if (header(abs) != v) ErrorExit(u"Invalid valid index");
  }
}
}  // namespace XN
