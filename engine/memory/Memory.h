#pragma once
// Every heap block of the engine goes through Alloc/Free: allocation never returns failure (it
// stops the program with a memory report), and LiveAllocs counts the live blocks for the leak
// report at exit. The global operator new and delete are these functions too.
#include "base/Types.h"

namespace XN {
template <typename T> class Memp;

// Memory blocks allocated and not freed (atomic, any thread). Constant-initialised, so it counts
// correctly even for allocations made by static initialisers.
inline constinit Int LiveAllocs = 0;

// Allocation. Sizes <= 0 give null and count nothing.
Ptr Alloc(Int size);
Ptr AllocZero(Int size);
Ptr AllocAlign16(Int size);  // free with FreeAlign16
// A counted block for a size that outside data asked for (64-bit, free with Free): null for
// sizes <= 0 and when the heap refuses, never the out-of-memory stop.
Ptr AllocOrNull(Long size);
void Free(Ptr &data);
void FreeAlign16(Ptr &data);
void Realloc(Ptr &data, Int new_size, Int old_size);
void ReallocZero(Ptr &data, Int new_size, Int old_size);

// The out-of-memory stop for a request of size bytes (64-bit, so oversized requests are
// reported as they were asked). Never returns.
[[noreturn]] void OutOfMemory(Long size);

// elms * elm_size in 64 bits; a negative count gives 0, and a product that does not fit an Int
// allocation gives the out-of-memory stop (never a wrapped size).
Long CheckedBytes(Long elms, Long elm_size);

// The count a growing accessor needs to reach index i (not negative): i + 1. An index of
// INT_MAX asks for more elements than a count holds: the out-of-memory stop for their bytes.
Int CountThrough(Int i, Int elm_size);

// Raw memory. Null destinations and sizes <= 0 do nothing.
void Copy(Ptr dest, CPtr src, Int size);  // overlapping ranges are fine; null src zero-fills
void Zero(Ptr data, Int size);
void SetMem(Ptr data, Byte value, Int size);
void Swap(Ptr a, Ptr b, Int size);
Bool EqualMem(CPtr a, CPtr b, Int size);

// Width conversions of integer arrays.
void Copy8To16(Ptr dest, CPtr src, Int count);
void Copy8To32(Ptr dest, CPtr src, Int count);
void Copy16To32(Ptr dest, CPtr src, Int count);
void Copy16To8(Ptr dest, CPtr src, Int count);
void Copy32To8(Ptr dest, CPtr src, Int count);
void Copy32To16(Ptr dest, CPtr src, Int count);
void Copy24To32(Ptr dest, CPtr src, Int count);
void Copy32To24(Ptr dest, CPtr src, Int count);

// In-place reordering of untyped element arrays.
void MoveElm(Ptr data, Int elms, Int elm_size, Int elm, Int new_index);
void ReverseOrder(Ptr data, Int elms, Int elm_size);
void RotateOrder(Ptr data, Int elms, Int elm_size, Int offset);
// RandomizeOrder draws from GlobalRandom (math/RandomOrder.cpp).
void RandomizeOrder(Ptr data, Int elms, Int elm_size);
// Writes to dest, packed and in order, every element i of src whose flag is set (i below the
// flag count); and dest[i] = src[index[i]] for every i below the index count. Null dest or src
// does nothing. The indexes are not range-checked: they must be below src's element count.
void CopySelected(Ptr dest, CPtr src, const Memp<Bool> &is, Int elm_size);
void CopyIndexed(Ptr dest, CPtr src, const Memp<UInt> &index, Int elm_size);

// Size and bit helpers.
Int CeilPow2(UInt x);  // smallest power of two >= x, from 1; every x above 2^30 gives 2^31
Int BitHi(UInt x);
Int BitLo(UInt x);
Int ByteHi(UInt x);
constexpr Int Align2(Int x) { return (x + 1) & ~1; }
constexpr Int Align4(Int x) { return (x + 3) & ~3; }
constexpr Int Align8(Int x) { return (x + 7) & ~7; }
constexpr Int Align16(Int x) { return (x + 15) & ~15; }
constexpr Int Align32(Int x) { return (x + 31) & ~31; }
constexpr Int Align64(Int x) { return (x + 63) & ~63; }
constexpr Int Align128(Int x) { return (x + 127) & ~127; }

// Typed forms. Counts are 64-bit, so a count times the element size is never wrapped: one too
// large for a block is the out-of-memory stop.
template <typename T> T *Alloc(Long elms) { return static_cast<T *>(Alloc(Int(CheckedBytes(elms, sizeof(T))))); }
template <typename T> T *AllocZero(Long elms) { return static_cast<T *>(AllocZero(Int(CheckedBytes(elms, sizeof(T))))); }
template <typename T> void Free(T *&data) { Ptr p = data; Free(p); data = nullptr; }
template <typename T> void Realloc(T *&data, Long new_elms, Long old_elms) {
  Ptr p = data;
  Realloc(p, Int(CheckedBytes(new_elms, sizeof(T))), Int(CheckedBytes(old_elms, sizeof(T))));
  data = static_cast<T *>(p);
}
template <typename T> void ReallocZero(T *&data, Long new_elms, Long old_elms) {
  Ptr p = data;
  ReallocZero(p, Int(CheckedBytes(new_elms, sizeof(T))), Int(CheckedBytes(old_elms, sizeof(T))));
  data = static_cast<T *>(p);
}
template <typename T> void CopyN(T *dest, const T *src, Int elms) { Copy(dest, src, Int(CheckedBytes(elms, sizeof(T)))); }
template <typename T> void ZeroN(T *data, Int elms) { Zero(data, Int(CheckedBytes(elms, sizeof(T)))); }
template <typename T> void Zero(T &obj) { Zero(&obj, Int(sizeof(T))); }
template <typename T> void Swap(T &a, T &b) { Swap(&a, &b, Int(sizeof(T))); }
template <typename T> void ReverseOrder(T *data, Int elms) { ReverseOrder(data, elms, Int(sizeof(T))); }

}  // namespace XN
