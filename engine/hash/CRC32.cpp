#include "hash/CRC32.h"

#include <immintrin.h>

#include <array>
#include <cstring>

#include "hash/Hash.h"

namespace XN {
// Table[0] is the standard byte table; Table[k][b] is the CRC of byte b followed by k zero
// bytes, which lets the loop below fold 8 input bytes per step ("slicing by 8").
using CRC32Tables = std::array<std::array<UInt, 256>, 8>;

static constexpr CRC32Tables MakeCRC32Tables() {
  CRC32Tables t{};
  for (UInt b = 0; b < 256; b++) {
    UInt c = b;
    for (Int bit = 0; bit < 8; bit++) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[0][b] = c;
  }
  for (Int k = 1; k < 8; k++)
    for (Int b = 0; b < 256; b++) t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFF];
  return t;
}
static constexpr CRC32Tables Table = MakeCRC32Tables();
static_assert(Table[0][1] == 0x77073096u && Table[0][255] == 0x2D02EF8Du, "not the standard CRC-32 table");

// The running state over count bytes (not complemented at either end).
static UInt CRC32Bytes(UInt state, const Byte *p, size_t count) {
  for (; count >= 8; p += 8, count -= 8) {
    UInt lo, hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + 4, 4);
    lo ^= state;
    state = Table[7][lo & 0xFF] ^ Table[6][(lo >> 8) & 0xFF] ^ Table[5][(lo >> 16) & 0xFF] ^ Table[4][lo >> 24] ^
            Table[3][hi & 0xFF] ^ Table[2][(hi >> 8) & 0xFF] ^ Table[1][(hi >> 16) & 0xFF] ^ Table[0][hi >> 24];
  }
  for (; count; p++, count--) state = (state >> 8) ^ Table[0][(state ^ *p) & 0xFF];
  return state;
}

// Carry-less multiplication folds the message 64 bytes per step down to one 16-byte block that
// leaves the same remainder modulo the polynomial, and the tables finish that block and the tail.
// In the reflected order a 64-bit half h of a 16-byte block holds the coefficient of x^(63-j) in
// bit j, and the block stands d bits before the end of what follows it. Moving it forward by T
// bits (T = 128 or 512) multiplies it by x^T; modulo the polynomial that is h * (x^(T+63) mod P)
// for the first half and h * (x^(T-1) mod P) for the second, each constant held with the
// coefficient of x^e in bit 63-e, so the products line up with the block T bits later.
static constexpr ULong FoldConstant(Int power) {
  ULong r = 1;  // x^power mod P, the coefficient of x^e in bit e
  for (Int i = 0; i < power; i++) r = (r & 0x80000000u) ? ((r << 1) ^ 0x104C11DB7ull) : r << 1;
  ULong reflected = 0;
  for (Int e = 0; e < 32; e++)
    if (r >> e & 1) reflected |= 1ull << (63 - e);
  return reflected;
}
static constexpr ULong Fold512[2] = {FoldConstant(512 + 63), FoldConstant(512 - 1)};
static constexpr ULong Fold128[2] = {FoldConstant(128 + 63), FoldConstant(128 - 1)};

__attribute__((target("pclmul"))) static __m128i Fold(__m128i block, __m128i constants, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(block, constants, 0x00),
                                     _mm_clmulepi64_si128(block, constants, 0x11)),
                       next);
}

// count >= 64. The state enters as a change of the first four message bytes, and the folded
// block and the tail then run through the tables from a zero state.
__attribute__((target("pclmul"))) static UInt CRC32Folded(UInt state, const Byte *p, size_t count) {
  auto load = [](const Byte *at) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at)); };
  __m128i x0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(Int(state))), x1 = load(p + 16), x2 = load(p + 32),
          x3 = load(p + 48);
  p += 64;
  count -= 64;
  const __m128i k512 = _mm_set_epi64x(Long(Fold512[1]), Long(Fold512[0]));
  for (; count >= 64; p += 64, count -= 64) {
    x0 = Fold(x0, k512, load(p));
    x1 = Fold(x1, k512, load(p + 16));
    x2 = Fold(x2, k512, load(p + 32));
    x3 = Fold(x3, k512, load(p + 48));
  }
  const __m128i k128 = _mm_set_epi64x(Long(Fold128[1]), Long(Fold128[0]));
  __m128i x = Fold(Fold(Fold(x0, k128, x1), k128, x2), k128, x3);
  for (; count >= 16; p += 16, count -= 16) x = Fold(x, k128, load(p));
  Byte block[16];
  _mm_storeu_si128(reinterpret_cast<__m128i *>(block), x);
  return CRC32Bytes(CRC32Bytes(0, block, 16), p, count);
}

static Bool HasCarrylessMultiply() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("pclmul");
}

void CRC32::update(CPtr data, Int size) {
  static const Bool folding = HasCarrylessMultiply();
  FeedHashBytes(data, size, [this](const Byte *p, size_t count) {
    state = (folding && count >= 64) ? CRC32Folded(state, p, count) : CRC32Bytes(state, p, count);
  });
}

UInt CRC32Mem(CPtr data, Int size) {
  CRC32 crc;
  crc.update(data, size);
  return crc.hash();
}
}  // namespace XN
