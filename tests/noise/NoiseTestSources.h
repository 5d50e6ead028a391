#pragma once
// What the tests of the source-taking modules share: a source whose value is a linear function
// of the point and that remembers where it was last evaluated and how often, grid checksums
// that freeze a module's values in 1, 2 and 3 dimensions, and a write/read round trip of a
// module's record through a memory file.
#include <gtest/gtest.h>

#include <cstdint>

#include "NoiseModule.h"
#include "file/File.h"
#include "support/BitChecksum.h"

namespace XNTest {
struct LinearParams : noise::SlotModule<0> {
  XN::Dbl base = 0, weight[3] = {0, 0, 0};
  mutable XN::Int evaluations = 0;
  mutable XN::Dbl last[3] = {0, 0, 0};  // the last point evaluated (unused axes stay)
};

template <typename BASE> struct LinearElement : BASE {
  const LinearParams &m;
  LinearElement(const noise::Pipeline<BASE> &, const XN::ULong *, const LinearParams &module) : m(module) {}
  XN::Dbl getValue(typename BASE::Point p, noise::CacheEntry *) const override {
    const XN::Dbl *c = noise::Coordinates(p);
    m.evaluations++;
    XN::Dbl v = m.base;
    for (XN::Int d = 0; d < BASE::Dimensions; d++) {
      m.last[d] = c[d];
      v += m.weight[d] * c[d];
    }
    return v;
  }
};

// value = base + wx x + wy y + wz z. Its elements read the module, which must outlive them.
struct LinearSource : noise::ModuleElements<LinearParams, LinearElement> {
  explicit LinearSource(XN::Dbl b = 0, XN::Dbl wx = 0, XN::Dbl wy = 0, XN::Dbl wz = 0) {
    base = b;
    weight[0] = wx;
    weight[1] = wy;
    weight[2] = wz;
  }
};

// Checksums of the module's values over fixed grids: 17 points in 1-D, 9 x 9 in 2-D, 5 x 5 x 5
// in 3-D, spread over about [-3, 3] with fractions on every axis. Dimensions left out by
// dims (a bit per dimension, 1 for 1-D) are not built.
struct GridSums {
  std::uint64_t d1 = 0, d2 = 0, d3 = 0;
  bool operator==(const GridSums &) const = default;
};
inline void PrintTo(const GridSums &s, std::ostream *os) {
  *os << std::hex << "{0x" << s.d1 << "ull, 0x" << s.d2 << "ull, 0x" << s.d3 << "ull}";
}

// The checksum over a grid of n points per axis, point i of axis a at -3.1 + i * step + 0.07 a
// with step 6 / (n - 1) + 0.013 a: x fastest.
template <typename ELEMENT>
std::uint64_t GridChecksum(noise::Pipeline<ELEMENT> &pipe, XN::ULong id, XN::Int n) {
  constexpr XN::Int D = ELEMENT::Dimensions;
  noise::CacheHolder cache(pipe.createCache());
  BitChecksum sum;
  XN::Int total = 1;
  for (XN::Int d = 0; d < D; d++) total *= n;
  for (XN::Int k = 0; k < total; k++) {
    XN::Dbl p[3];
    for (XN::Int a = 0, rest = k; a < D; a++, rest /= n) p[a] = -3.1 + (rest % n) * (6.0 / (n - 1) + 0.013 * a) + 0.07 * a;
    if constexpr (D == 1) {
      sum.add(noise::getElementValue1D(pipe.getElement(id), id, p[0], cache.get()));
    } else {
      sum.add(noise::ElementValue(pipe.getElement(id), id, p, cache.get()));
    }
  }
  return sum.h;
}

inline GridSums GridChecksums(noise::Module &m, XN::Int dims = 7) {
  GridSums sums;
  if (dims & 1) {
    noise::Pipeline1D pipe;
    sums.d1 = GridChecksum(pipe, m.createElement1D(pipe), 17);
  }
  if (dims & 2) {
    noise::Pipeline2D pipe;
    sums.d2 = GridChecksum(pipe, m.createElement2D(pipe), 9);
  }
  if (dims & 4) {
    noise::Pipeline3D pipe;
    sums.d3 = GridChecksum(pipe, m.createElement3D(pipe), 5);
  }
  return sums;
}

// Writes from's record into a memory file and reads it into to; the reading must take exactly
// the bytes written.
inline void RoundTrip(const noise::Module &from, noise::Module &to) {
  XN::File f;
  ASSERT_TRUE(f.writeMem());
  from.write(f);
  XN::Long size = f.pos();
  ASSERT_TRUE(f.pos(0));
  to.read(f);
  EXPECT_TRUE(f.ok());
  EXPECT_EQ(f.pos(), size);
}

// A value as the graph file keeps it: rounded to single precision.
inline XN::Dbl F32(XN::Dbl v) { return XN::Flt(v); }
}  // namespace XNTest
