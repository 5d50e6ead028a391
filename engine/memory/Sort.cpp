/*
 * Adapts each kind of storage to one quicksort and one binary search. A Sort overload wraps its
 * storage in a class offering compare, comparePivot, setPivot and exchange, which QuickSort drives
 * by index alone. Arrays and Memb exchange element bytes, while Memx and Meml exchange slot
 * numbers or node pointers and must then bring headers or links into line with the new order. The
 * searches differ only in the callable that gives Search the address of element i.
 */
#include "memory/Sort.h"

#include <utility>

#include "memory/Memb.h"
#include "memory/Meml.h"
#include "memory/Memt.h"
#include "memory/Memx.h"
#include "memory/SortCore.h"

namespace XN {
namespace {
// Elements whose bytes are exchanged (a plain array, the blocks of a Memb); the pivot is a copy.
template <typename ElmAt> class ByteElms {
 public:
  ByteElms(ElmAt elm, Int elm_size, ElmCompare compare) : elm_(elm), size_(elm_size), compare_(compare) { pivot_.setNum(elm_size); }
  Int compare(Int i, Int j) const { return compare_(elm_(i), elm_(j)); }
  Int comparePivot(Int i) const { return compare_(elm_(i), pivot_.data()); }
  // A byte copy with no constructor or destructor run; it is needed because an exchange may
  // overwrite the place the pivot came from.
  void setPivot(Int i) { Copy(pivot_.data(), elm_(i), size_); }
  void exchange(Int i, Int j) { Swap(elm_(i), elm_(j), size_); }

 private:
  ElmAt elm_;
  Int size_;
  ElmCompare compare_;
  // Sized once in the constructor. Its 16-byte alignment lets compare read the bytes as a real
  // element, and elements above 65536 bytes put it on the heap.
  Memt<Byte> pivot_;
};

// Elements reached through an array of references (Memx's valid order of slot numbers, a list's
// nodes): the references are exchanged and the elements stay where they are.
template <typename Ref, typename ElmOf> class RefElms {
 public:
  RefElms(Ref *refs, ElmOf elm, ElmCompare compare) : refs_(refs), elm_(elm), compare_(compare) {}
  Int compare(Int i, Int j) const { return compare_(elm_(refs_[i]), elm_(refs_[j])); }
  Int comparePivot(Int i) const { return compare_(elm_(refs_[i]), pivot_); }
  // The address is enough here, since exchanges move references and never the element itself.
  void setPivot(Int i) { pivot_ = elm_(refs_[i]); }
  void exchange(Int i, Int j) { std::swap(refs_[i], refs_[j]); }

 private:
  Ref *refs_;
  ElmOf elm_;
  ElmCompare compare_;
  CPtr pivot_ = nullptr;
};

// Numbers in ascending order by <.
template <typename T> class ValueElms {
 public:
  explicit ValueElms(T *values) : v_(values) {}
  Int compare(Int i, Int j) const { return order(v_[i], v_[j]); }
  Int comparePivot(Int i) const { return order(v_[i], pivot_); }
  void setPivot(Int i) { pivot_ = v_[i]; }
  void exchange(Int i, Int j) { std::swap(v_[i], v_[j]); }

 private:
  // With a NaN both tests are false, so it compares equal to every number.
  static Int order(T a, T b) { return b < a ? 1 : a < b ? -1 : 0; }
  T *v_;
  T pivot_{};
};

constexpr Int ValueInsertionLimit = 48;


// Binary search over elms elements reached by elm(i).
template <typename ElmAt> Bool Search(Int elms, ElmAt elm, CPtr value, Int &index, ElmCompare compare) {
  // Unsigned bounds keep lo + hi from overflowing, and a negative count searches nothing.
  UInt lo = 0, hi = elms > 0 ? UInt(elms) : 0;
  // Elements before lo sort below value, those from hi on above it. Searching 25 in 10, 20, 30
  // probes 20 (lo = 2), then 30 (hi = 2), and ends with index 2, the insertion place.
  while (lo < hi) {
    UInt mid = (lo + hi) / 2;
    Int r = compare(elm(Int(mid)), value);
    if (r < 0)
      lo = mid + 1;
    else if (r > 0)
      hi = mid;
    else {
      index = Int(mid);
      return true;
    }
  }
  index = Int(lo);
  return false;
}
}  // namespace

void Sort(Ptr data, Int elms, Int elm_size, ElmCompare compare) {
  if (elms < 2 || !data || elm_size <= 0) return;
  Byte *d = static_cast<Byte *>(data);
  ByteElms e([d, elm_size](Int i) -> Ptr { return d + Long(i) * elm_size; }, elm_size, compare);
  QuickSort(e, elms, ElmInsertionLimit);
}

void Sort(_Memb &memb, ElmCompare compare) {
  if (memb.elms() < 2) return;
  ByteElms e([&memb](Int i) { return memb[i]; }, memb.elmSize(), compare);
  QuickSort(e, memb.elms(), ElmInsertionLimit);
}

void Sort(_Memx &memx, ElmCompare compare) {
  Int elms = memx.elms();
  if (elms < 2) return;
  // Sorts valid_ itself, so the slot headers are out of date until renumber runs; compare must not
  // ask this container for valid indexes.
  RefElms e(memx.valid_.data(), [&memx](Int abs) -> CPtr { return memx.absElm(abs); }, compare);
  QuickSort(e, elms, ElmInsertionLimit);
  memx.renumber(0, elms);
}

void Sort(_Meml &meml, ElmCompare compare) {
  Int elms = meml.elms();
  if (elms < 2) return;
  // The list has no random access, so its nodes are gathered into an array that QuickSort can
  // index; the links keep the old order until relink.
  Memt<MemlNode *> nodes;
  for (MemlNode *node = meml.first(); node; node = node->next) nodes.New() = node;
  RefElms e(nodes.data(), [](MemlNode *node) -> CPtr { return node->data(); }, compare);
  QuickSort(e, elms, ElmInsertionLimit);
  meml.relink(nodes.data());
}

template <typename T> static void SortValues(T *values, Int elms) {
  ValueElms e(values);
  QuickSort(e, elms, ValueInsertionLimit);
}
void Sort(Int *values, Int elms) { SortValues(values, elms); }
void Sort(Flt *values, Int elms) { SortValues(values, elms); }
void Sort(Dbl *values, Int elms) { SortValues(values, elms); }

Bool BinarySearch(CPtr data, Int elms, Int elm_size, CPtr value, Int &index, ElmCompare compare) {
  const Byte *d = static_cast<const Byte *>(data);
  return Search(elms, [d, elm_size](Int i) -> CPtr { return d + Long(i) * elm_size; }, value, index, compare);
}

Bool BinarySearch(const _Memb &memb, CPtr value, Int &index, ElmCompare compare) {
  return Search(memb.elms(), [&memb](Int i) -> CPtr { return memb[i]; }, value, index, compare);
}

Bool BinarySearch(const _Memx &memx, CPtr value, Int &index, ElmCompare compare) {
  return Search(memx.elms(), [&memx](Int i) -> CPtr { return memx[i]; }, value, index, compare);
}

// Each probe walks from the node of the previous probe, forward or back.
Bool BinarySearch(const _Meml &meml, CPtr value, Int &index, ElmCompare compare) {
  // node is always the node at index at. The lambda holds both by reference, so the position lasts
  // between probes: in 8 elements, probes 4, 2, 3 walk 4 + 2 + 1 = 7 links. An empty list makes no
  // probe, so the null node is not read.
  MemlNode *node = meml.first();
  Int at = 0;
  auto elm = [&](Int i) -> CPtr {
    for (; at < i; at++) node = node->next;
    for (; at > i; at--) node = node->prev;
    return node->data();
  };
  return Search(meml.elms(), elm, value, index, compare);
}
}  // namespace XN
