/*
 * Supplies the heap and raw-memory routines under the containers. Allocations, including the
 * global operator new, pass through Take, which counts them and stops the program when memory runs
 * out, except that AllocOrNull gets null. Blocks go back through Release, which lowers the shared
 * live count. Resizing copies into a new block, while ShrinkBlock reallocates the existing one.
 * The other helpers copy, exchange and rearrange fixed-size elements, or work out the powers of
 * two and bit positions that containers use for sizing.
 */
#include "memory/Memory.h"

#include <sys/mman.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "services/ErrorExit.h"
#include "base/Atomic.h"
#include "memory/Memp.h"
#include "memory/OutOfMemory.h"
#include "memory/ShrinkBlock.h"
#include "memory/TempBuffer.h"

namespace XN {
// A one-shot request shared by all threads: the next Take that claims it fails. Constant
// initialization makes both variables ready for an operator new called from another static
// constructor.
static constinit Int FailNext = 0;
// Counts allocations taken by this thread; releasing a block does not lower it.
static constinit thread_local Long ThreadTaken = 0;

void FailNextAlloc() { AtomicSet(FailNext, 1); }

// Appends number in decimal with a space between groups of three digits (1 048 576).
static Int AppendGrouped(Char *out, Int pos, Int out_size, ULong number) {
  Char8 digits[32];
  // Digits are collected lowest first and written out in reverse. The loop runs at least once, so
  // 0 prints as one digit.
  Int n = 0;
  do {
    digits[n++] = Char8('0' + number % 10);
    number /= 10;
  } while (number);
  for (Int i = n - 1; i >= 0; i--) {
    if (pos < out_size - 1) out[pos++] = Char(digits[i]);
    // i counts the digits still to come, so 1048576 gets a space after i = 6 and i = 3, giving 1
    // 048 576. Both bounds tests keep room for the terminating zero.
    if (i && i % 3 == 0 && pos < out_size - 1) out[pos++] = u' ';
  }
  out[pos] = 0;
  return pos;
}

static Int AppendText(Char *out, Int pos, Int out_size, const char *text) {
  // Going through Byte keeps a character above 0x7F from being sign-extended.
  for (; *text && pos < out_size - 1; text++) out[pos++] = Char(Byte(*text));
  out[pos] = 0;
  return pos;
}

Int OutOfMemoryText(Long size, const MemStats *stats, Char *out, Int out_size) {
  // With at least one place in the buffer, the appending helpers can always write their
  // terminator; text that does not fit is cut off.
  if (out_size <= 0) return 0;
  Int pos = AppendText(out, 0, out_size, "Can't allocate ");
  if (size < 0) pos = AppendText(out, pos, out_size, "-");
  // Negating size + 1 avoids overflow for the lowest Long: -5 becomes 4, then 5.
  pos = AppendGrouped(out, pos, out_size, size < 0 ? ULong(-(size + 1)) + 1 : ULong(size));
  pos = AppendText(out, pos, out_size, " bytes of memory.\nApplication Type: 64-bit");
  if (stats) {
    pos = AppendText(out, pos, out_size, "\nPhysical Available: ");
    pos = AppendGrouped(out, pos, out_size, stats->avail_phys);
    pos = AppendText(out, pos, out_size, " / ");
    pos = AppendGrouped(out, pos, out_size, stats->total_phys);
    pos = AppendText(out, pos, out_size, "\nVirtual Available: ");
    pos = AppendGrouped(out, pos, out_size, stats->avail_virtual);
    pos = AppendText(out, pos, out_size, " / ");
    pos = AppendGrouped(out, pos, out_size, stats->total_virtual);
    // The page figures are added only when they differ from the virtual ones.
    if (stats->avail_page != stats->avail_virtual || stats->total_page != stats->total_virtual) {
      pos = AppendText(out, pos, out_size, "\nPaged Available: ");
      pos = AppendGrouped(out, pos, out_size, stats->avail_page);
      pos = AppendText(out, pos, out_size, " / ");
      pos = AppendGrouped(out, pos, out_size, stats->total_page);
    }
  }
  return pos;
}

void OutOfMemory(Long size) {
  // The message is built in a stack buffer, so composing it takes nothing from the heap that has
  // just failed.
  Char text[512];
  MemStats stats;
  Bool have = MemoryStatus(stats);
  OutOfMemoryText(size, have ? &stats : nullptr, text, Elms(text));
  ErrorExitNow(text);
}

Long CheckedBytes(Long elms, Long elm_size) {
  if (elms <= 0 || elm_size <= 0) return 0;
  // Dividing first detects a product that would overflow Long. Such a request is reported as
  // LLONG_MAX, since its true size cannot be expressed.
  if (elms > LLONG_MAX / elm_size) OutOfMemory(LLONG_MAX);
  Long bytes = elms * elm_size;
  // Callers narrow the result to Int: 2^30 elements of 4 bytes fit a Long but stop here. A count
  // or size of zero or less has already returned 0.
  if (bytes > INT_MAX) OutOfMemory(bytes);
  return bytes;
}

Int CountThrough(Int i, Int elm_size) {
  // For the highest index, i + 1 would overflow Int, so the program stops and reports the size
  // computed in Long.
  if (i == INT_MAX) OutOfMemory((Long(i) + 1) * (elm_size > 0 ? elm_size : 1));
  return i + 1;
}

// Blocks of at least HugeBlockBytes ask the system for 2 MB pages over the whole 2 MB spans
// inside them (transparent huge pages, where the system gives them on request): one page fault
// and one translation entry per 2 MB instead of 512, which a large array read in no particular
// order (mesh simplification on a million triangles) otherwise pays on most reads. The block is
// fresh from the heap, so the advice comes before its pages are first touched.
static constexpr Long HugeBlockBytes = Long(4) << 20, HugePageBytes = Long(2) << 20;
// Such blocks also start on a cache line (the heap gives 16 bytes): in an array of records of
// 64 bytes or a multiple of it, each record then fills its own cache lines instead of reaching
// into one more.
static constexpr size_t HugeBlockAlign = 64;
static void AdviseHugePages(Ptr p, Long size) {
  if (size < HugeBlockBytes) return;
  // Rounds the start up and the end down to 2 MB boundaries, so the advice covers whole pages
  // inside the block: 6 MB starting at address 3 MB gives the span from 4 MB to 8 MB.
  const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(p) + HugePageBytes - 1) & ~std::uintptr_t(HugePageBytes - 1),
                       end = (reinterpret_cast<std::uintptr_t>(p) + std::uintptr_t(size)) & ~std::uintptr_t(HugePageBytes - 1);
  if (end > start) madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);  // only advice: a refusal changes nothing
}

// Takes a block from the platform heap, counted; when there is none, stops the program (fatal)
// or gives null.
static Ptr Take(Long size, size_t align, Bool fatal = true) {
  // The Int limit binds the fatal callers; AllocOrNull may ask for more.
  if (fatal && size > INT_MAX) OutOfMemory(size);
  // The plain load spares ordinary allocations a write to the shared flag. Only when it is set
  // does AtomicSet clear it, and that call's result decides whether this allocation fails.
  if (__atomic_load_n(&FailNext, __ATOMIC_RELAXED) && AtomicSet(FailNext, 0)) {
    if (fatal) OutOfMemory(size);
    return nullptr;
  }
  Ptr p;
  // An alignment of 0 means the caller has no wish of its own, so an explicit request, such as the
  // 16 of AllocAlign16, is kept for large blocks too.
  if (!align && size >= HugeBlockBytes) align = HugeBlockAlign;
  if (align) {
    // Failure is reported through the return value, so p is set to null here for the shared test
    // below.
    if (posix_memalign(&p, align, size_t(size))) p = nullptr;
  } else {
    p = malloc(size_t(size));
  }
  if (!p) {
    if (!fatal) return nullptr;
    OutOfMemory(size);
  }
  AdviseHugePages(p, size);
  AtomicInc(LiveAllocs);
  ThreadTaken++;
  return p;
}

// One release serves plain and aligned blocks, because free accepts memory from both malloc and
// posix_memalign. Null is skipped so that it does not lower the live count.
static void Release(Ptr p) {
  if (p) {
    AtomicDec(LiveAllocs);
    free(p);
  }
}

Long ThreadAllocCount() { return ThreadTaken; }

// A size of zero or less gives null and counts nothing.
Ptr Alloc(Int size) { return size > 0 ? Take(size, 0) : nullptr; }

Ptr AllocZero(Int size) {
  Ptr p = Alloc(size);
  Zero(p, size);
  return p;
}

Ptr AllocAlign16(Int size) { return size > 0 ? Take(size, 16) : nullptr; }

Ptr AllocOrNull(Long size) { return size > 0 ? Take(size, 0, false) : nullptr; }

void Free(Ptr &data) {
  Release(data);
  data = nullptr;
}

void FreeAlign16(Ptr &data) {
  Release(data);
  data = nullptr;
}

static void Resize(Ptr &data, Int new_size, Int old_size, Bool zero) {
  if (new_size < 0) new_size = 0;
  if (old_size < 0) old_size = 0;
  // Equal sizes leave the pointer as it is, so a null block with matching sizes stays null.
  if (new_size == old_size) return;
  // The old block is freed after the copy, so both exist for a moment and the peak is the sum of
  // the two sizes. For a new size of 0, Alloc gives null, nothing is copied and data ends up null.
  Ptr block = Alloc(new_size);
  Int keep = new_size < old_size ? new_size : old_size;
  Copy(block, data, keep);  // a null old block zero-fills
  // Clears the added tail alone: growing from 40 to 100 bytes zeroes the last 60.
  if (zero && new_size > old_size) Zero(static_cast<Byte *>(block) + old_size, new_size - old_size);
  Free(data);
  data = block;
}

void ShrinkBlock(Ptr &data, Int new_size) {
  if (!data) return;
  if (new_size <= 0) {
    Free(data);
    return;
  }
  // The counters stay untouched because it is still one live block. realloc may move it, so data
  // takes the returned address.
  if (Ptr p = realloc(data, size_t(new_size))) data = p;  // a refusal keeps the whole block, still valid
}

void Realloc(Ptr &data, Int new_size, Int old_size) { Resize(data, new_size, old_size, false); }
void ReallocZero(Ptr &data, Int new_size, Int old_size) { Resize(data, new_size, old_size, true); }

// memmove allows overlapping ranges, which _Memc relies on when it shifts elements for NewAt and
// remove. A null source clears the destination.
void Copy(Ptr dest, CPtr src, Int size) {
  if (!dest || size <= 0) return;
  if (src)
    memmove(dest, src, size_t(size));
  else
    memset(dest, 0, size_t(size));
}

void Zero(Ptr data, Int size) {
  if (data && size > 0) memset(data, 0, size_t(size));
}

void SetMem(Ptr data, Byte value, Int size) {
  if (data && size > 0) memset(data, value, size_t(size));
}

void Swap(Ptr a, Ptr b, Int size) {
  if (!a || !b || a == b || size <= 0) return;
  Byte *x = static_cast<Byte *>(a), *y = static_cast<Byte *>(b);
  // Works in 4-byte steps and finishes byte by byte: 10 bytes take two steps and two single bytes.
  // memcpy is used because the addresses need not be aligned for UInt.
  for (; size >= 4; size -= 4, x += 4, y += 4) {
    UInt t, u;
    memcpy(&t, x, 4);
    memcpy(&u, y, 4);
    memcpy(x, &u, 4);
    memcpy(y, &t, 4);
  }
  for (; size > 0; size--, x++, y++) {
    Byte t = *x;
    *x = *y;
    *y = t;
  }
}

Bool EqualMem(CPtr a, CPtr b, Int size) {
  // The order of the tests matters: two nulls, or an empty range, count as equal before a single
  // null counts as different.
  if (size <= 0 || a == b) return true;
  if (!a || !b) return false;
  return memcmp(a, b, size_t(size)) == 0;
}

// Also serves the narrowing copies, where the cast keeps the low bits: 0x1234 becomes 0x34. It
// runs upward, so widening in place would overwrite source values not yet read.
template <typename D, typename S> static void Widen(Ptr dest, CPtr src, Int count) {
  if (!dest || !src) return;
  D *d = static_cast<D *>(dest);
  const S *s = static_cast<const S *>(src);
  for (Int i = 0; i < count; i++) d[i] = D(s[i]);
}
void Copy8To16(Ptr dest, CPtr src, Int count) { Widen<UShort, Byte>(dest, src, count); }
void Copy8To32(Ptr dest, CPtr src, Int count) { Widen<UInt, Byte>(dest, src, count); }
void Copy16To32(Ptr dest, CPtr src, Int count) { Widen<UInt, UShort>(dest, src, count); }
void Copy16To8(Ptr dest, CPtr src, Int count) { Widen<Byte, UShort>(dest, src, count); }
void Copy32To8(Ptr dest, CPtr src, Int count) { Widen<Byte, UInt>(dest, src, count); }
void Copy32To16(Ptr dest, CPtr src, Int count) { Widen<UShort, UInt>(dest, src, count); }

void Copy24To32(Ptr dest, CPtr src, Int count) {
  if (!dest || !src) return;
  UInt *d = static_cast<UInt *>(dest);
  const Byte *s = static_cast<const Byte *>(src);
  // Joins three bytes, lowest first, and leaves the top byte 0.
  for (Int i = 0; i < count; i++, s += 3) d[i] = UInt(s[0]) | UInt(s[1]) << 8 | UInt(s[2]) << 16;
}

void Copy32To24(Ptr dest, CPtr src, Int count) {
  if (!dest || !src) return;
  Byte *d = static_cast<Byte *>(dest);
  const UInt *s = static_cast<const UInt *>(src);
  for (Int i = 0; i < count; i++, d += 3) {
    // Writes the low three bytes, lowest first, and drops the top one: 0x11223344 is stored as 44
    // 33 22.
    d[0] = Byte(s[i]);
    d[1] = Byte(s[i] >> 8);
    d[2] = Byte(s[i] >> 16);
  }
}

void MoveElm(Ptr data, Int elms, Int elm_size, Int elm, Int new_index) {
  if (UInt(elm) >= UInt(elms) || !data || elm_size <= 0) return;
  if (new_index < 0) new_index = 0;
  if (new_index > elms - 1) new_index = elms - 1;
  if (new_index == elm) return;
  Byte *d = static_cast<Byte *>(data);
  TempBuffer temp(elm_size);
  Copy(temp.data(), d + Long(elm) * elm_size, elm_size);
  // The elements between the two positions shift by one to close the old place and open the new
  // one: moving index 1 to 3 in A B C D E saves B, shifts C and D down and gives A C D B E.
  if (elm < new_index)
    memmove(d + Long(elm) * elm_size, d + Long(elm + 1) * elm_size, size_t(Long(new_index - elm) * elm_size));
  else
    memmove(d + Long(new_index + 1) * elm_size, d + Long(new_index) * elm_size, size_t(Long(elm - new_index) * elm_size));
  Copy(d + Long(new_index) * elm_size, temp.data(), elm_size);
}

void ReverseOrder(Ptr data, Int elms, Int elm_size) {
  if (!data || elms <= 0 || elm_size <= 0) return;
  Byte *d = static_cast<Byte *>(data);
  // The two ends move toward each other and stop when they meet, so a middle element is left
  // alone.
  for (Int k = 0, j = elms - 1; k < j; k++, j--) {
    Byte *a = d + Long(k) * elm_size, *b = d + Long(j) * elm_size;
    // The common sizes are exchanged as whole values without a call to Swap; memcpy keeps this
    // valid for unaligned data.
    switch (elm_size) {
      case 1: std::swap(*a, *b); break;
      case 4: {
        UInt t, u;
        memcpy(&t, a, 4);
        memcpy(&u, b, 4);
        memcpy(a, &u, 4);
        memcpy(b, &t, 4);
      } break;
      case 8: {
        ULong t, u;
        memcpy(&t, a, 8);
        memcpy(&u, b, 8);
        memcpy(a, &u, 8);
        memcpy(b, &t, 8);
      } break;
      default: Swap(a, b, elm_size); break;
    }
  }
}

void RotateOrder(Ptr data, Int elms, Int elm_size, Int offset) {
  if (!data || elms < 2 || elm_size <= 0) return;
  // The remainder keeps the sign of offset, so a negative one is brought into range: with 5
  // elements, -1 becomes 4.
  Int e = offset % elms;
  if (e < 0) e += elms;
  if (!e) return;
  Int r = elms - e;
  Byte *d = static_cast<Byte *>(data);
  Long size = Long(elm_size);
  // The smaller part goes to the temporary buffer, so it holds at most half the array. For A B C D
  // E, offset 2 saves D E, moves A B C up and gives D E A B C; offset -1 saves A and gives B C D E
  // A.
  if (r < e) {
    TempBuffer temp(r * size);
    memcpy(temp.data(), d, size_t(r * size));
    memmove(d, d + r * size, size_t(e * size));
    memcpy(d + e * size, temp.data(), size_t(r * size));
  } else {
    TempBuffer temp(e * size);
    memcpy(temp.data(), d + r * size, size_t(e * size));
    memmove(d + e * size, d, size_t(r * size));
    memcpy(d, temp.data(), size_t(e * size));
  }
}

// One element copy, with whole-value copies for the common 1- and 4-byte elements.
static inline void CopyElm(Byte *dest, const Byte *src, Int elm_size) {
  switch (elm_size) {
    case 1: *dest = *src; break;
    case 4: memcpy(dest, src, 4); break;
    default: memcpy(dest, src, size_t(elm_size)); break;
  }
}

void CopySelected(Ptr dest, CPtr src, const Memp<Bool> &is, Int elm_size) {
  if (!dest || !src || elm_size <= 0) return;
  Byte *d = static_cast<Byte *>(dest);
  const Byte *s = static_cast<const Byte *>(src);
  // The source position follows i while the destination advances only on a set flag, so the chosen
  // elements are packed: flags 1, 0, 1 write elements 0 and 2. dest needs room for as many
  // elements as there are set flags.
  for (Int i = 0, n = is.elms(); i < n; i++)
    if (*is[i]) {
      CopyElm(d, s + Long(i) * elm_size, elm_size);
      d += elm_size;
    }
}

void CopyIndexed(Ptr dest, CPtr src, const Memp<UInt> &index, Int elm_size) {
  if (!dest || !src || elm_size <= 0) return;
  Byte *d = static_cast<Byte *>(dest);
  const Byte *s = static_cast<const Byte *>(src);
  // The index values are not checked against the source, so the caller must keep them in range.
  // They may repeat: 2, 2, 0 writes element 2 twice, then element 0.
  for (Int i = 0, n = index.elms(); i < n; i++) CopyElm(d + Long(i) * elm_size, s + Long(*index[i]) * elm_size, elm_size);
}

// 0 and 1 give 1, and 5 gives 8. The loop stops at 2^31 so that the shift cannot run to 0; as an
// Int that result is negative, so callers that may pass more than 2^30 convert it back to UInt or
// test for it.
Int CeilPow2(UInt x) {
  UInt p = 1;
  while (p < x && p < 0x80000000u) p <<= 1;
  return Int(p);
}

// Finds the position of the highest set bit by halving the range: 40 passes the 16 test (n = 4, x
// = 2), then the 2 test, giving 5. Zero gives 0, the same as 1.
Int BitHi(UInt x) {
  Int n = 0;
  if (x >= 1u << 16) { n += 16; x >>= 16; }
  if (x >= 1u << 8) { n += 8; x >>= 8; }
  if (x >= 1u << 4) { n += 4; x >>= 4; }
  if (x >= 1u << 2) { n += 2; x >>= 2; }
  if (x >= 1u << 1) { n += 1; }
  return n;
}

// Finds the position of the lowest set bit by skipping empty low halves: 40 has its low two bits
// clear (n = 2, x = 10), then one more, giving 3. Zero has no set bit and gives 31.
Int BitLo(UInt x) {
  if (!x) return 31;
  Int n = 0;
  if (!(x & 0xFFFF)) { n += 16; x >>= 16; }
  if (!(x & 0xFF)) { n += 8; x >>= 8; }
  if (!(x & 0xF)) { n += 4; x >>= 4; }
  if (!(x & 0x3)) { n += 2; x >>= 2; }
  if (!(x & 0x1)) { n += 1; }
  return n;
}

// Gives the number of bytes up to the highest nonzero one: 0x1234 needs 2, and zero needs none.
Int ByteHi(UInt x) {
  if (!x) return 0;
  if (x < 0x100) return 1;
  if (x <= 0xFFFF) return 2;
  if (x <= 0xFFFFFF) return 3;
  return 4;
}
}  // namespace XN

// The global operator new and delete are the engine's allocator, so every object is counted
// and falls under the out-of-memory stop. A request of 0 bytes still gives a unique block.
using XN::Ptr;
static Ptr NewBlock(size_t size, size_t align) {
  // A size above LLONG_MAX would turn negative as a Long, so it is reported as LLONG_MAX.
  if (size > size_t(INT_MAX)) XN::OutOfMemory(size > size_t(LLONG_MAX) ? LLONG_MAX : XN::Long(size));
  // Alignments up to 16 are passed as 0, which leaves the choice to Take: the plain heap for small
  // blocks and cache-line alignment for huge ones.
  return XN::Take(size ? XN::Long(size) : 1, align > 16 ? align : 0);
}
void *operator new(size_t size) { return NewBlock(size, 0); }
void *operator new[](size_t size) { return NewBlock(size, 0); }
// The nothrow forms share the same path, so running out of memory stops the program here too and
// callers do not receive null.
void *operator new(size_t size, const std::nothrow_t &) noexcept { return NewBlock(size, 0); }
void *operator new[](size_t size, const std::nothrow_t &) noexcept { return NewBlock(size, 0); }
void *operator new(size_t size, std::align_val_t a) { return NewBlock(size, size_t(a)); }
void *operator new[](size_t size, std::align_val_t a) { return NewBlock(size, size_t(a)); }
void *operator new(size_t size, std::align_val_t a, const std::nothrow_t &) noexcept { return NewBlock(size, size_t(a)); }
void *operator new[](size_t size, std::align_val_t a, const std::nothrow_t &) noexcept { return NewBlock(size, size_t(a)); }
// The delete forms ignore the size and alignment they are given, because Release needs nothing but
// the address. Each one lowers the live count that Take raised.
void operator delete(void *p) noexcept { XN::Release(p); }
void operator delete[](void *p) noexcept { XN::Release(p); }
void operator delete(void *p, size_t) noexcept { XN::Release(p); }
void operator delete[](void *p, size_t) noexcept { XN::Release(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { XN::Release(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { XN::Release(p); }
void operator delete(void *p, std::align_val_t) noexcept { XN::Release(p); }
void operator delete[](void *p, std::align_val_t) noexcept { XN::Release(p); }
void operator delete(void *p, size_t, std::align_val_t) noexcept { XN::Release(p); }
void operator delete[](void *p, size_t, std::align_val_t) noexcept { XN::Release(p); }
void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept { XN::Release(p); }
void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept { XN::Release(p); }
