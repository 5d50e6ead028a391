#include "image/BC7Encoder.h"

#include <cmath>
#include <cstring>

#include "image/BC7Format.h"

namespace XN {
namespace {
// The fitted end points and indices of one subset (or of the separate alpha) over channels
// first .. first + channels - 1.
struct SubsetFit {
  Int stored[2][4];  // end points as stored, without the p-bit
  Int pbit[2];       // -1 without p-bits
  Byte index[16];    // per texel of the block (only the subset's members are set)
  Long error = -1;
};

// What one fit works with.
struct FitTask {
  const Int (*px)[4];
  const Byte *members;
  Int count;
  Int first, channels;
  Int bits;        // per channel, before the p-bit
  Int pbit_kind;   // 0 none, 1 one per end point, 2 shared
  Int index_bits;
  Int rounds;
};

Int Clamp(Int v, Int lo, Int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The stored value nearest v (0..255) that widens from bits (plus the p-bit p when p >= 0).
Int Quantize(Flt v, Int bits, Int p, Int &widened) {
  Int top = (1 << bits) - 1, total = bits + (p >= 0);
  Flt scaled = v * Flt((1 << total) - 1) / 255;
  Flt position = p >= 0 ? (scaled - Flt(p)) * 0.5f : scaled;
  Int q = Clamp(Int(position + 0.5f), 0, top), best = q;  // position >= -0.5
  Int best_diff = 1 << 20;
  for (Int c = Clamp(q - 1, 0, top); c <= Clamp(q + 1, 0, top); c++) {
    Int w = BC7Widen(p >= 0 ? c << 1 | p : c, total), diff = Int(std::fabs(Flt(w) - v) * 16);
    if (diff < best_diff) best_diff = diff, best = c, widened = w;
  }
  return best;
}

// Quantises the float end points with the p-bits p0, p1 and assigns each member its nearest
// palette entry; the result's error is the summed squared error over the fit's channels.
void Evaluate(const FitTask &task, const Flt ends[2][4], Int p0, Int p1, SubsetFit &out) {
  Int wide[2][4] = {};
  out.pbit[0] = p0;
  out.pbit[1] = p1;
  for (Int e = 0; e < 2; e++)
    for (Int c = 0; c < task.channels; c++) out.stored[e][c] = Quantize(ends[e][c], task.bits, e ? p1 : p0, wide[e][c]);
  const Byte *weights = BC7Weights(task.index_bits);
  Int levels = 1 << task.index_bits, palette[16][4];
  for (Int k = 0; k < levels; k++)
    for (Int c = 0; c < task.channels; c++) palette[k][c] = BC7Interpolate(wide[0][c], wide[1][c], weights[k]);
  // The nearest entry lies next to the texel's position along the palette line: only the
  // entries around the rounded position are compared.
  Int axis[4] = {}, axis2 = 0;
  for (Int c = 0; c < task.channels; c++) {
    axis[c] = wide[1][c] - wide[0][c];
    axis2 += axis[c] * axis[c];
  }
  Long total = 0;
  for (Int m = 0; m < task.count; m++) {
    const Int *p = task.px[task.members[m]] + task.first;
    Int along = 0;
    for (Int c = 0; c < task.channels; c++) along += (p[c] - wide[0][c]) * axis[c];
    Int guess = axis2 ? Clamp(Int((Long(along) * 64 + axis2 / 2) / axis2), 0, 64) : 0, k0 = 0;
    while (k0 < levels - 1 && weights[k0 + 1] <= guess) k0++;
    Int best = 0, best_error = 0x7FFFFFFF;
    for (Int k = Clamp(k0 - 1, 0, levels - 1); k <= Clamp(k0 + 2, 0, levels - 1); k++) {
      Int error = 0;
      for (Int c = 0; c < task.channels; c++) error += (palette[k][c] - p[c]) * (palette[k][c] - p[c]);
      if (error < best_error) best_error = error, best = k;
    }
    out.index[task.members[m]] = Byte(best);
    total += best_error;
  }
  out.error = total;
}

// The float end points quantised with the best p-bits: a shared p-bit is tried both ways; a p-bit
// per end point is chosen by that end point's own rounding error.
void EvaluateEnds(const FitTask &task, const Flt ends[2][4], SubsetFit &best) {
  if (task.pbit_kind == 1) {
    Int pbits[2];
    for (Int e = 0; e < 2; e++) {
      Flt errors[2] = {};
      for (Int p = 0; p < 2; p++)
        for (Int c = 0; c < task.channels; c++) {
          Int wide;
          Quantize(ends[e][c], task.bits, p, wide);
          errors[p] += (Flt(wide) - ends[e][c]) * (Flt(wide) - ends[e][c]);
        }
      pbits[e] = errors[1] < errors[0];
    }
    Evaluate(task, ends, pbits[0], pbits[1], best);
    return;
  }
  for (Int k = 0; k < (task.pbit_kind == 2 ? 2 : 1); k++) {
    SubsetFit fit;
    Int p = task.pbit_kind == 2 ? k : -1;
    Evaluate(task, ends, p, p, fit);
    if (best.error < 0 || fit.error < best.error) best = fit;
  }
}

// The principal axis of the members' colours, from the covariance by power iteration.
void PrincipalAxis(const FitTask &task, Flt mean[4], Flt axis[4]) {
  Int n = task.channels;
  for (Int c = 0; c < n; c++) {
    mean[c] = 0;
    for (Int m = 0; m < task.count; m++) mean[c] += Flt(task.px[task.members[m]][task.first + c]);
    mean[c] /= Flt(task.count);
  }
  Flt cov[4][4] = {};
  for (Int m = 0; m < task.count; m++) {
    const Int *p = task.px[task.members[m]] + task.first;
    for (Int a = 0; a < n; a++)
      for (Int b = 0; b < n; b++) cov[a][b] += (Flt(p[a]) - mean[a]) * (Flt(p[b]) - mean[b]);
  }
  // Start from the covariance row of the widest channel, which never stands at right angles
  // to the principal axis.
  Int widest = 0;
  for (Int c = 1; c < n; c++)
    if (cov[c][c] > cov[widest][widest]) widest = c;
  for (Int c = 0; c < n; c++) axis[c] = cov[widest][c];
  for (Int round = 0; round < 6; round++) {
    Flt next[4] = {}, length = 0;
    for (Int a = 0; a < n; a++) {
      for (Int b = 0; b < n; b++) next[a] += cov[a][b] * axis[b];
      length += next[a] * next[a];
    }
    if (length <= 0) break;
    length = 1 / std::sqrt(length);
    for (Int a = 0; a < n; a++) axis[a] = next[a] * length;
  }
}

void FitSubset(const FitTask &task, SubsetFit &best) {
  if (!task.count) {
    best = SubsetFit{};
    best.pbit[0] = best.pbit[1] = 0;
    best.error = 0;
    return;
  }
  best.error = -1;
  Flt mean[4] = {}, axis[4] = {}, ends[2][4] = {};
  PrincipalAxis(task, mean, axis);
  Flt low = 0, high = 0;
  for (Int m = 0; m < task.count; m++) {
    Flt t = 0;
    for (Int c = 0; c < task.channels; c++) t += (Flt(task.px[task.members[m]][task.first + c]) - mean[c]) * axis[c];
    low = t < low ? t : low;
    high = t > high ? t : high;
  }
  for (Int c = 0; c < task.channels; c++) {
    ends[0][c] = std::fmin(255.0f, std::fmax(0.0f, mean[c] + low * axis[c]));
    ends[1][c] = std::fmin(255.0f, std::fmax(0.0f, mean[c] + high * axis[c]));
  }
  EvaluateEnds(task, ends, best);

  // Least squares on the chosen weights: the end points that fit the indices best.
  const Byte *weights = BC7Weights(task.index_bits);
  for (Int round = 0; round < task.rounds && best.error > 0; round++) {
    Flt aa = 0, ab = 0, bb = 0, ax[4] = {}, bx[4] = {};
    for (Int m = 0; m < task.count; m++) {
      Int i = task.members[m];
      Flt w = weights[best.index[i]] / 64.0f, v = 1 - w;
      aa += v * v;
      ab += v * w;
      bb += w * w;
      for (Int c = 0; c < task.channels; c++) {
        ax[c] += v * Flt(task.px[i][task.first + c]);
        bx[c] += w * Flt(task.px[i][task.first + c]);
      }
    }
    Flt det = aa * bb - ab * ab;
    if (std::fabs(det) < 1e-6f) break;
    for (Int c = 0; c < task.channels; c++) {
      ends[0][c] = std::fmin(255.0f, std::fmax(0.0f, (ax[c] * bb - bx[c] * ab) / det));
      ends[1][c] = std::fmin(255.0f, std::fmax(0.0f, (bx[c] * aa - ax[c] * ab) / det));
    }
    SubsetFit refined;
    EvaluateEnds(task, ends, refined);
    if (refined.error >= best.error) break;
    best = refined;
  }
}

// A whole block in one mode, partition, rotation and index selection.
struct Candidate {
  Int mode = -1, partition = 0, rotation = 0, selection = 0;
  SubsetFit subsets[3], alpha;
  Long error = -1;
};

void EncodeMode(const Int px[16][4], Int mode, Int partition, Int rotation, Int selection, const BC7Settings &settings, Candidate &out) {
  const BC7Mode &m = BC7Modes[mode];
  Int rotated[16][4];
  std::memcpy(rotated, px, sizeof(rotated));
  if (rotation)
    for (Int i = 0; i < 16; i++) std::swap(rotated[i][3], rotated[i][rotation - 1]);
  out.mode = mode;
  out.partition = partition;
  out.rotation = rotation;
  out.selection = selection;
  out.error = 0;
  Int color_index = selection ? m.index2_bits : m.index_bits, alpha_index = selection ? m.index_bits : m.index2_bits;
  Int vector_channels = m.alpha_bits && !m.index2_bits ? 4 : 3;
  for (Int s = 0; s < m.subsets; s++) {
    Byte members[16];
    Int count = 0;
    for (Int i = 0; i < 16; i++)
      if (BC7Subset(m.subsets, partition, i) == s) members[count++] = Byte(i);
    FitTask task{rotated, members, count, 0, vector_channels, m.color_bits, m.endpoint_pbits ? 1 : m.shared_pbits ? 2 : 0, color_index,
                 settings.refine_iterations[mode]};
    FitSubset(task, out.subsets[s]);
    out.error += out.subsets[s].error;
  }
  if (m.index2_bits) {
    static constexpr Byte All[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    FitTask task{rotated, All, 16, 3, 1, m.alpha_bits, 0, alpha_index, settings.refine_iterations_channel};
    FitSubset(task, out.alpha);
    out.error += out.alpha.error;
  } else if (!m.alpha_bits) {
    for (Int i = 0; i < 16; i++) out.error += (255 - px[i][3]) * (255 - px[i][3]);
  }
}

// Writes bits LSB first.
class BitWriter {
 public:
  explicit BitWriter(Byte *block) : block_(block) { std::memset(block, 0, 16); }
  void put(Int value, Int count) {
    for (Int i = 0; i < count; i++, pos_++) block_[pos_ >> 3] |= Byte(((value >> i) & 1) << (pos_ & 7));
  }

 private:
  Byte *block_;
  Int pos_ = 0;
};

// Swaps the end points of a fit whose anchor index has its top bit set, so it can be stored one
// bit short; the palette is symmetric, so the decoded texels stay the same.
void FixAnchor(SubsetFit &fit, Int anchor, Int index_bits, Int subsets, Int partition, Int subset) {
  Int top = (1 << index_bits) - 1;
  if (!(fit.index[anchor] >> (index_bits - 1))) return;
  for (Int c = 0; c < 4; c++) std::swap(fit.stored[0][c], fit.stored[1][c]);
  std::swap(fit.pbit[0], fit.pbit[1]);
  for (Int i = 0; i < 16; i++)
    if (BC7Subset(subsets, partition, i) == subset) fit.index[i] = Byte(top - fit.index[i]);
}

void Pack(Candidate &cand, Byte block[16]) {
  const BC7Mode &m = BC7Modes[cand.mode];
  Int color_index = cand.selection ? m.index2_bits : m.index_bits, alpha_index = cand.selection ? m.index_bits : m.index2_bits;
  for (Int s = 0; s < m.subsets; s++) FixAnchor(cand.subsets[s], BC7Anchor(m.subsets, cand.partition, s), color_index, m.subsets, cand.partition, s);
  if (m.index2_bits) FixAnchor(cand.alpha, 0, alpha_index, 1, 0, 0);

  BitWriter bits(block);
  bits.put(1 << cand.mode, cand.mode + 1);
  bits.put(cand.partition, m.partition_bits);
  bits.put(cand.rotation, m.rotation_bits);
  bits.put(cand.selection, m.selection_bits);
  for (Int c = 0; c < 3; c++)
    for (Int s = 0; s < m.subsets; s++)
      for (Int e = 0; e < 2; e++) bits.put(cand.subsets[s].stored[e][c], m.color_bits);
  if (m.alpha_bits)
    for (Int s = 0; s < m.subsets; s++)
      for (Int e = 0; e < 2; e++) bits.put(m.index2_bits ? cand.alpha.stored[e][0] : cand.subsets[s].stored[e][3], m.alpha_bits);
  if (m.endpoint_pbits)
    for (Int s = 0; s < m.subsets; s++)
      for (Int e = 0; e < 2; e++) bits.put(cand.subsets[s].pbit[e], 1);
  if (m.shared_pbits)
    for (Int s = 0; s < m.subsets; s++) bits.put(cand.subsets[s].pbit[0], 1);
  // The first index set is colour's, unless mode 4's selection gives it to alpha.
  const SubsetFit *alpha = m.index2_bits ? &cand.alpha : nullptr;
  for (Int i = 0; i < 16; i++) {
    Int s = BC7Subset(m.subsets, cand.partition, i);
    Int value = cand.selection ? alpha->index[i] : cand.subsets[s].index[i];
    bits.put(value, m.index_bits - (i == BC7Anchor(m.subsets, cand.partition, s)));
  }
  if (alpha)
    for (Int i = 0; i < 16; i++) bits.put(cand.selection ? cand.subsets[0].index[i] : alpha->index[i], m.index2_bits - (i == 0));
}

// The line-fit residual of a partition: per subset the spread that its principal axis leaves.
Flt PartitionEstimate(const Int px[16][4], Int subsets, Int partition, Int channels) {
  Flt total = 0;
  for (Int s = 0; s < subsets; s++) {
    Byte members[16];
    Int count = 0;
    for (Int i = 0; i < 16; i++)
      if (BC7Subset(subsets, partition, i) == s) members[count++] = Byte(i);
    FitTask task{px, members, count, 0, channels, 8, 0, 2, 0};
    Flt mean[4], axis[4];
    PrincipalAxis(task, mean, axis);
    Flt length = 0;
    for (Int c = 0; c < channels; c++) length += axis[c] * axis[c];
    for (Int m = 0; m < count; m++) {
      Flt d[4], t = 0, d2 = 0;
      for (Int c = 0; c < channels; c++) {
        d[c] = Flt(px[members[m]][c]) - mean[c];
        t += d[c] * axis[c];
        d2 += d[c] * d[c];
      }
      total += d2 - (length > 0 ? t * t / length : 0);
    }
  }
  return total;
}

// The partitions of subsets subsets ranked by estimate, best first: ranked[0 .. count - 1].
struct PartitionRanking {
  Int ranked[64];
  Int count = 0;  // 0 until ranked
};

void RankPartitions(const Int px[16][4], Int subsets, Int channels, Int partitions, PartitionRanking &out) {
  Flt scores[64];
  for (Int p = 0; p < partitions; p++) {
    Flt score = PartitionEstimate(px, subsets, p, channels);
    Int at = p;
    while (at > 0 && scores[at - 1] > score) {
      scores[at] = scores[at - 1];
      out.ranked[at] = out.ranked[at - 1];
      at--;
    }
    scores[at] = score;
    out.ranked[at] = p;
  }
  out.count = partitions;
}

void Consider(Candidate &best, const Candidate &cand) {
  if (best.error < 0 || cand.error < best.error) best = cand;
}
}  // namespace

// The summed squared error below which a block skips the partitioned modes: an average of
// one level in each channel of each texel.
constexpr Long GoodEnough = 64;

void BC7EncodeBlock(const Byte pixels[64], Byte block[16], const BC7Settings &settings) {
  Int px[16][4];
  Bool opaque = true;
  for (Int i = 0; i < 16; i++) {
    for (Int c = 0; c < 4; c++) px[i][c] = pixels[4 * i + c];
    if (settings.channels < 4) px[i][3] = 255;
    opaque &= px[i][3] == 255;
  }
  Candidate best, cand;
  if (settings.mode_selection[0]) {
    EncodeMode(px, 6, 0, 0, 0, settings, cand);
    Consider(best, cand);
  }
  if (settings.mode_selection[1] && !opaque)
    for (Int rotation = Clamp(settings.mode45_channel0, 0, 3); rotation < 4 && best.error > GoodEnough; rotation++) {
      EncodeMode(px, 5, 0, rotation, 0, settings, cand);
      Consider(best, cand);
      for (Int selection = 0; selection < 2; selection++) {
        EncodeMode(px, 4, 0, rotation, selection, settings, cand);
        Consider(best, cand);
      }
    }
  struct Partitioned {
    Int mode, group, keep;
  };
  const Partitioned partitioned[5] = {{1, 2, settings.fast_skip_threshold_mode1}, {3, 2, settings.fast_skip_threshold_mode3},
                                      {0, 2, settings.fast_skip_threshold_mode3}, {2, 2, settings.skip_mode2 ? 0 : settings.fast_skip_threshold_mode3},
                                      {7, 3, settings.fast_skip_threshold_mode7}};
  // Rankings by subset count; mode 0 has only the first 16 partitions of three subsets.
  PartitionRanking two, three, three16;
  for (const Partitioned &p : partitioned) {
    // The opaque modes cost their whole alpha error on blocks with alpha, mode 7 loses to
    // mode 3 on opaque ones. A block the single-subset modes hold within about one level per
    // channel is left as it is.
    if (best.error <= GoodEnough || !settings.mode_selection[p.group] || p.keep <= 0 || (p.mode == 7) == opaque) continue;
    const BC7Mode &m = BC7Modes[p.mode];
    PartitionRanking &ranking = m.subsets == 2 ? two : m.partition_bits == 4 ? three16 : three;
    if (!ranking.count) RankPartitions(px, m.subsets, opaque ? 3 : 4, 1 << m.partition_bits, ranking);
    for (Int k = 0; k < p.keep && k < ranking.count; k++) {
      EncodeMode(px, p.mode, ranking.ranked[k], 0, 0, settings, cand);
      Consider(best, cand);
    }
  }
  if (best.mode < 0) EncodeMode(px, 6, 0, 0, 0, settings, best);  // no group selected
  Pack(best, block);
}

void BC7CompressBlocks(const BC7Surface &surface, Byte *dest, const BC7Settings &settings) {
  for (Int by = 0; by < surface.height / 4; by++)
    for (Int bx = 0; bx < surface.width / 4; bx++, dest += 16) {
      Byte pixels[64];
      for (Int y = 0; y < 4; y++) std::memcpy(pixels + 16 * y, surface.ptr + Long(4 * by + y) * surface.stride + Long(16) * bx, 16);
      BC7EncodeBlock(pixels, dest, settings);
    }
}
}  // namespace XN
