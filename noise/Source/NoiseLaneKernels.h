// The lane kernels, written once over a vector type. Not a header of its own: each lane
// translation unit defines, inside a namespace of its own within an anonymous one (the units
// may be compiled as one batch), a struct Lanes with
//   N                          lanes per vector;
//   D, I                       a vector of N doubles and one of (at least) N 32-bit integers;
//   set, load, store           broadcast, load and store N doubles;
//   add, sub, mul, abs         per lane, exactly as the scalar operators and fabs;
//   lessEq, greater, less      per-lane comparisons giving masks (false for NaN): all-ones
//                              lanes, or a bool with one lane;
//   select(mask, a, b)         a where the mask is set, else b;
//   mask(m, v)                 v where the mask is set, else 0.0;
//   truncate(d), toDouble(i)   conversions truncating toward zero, as Int(d) and Dbl(i);
//   seti, addi, xori, shri8, low8, mulc(i, c)   32-bit integer arithmetic with wrap-around;
//   gather<STRIDE>(base, i)    base[i * STRIDE] per lane;
//   gradients(i, g)            the components x, y (and z, for three of them) of the gradient
//                              table's rows i per lane;
//   quads(base, i, g)          the four doubles at base + 2 * i per lane, g[j] holding the j-th
//                              (base aligned to 16 bytes);
//   equal, either, any         equality, either mask, whether any lane is set;
//   muli(a, b), andi(i, c), shri13    more 32-bit integer arithmetic;
//   sqrt                       the correctly rounded square root, as std::sqrt;
// and then includes this file within that namespace, so that every function here is compiled
// for that unit's instruction set alone. No fused multiply-add is formed (-ffp-contract=off):
// every lane gives the bits of the scalar code in NoiseLattice.h, NoiseOctaves.cpp,
// NoiseRidgedMulti.cpp and NoiseVoronoi.cpp.
using D = Lanes::D;
using I = Lanes::I;

// lattice::Weight per lane.
template <XN::Int W> inline D LaneWeight(D t) {
  if constexpr (W == 0) {
    return t;
  } else if constexpr (W == 1) {
    return Lanes::mul(Lanes::mul(t, t), Lanes::sub(Lanes::set(3.0), Lanes::mul(Lanes::set(2.0), t)));
  } else {
    D t3 = Lanes::mul(Lanes::mul(t, t), t), t4 = Lanes::mul(t3, t), t5 = Lanes::mul(t4, t);
    return Lanes::add(Lanes::sub(Lanes::mul(Lanes::set(10.0), t3), Lanes::mul(Lanes::set(15.0), t4)),
                      Lanes::mul(Lanes::set(6.0), t5));
  }
}

// lattice::FindAxisNear per lane: c0 = Int(c), less 1 when c <= 0; bits = c0; t = c - c0.
struct LaneAxis {
  D c0;
  I bits;
  D t;
};
inline LaneAxis LaneFindAxis(D c) {
  const D below = Lanes::mask(Lanes::lessEq(c, Lanes::set(0.0)), Lanes::set(1.0));
  const D c0 = Lanes::sub(Lanes::toDouble(Lanes::truncate(c)), below);
  return LaneAxis{c0, Lanes::truncate(c0), Lanes::sub(c, c0)};
}

// An axis of an octave's point per lane: the lattice axis, its weight, and the offset from the
// upper lattice line, c - (c0 + 1), as lattice::Coherent computes them.
struct LaneOctaveAxis {
  LaneAxis lattice;
  D weight, upper;
};
template <XN::Int W> inline LaneOctaveAxis LaneAxisAt(D c) {
  const LaneAxis a = LaneFindAxis(c);
  return LaneOctaveAxis{a, LaneWeight<W>(a.t), Lanes::sub(c, Lanes::add(a.c0, Lanes::set(1.0)))};
}

// The gradient term of corner k of lattice::Coherent, from the corner's gradient g.
template <XN::Int DIM> inline D LaneCornerDot(const LaneOctaveAxis (&axis)[DIM], XN::Int k, const D *g) {
  auto along = [&](XN::Int d) { return (k >> d & 1) ? axis[d].upper : axis[d].lattice.t; };
  D dot = Lanes::mul(g[0], along(0));
  for (XN::Int d = 1; d < DIM; d++) dot = Lanes::add(dot, Lanes::mul(g[d], along(d)));
  return dot;
}

// The corner values n blended as lattice::Blend does; returns the one value left.
template <XN::Int DIM> inline D LaneBlend(D (&n)[1 << DIM], const LaneOctaveAxis (&axis)[DIM]) {
  for (XN::Int a = 0; a < DIM; a++)
    for (XN::Int k = 0; k < (1 << (DIM - 1 - a)); k++)
      n[k] = Lanes::add(n[2 * k], Lanes::mul(Lanes::sub(n[2 * k + 1], n[2 * k]), axis[a].weight));
  return n[0];
}

// lattice::Coherent<DIM, Q, true> per lane, from the point's axes and h0, the hash of the seed
// and the lower lattice corner (wrap-around sums, so their order does not matter).
template <XN::Int DIM, typename Q> inline D LaneCoherent(const LaneOctaveAxis (&axis)[DIM], I h0) {
  using namespace lattice;
  D n[1 << DIM];
  for (Int k = 0; k < (1 << DIM); k++) {
    UInt offset = 0;
    for (Int d = 0; d < DIM; d++)
      if (k >> d & 1) offset += HashAxis[d];
    I h = Lanes::addi(h0, Lanes::seti(offset));
    I index = Lanes::low8(Lanes::xori(h, Lanes::shri8(h)));
    if constexpr (!Q::gradient) {
      n[k] = Lanes::template gather<1>(ValueTable, index);
    } else {
      D g[DIM];
      Lanes::gradients(index, g);
      n[k] = LaneCornerDot<DIM>(axis, k, g);
    }
  }
  return LaneBlend<DIM>(n, axis);
}

// The gradients of one 2-D octave along the lattice columns a chunk's cells span, all on the
// chunk's one pair of y lines: for column first + j, the gradient's x at the lower y line in
// lower[2j] and its y term of the corner's dot product (the gradient's y times the point's
// offset from that line, the very product the dot product forms) in lower[2j + 1]; the same
// for the upper line in upper. A cell's two corners on a y line are then one load of four
// doubles, found without hashing per lane (the hash of a corner is a wrap-around sum, so the
// column's hash is the corner's).
struct LaneColumns {
  static constexpr XN::Int Max = 64;  // columns beyond the last one's right neighbour
  alignas(32) XN::Dbl lower[2 * (Max + 1)], upper[2 * (Max + 1)];
  XN::Int first;

  // The columns of the cells of x times frequency for x from lo to hi (the cell is monotonic in
  // the coordinate, whatever the frequency's sign); false when they are more than Max.
  bool fill(const OctaveEntry &octave, XN::Dbl lo, XN::Dbl hi, XN::Dbl y) {
    using namespace lattice;
    const XN::Int a = Int(FindAxisNear(lo * octave.frequency).bits), b = Int(FindAxisNear(hi * octave.frequency).bits);
    first = a < b ? a : b;
    const XN::Int count = (a < b ? b : a) - first + 1;  // both within 2^29 of 0
    if (count > Max) return false;
    const XN::Dbl c = y * octave.frequency;
    const Axis along = FindAxisNear(c);
    const XN::Dbl above = c - (along.c0 + 1.0);  // as LaneAxisAt finds t and the upper offset
    const UInt shared = UInt(octave.seed) * HashSeed + along.bits * HashAxis[1];
    for (XN::Int j = 0; j <= count; j++) {
      const UInt h = shared + (UInt(first) + UInt(j)) * HashAxis[0];
      const XN::Dbl *g = GradientTable[HashIndex(h)], *u = GradientTable[HashIndex(h + HashAxis[1])];
      lower[2 * j] = g[0];
      lower[2 * j + 1] = g[1] * along.t;
      upper[2 * j] = u[0];
      upper[2 * j + 1] = u[1] * above;
    }
    return true;
  }

  // LaneCoherent<2, Q> of gradient noise at the axes of a point of the chunk.
  D coherent(const LaneOctaveAxis (&axis)[2]) const {
    const I column = Lanes::addi(axis[0].lattice.bits, Lanes::seti(0u - XN::UInt(first)));
    D below[4], above[4], n[4];
    Lanes::quads(lower, column, below);
    Lanes::quads(upper, column, above);
    // LaneCornerDot of corners 0 to 3 with the y terms from the table.
    n[0] = Lanes::add(Lanes::mul(below[0], axis[0].lattice.t), below[1]);
    n[1] = Lanes::add(Lanes::mul(below[2], axis[0].upper), below[3]);
    n[2] = Lanes::add(Lanes::mul(above[0], axis[0].lattice.t), above[1]);
    n[3] = Lanes::add(Lanes::mul(above[2], axis[0].upper), above[3]);
    return LaneBlend<2>(n, axis);
  }
};

// Whether every point of a chunk, times any frequency up to reach, is near (lattice::Near).
template <XN::Int DIM> bool ChunkNear(const XN::Dbl *x, const XN::Dbl *rest, XN::Int n, XN::Dbl reach) {
  bool near = true;
  for (XN::Int i = 0; i < n; i++) {
    const XN::Dbl point[3] = {x[i], rest[0], DIM == 3 ? rest[1] : 0.0};
    near &= lattice::Near<DIM>(point, reach);
  }
  return near;
}

// The octave sums of OctaveSum (Perlin, Billow) and RidgedOctaves::sum per lane, for a chunk of
// points all near (lattice::Near). The octaves run in the outer loop and the chunk's batches in
// the inner one, each sample keeping its own running value in octave order, so that the axes
// the points share (y, and z in 3-D) are found once per octave.
template <XN::Int DIM, typename Q> void LaneOctaves(const OctaveRow &row, const XN::Dbl *x, const XN::Dbl *rest,
                                                    XN::Int n, XN::Dbl *out) {
  constexpr XN::Int MaxBatches = LaneChunk / Lanes::N;
  const XN::Int batches = n / Lanes::N;
  const D scale = Lanes::set(row.scale);
  D value[MaxBatches], weight[MaxBatches];
  for (XN::Int b = 0; b < batches; b++) {
    value[b] = Lanes::set(row.kind == OctaveRow::BILLOW ? 0.5 : 0.0);
    weight[b] = Lanes::set(1.0);
  }
  constexpr bool by_columns = DIM == 2 && Q::gradient;
  XN::Dbl lo = x[0], hi = x[0];
  if constexpr (by_columns)
    for (XN::Int k = 1; k < n; k++) {
      lo = x[k] < lo ? x[k] : lo;
      hi = x[k] > hi ? x[k] : hi;
    }
  LaneColumns columns;
  for (XN::UInt i = 0; i < row.count; i++) {
    const OctaveEntry &octave = row.octaves[i];
    const bool columned = by_columns && columns.fill(octave, lo, hi, rest[0]);
    const D frequency = Lanes::set(octave.frequency), amplitude = Lanes::set(octave.amplitude);
    LaneOctaveAxis axis[DIM];
    I shared = Lanes::seti(XN::UInt(octave.seed) * lattice::HashSeed);
    for (XN::Int d = 1; d < DIM; d++) {
      axis[d] = LaneAxisAt<Q::weight>(Lanes::set(rest[d - 1] * octave.frequency));
      shared = Lanes::addi(shared, Lanes::mulc(axis[d].lattice.bits, lattice::HashAxis[d]));
    }
    for (XN::Int b = 0; b < batches; b++) {
      axis[0] = LaneAxisAt<Q::weight>(Lanes::mul(Lanes::load(x + b * Lanes::N), frequency));
      auto coherent = [&]() {
        if constexpr (by_columns)
          if (columned) return columns.coherent(axis);
        return LaneCoherent<DIM, Q>(axis, Lanes::addi(shared, Lanes::mulc(axis[0].lattice.bits, lattice::HashAxis[0])));
      };
      const D scaled = Lanes::mul(coherent(), scale);
      switch (row.kind) {
        case OctaveRow::PERLIN: value[b] = Lanes::add(Lanes::mul(amplitude, scaled), value[b]); break;
        case OctaveRow::BILLOW:
          value[b] = Lanes::add(
              Lanes::mul(Lanes::sub(Lanes::mul(Lanes::set(2.0), Lanes::abs(scaled)), Lanes::set(1.0)), amplitude),
              value[b]);
          break;
        case OctaveRow::RIDGED: {
          D signal = Lanes::sub(Lanes::set(row.offset), Lanes::abs(scaled));
          signal = Lanes::mul(Lanes::mul(signal, signal), weight[b]);
          value[b] = Lanes::add(value[b], Lanes::mul(amplitude, signal));
          D w = Lanes::mul(Lanes::set(row.gain), signal);
          w = Lanes::select(Lanes::greater(w, Lanes::set(1.0)), Lanes::set(1.0), w);
          weight[b] = Lanes::select(Lanes::less(w, Lanes::set(-1.0)), Lanes::set(-1.0), w);
          break;
        }
      }
    }
  }
  for (XN::Int b = 0; b < batches; b++) {
    if (row.kind == OctaveRow::RIDGED) value[b] = Lanes::sub(Lanes::mul(value[b], Lanes::set(1.25)), Lanes::set(1.0));
    Lanes::store(out + b * Lanes::N, value[b]);
  }
}

template <XN::Int DIM>
bool OctaveChunk(const OctaveRow &row, const XN::Dbl *x, const XN::Dbl *rest, XN::Int n, XN::Dbl *out) {
  if (!ChunkNear<DIM>(x, rest, n, row.reach)) return false;
  lattice::WithQuality(row.quality, [&](auto q) {
    LaneOctaves<DIM, decltype(q)>(row, x, rest, n, out);
    return 0.0;
  });
  return true;
}

// Cell noise (VoronoiValue with the pruned search of CellSearch::nearest) per lane, at points
// whose coordinates times the frequency are all near. The lanes search the same cells centre
// first; a cell is skipped when no lane could find a nearer seed point in it, and a lane that
// could not takes it without effect (its distance exceeds the best, so nothing changes). The
// last step, the value of the winner, is CellValue's in lanes.
inline D LaneHashValue(I n) {
  n = Lanes::andi(n, 0x7FFFFFFF);
  n = Lanes::xori(n, Lanes::shri13(n));
  const I m = Lanes::andi(
      Lanes::addi(Lanes::muli(n, Lanes::addi(Lanes::mulc(Lanes::muli(n, n), 60493u), Lanes::seti(19990303u))),
                  Lanes::seti(XN::UInt(0) - 771171059u)),
      0x7FFFFFFF);
  // m / 2^30 as m x 2^-30: a power of two's reciprocal is exact, so the product is the quotient.
  return Lanes::sub(Lanes::set(1.0), Lanes::mul(Lanes::toDouble(m), Lanes::set(1.0 / 1073741824.0)));
}

constexpr XN::Int LaneCentreFirst[5] = {2, 1, 3, 0, 4};  // as CellSearch::nearest takes the cells

template <XN::Int DIM> struct LaneCells {
  D f[DIM], corner[DIM][5], gap_squared[DIM][5];
  I hash[DIM][5], seed_hash[DIM];
  D min_dist, found, candidate[DIM];  // set by CellBatch

  template <XN::Int A> void search(I h, D below, XN::Int number, const XN::Int *at_before) {
    XN::Int at[DIM];
    for (XN::Int d = 0; d < A; d++) at[d] = at_before[d];
    for (XN::Int k : LaneCentreFirst) {
      const D bound = A == 0 ? gap_squared[0][k] : Lanes::add(below, gap_squared[A][k]);
      if (!Lanes::any(Lanes::lessEq(bound, min_dist))) continue;
      at[A] = k;
      const I ha = Lanes::addi(h, hash[A][k]);
      const XN::Int na = number * 5 + k;
      if constexpr (A + 1 < DIM) {
        search<A + 1>(ha, bound, na, at);
      } else {
        D point[DIM];
        for (XN::Int d = 0; d < DIM; d++)
          point[d] = Lanes::add(corner[d][at[d]], LaneHashValue(Lanes::addi(ha, seed_hash[d])));
        D dist = Lanes::mul(Lanes::sub(point[0], f[0]), Lanes::sub(point[0], f[0]));
        for (XN::Int d = 1; d < DIM; d++)
          dist = Lanes::add(dist, Lanes::mul(Lanes::sub(point[d], f[d]), Lanes::sub(point[d], f[d])));
        const D number_now = Lanes::set(XN::Dbl(na));
        const D take = Lanes::either(Lanes::less(dist, min_dist),
                                     Lanes::mask(Lanes::equal(dist, min_dist), Lanes::less(number_now, found)));
        min_dist = Lanes::select(take, dist, min_dist);
        found = Lanes::select(take, number_now, found);
        for (XN::Int d = 0; d < DIM; d++) candidate[d] = Lanes::select(take, point[d], candidate[d]);
      }
    }
  }
};

template <XN::Int DIM> void CellBatch(const CellRow &row, const XN::Dbl *x, const XN::Dbl *rest, XN::Dbl *out) {
  LaneCells<DIM> s;
  s.min_dist = Lanes::set(2147483647.0);
  s.found = Lanes::set(-1.0);
  s.f[0] = Lanes::mul(Lanes::load(x), Lanes::set(row.frequency));
  for (XN::Int d = 1; d < DIM; d++) s.f[d] = Lanes::set(rest[d - 1] * row.frequency);
  for (XN::Int d = 0; d < DIM; d++) {
    const LaneAxis base = LaneFindAxis(s.f[d]);
    for (XN::Int k = 0; k < 5; k++) {
      s.corner[d][k] = Lanes::add(base.c0, Lanes::set(XN::Dbl(k - 2)));
      s.hash[d][k] = Lanes::mulc(Lanes::addi(base.bits, Lanes::seti(XN::UInt(k - 2))), lattice::HashAxis[d]);
      const D lo = Lanes::sub(s.corner[d][k], Lanes::set(1.0)), hi = Lanes::add(s.corner[d][k], Lanes::set(1.0));
      const D gap = Lanes::select(Lanes::less(s.f[d], lo), Lanes::sub(lo, s.f[d]),
                                  Lanes::mask(Lanes::greater(s.f[d], hi), Lanes::sub(s.f[d], hi)));
      s.gap_squared[d][k] = Lanes::mul(gap, gap);
    }
    s.seed_hash[d] = Lanes::seti(1013u * (XN::UInt(row.seed) + XN::UInt(d)));
    s.candidate[d] = Lanes::set(0.0);
  }
  s.template search<0>(Lanes::seti(0), Lanes::set(0.0), 0, nullptr);
  // CellValue per lane. The seed points lie within 2^31 of the origin, so floor is the
  // truncation less 1 where that is above the value, and the integer conversion is exact.
  D t = Lanes::set(0.0);
  if (row.distance) {
    D dist = Lanes::mul(Lanes::sub(s.f[0], s.candidate[0]), Lanes::sub(s.f[0], s.candidate[0]));
    for (XN::Int d = 1; d < DIM; d++)
      dist = Lanes::add(dist, Lanes::mul(Lanes::sub(s.f[d], s.candidate[d]), Lanes::sub(s.f[d], s.candidate[d])));
    const D root = Lanes::select(Lanes::lessEq(dist, Lanes::set(0.0)), Lanes::set(0.0), Lanes::sqrt(dist));
    t = Lanes::sub(Lanes::mul(root, Lanes::set(DistanceFactor<DIM>)), Lanes::set(1.0));
  }
  I h = Lanes::seti(0);
  for (XN::Int d = 0; d < DIM; d++) {
    const D whole = Lanes::toDouble(Lanes::truncate(s.candidate[d]));
    const D below = Lanes::sub(whole, Lanes::mask(Lanes::greater(whole, s.candidate[d]), Lanes::set(1.0)));
    h = Lanes::addi(h, Lanes::mulc(Lanes::truncate(below), lattice::HashAxis[d]));
  }
  Lanes::store(out, Lanes::add(t, Lanes::mul(Lanes::set(row.displacement), LaneHashValue(h))));
}

template <XN::Int DIM>
bool CellChunk(const CellRow &row, const XN::Dbl *x, const XN::Dbl *rest, XN::Int n, XN::Dbl *out) {
  if (!ChunkNear<DIM>(x, rest, n, std::fabs(row.frequency))) return false;
  for (XN::Int i = 0; i < n; i += Lanes::N) CellBatch<DIM>(row, x + i, rest, out + i);
  return true;
}
