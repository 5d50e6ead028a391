/*
 * Encodes 4x4 colour blocks by trial and error. PackETC1Block sends a one-colour block to the
 * table lookup in SolidSearch; otherwise it splits the block by flip and mode, runs a
 * SubblockOptimizer on each half and has WriteBlock pack the two winning halves. In differential
 * mode the first half's base limits the second's, so the halves must be solved in that order. The
 * lookup tables are shared by all calls and filled once, before the first read.
 */
#include <algorithm>
#include <mutex>

#include "image/ETC1Encoder.h"
#include "image/ETCFormat.h"

namespace XN {
namespace {
// Both lists ascend, which scan relies on to stop early. The far list leaves out -1..1, so a far
// scan repeats no grid position of the near one.
constexpr Int ETC1ScanNear[] = {-1, 0, 1}, ETC1ScanFar[] = {-3, -2, 2, 3};
constexpr Flt ETC1Inv255 = 0.0039215689f;  // the Flt nearest 1/255

Int ETC1Limit(Int mode) { return mode ? 31 : 15; }
// Repeats the top bits to fill 8 bits, so the largest base reaches full scale: 31 gives 248 | 7 =
// 255 and 15 gives 15 x 17 = 255.
Int ETC1Expand(Int mode, Int base) { return mode ? (base << 3) | (base >> 2) : base * 17; }
Int ETC1Clamp(Int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
Int ETC1Decoded(Int mode, Int table, Int selector, Int base) { return ETC1Clamp(ETC1Expand(mode, base) + ETC1Modifiers[table][selector]); }
// The second base of a differential block is stored as a 3-bit two's complement difference, hence
// the lopsided range.
Bool ETC1InWindow(Int d) { return d >= -4 && d <= 3; }

// A configuration that decodes to an exact value in one channel.
struct SolidConfig {
  Byte mode, table, selector, base;
};
// solid lists, for each 8-bit value, configurations that decode to exactly that value. The inverse
// tables answer the opposite question: for a mode, table, selector and wanted value, the nearest
// base and how far off it lands.
struct ETC1Tables {
  SolidConfig solid[256][64];
  Int solid_count[256];
  Byte inverse_base[2][8][4][256], inverse_dist[2][8][4][256];
};
ETC1Tables TablesData;
std::once_flag TablesOnce;

void BuildETC1Tables() {
  ETC1Tables &t = TablesData;
  for (Int v = 0; v < 256; v++) t.solid_count[v] = 0;
  auto add = [&](Int v, Int mode, Int table, Int selector, Int base) {
    t.solid[v][t.solid_count[v]++] = {Byte(mode), Byte(table), Byte(selector), Byte(base)};
  };
  for (Int mode = 0; mode < 2; mode++)
    for (Int table = 0; table < 8; table++) {
      // Clamping lets many bases reach 0 or 255, so these two values get a few chosen entries and
      // the general loop below skips them. Base 0 with either negative modifier always clamps to
      // 0.
      add(0, mode, table, 0, 0);
      add(0, mode, table, 1, 0);
      Int reach[2];
      for (Int s = 2; s < 4; s++) {
        // The limit itself expands to 255 and so always qualifies. In mode 0, table 0, selector 3
        // adds 8: base 14 gives 238 + 8 = 246, so 15 stays.
        reach[s - 2] = ETC1Limit(mode);
        for (Int base = 0; base <= ETC1Limit(mode); base++)
          if (ETC1Decoded(mode, table, s, base) == 255) {
            reach[s - 2] = base;
            break;
          }
      }
      // Lists the smaller base first, selector 2 on a tie. Entry order matters because SolidSearch
      // keeps the first of equally good matches.
      Bool third_first = reach[1] < reach[0];
      add(255, mode, table, third_first ? 3 : 2, reach[third_first]);
      add(255, mode, table, third_first ? 2 : 3, reach[!third_first]);
      for (Int base = 0; base <= ETC1Limit(mode); base++)
        for (Int s = 0; s < 4; s++) {
          Int v = ETC1Decoded(mode, table, s, base);
          if (v > 0 && v < 255) add(v, mode, table, s, base);
        }
      for (Int s = 0; s < 4; s++)
        for (Int c = 0; c < 256; c++) {
          // 256 is above the largest possible distance, so the first base is always taken; later
          // ones must be strictly nearer, which leaves the lowest base on a tie.
          Int best = 256, best_base = 0;
          for (Int base = 0; base <= ETC1Limit(mode) && best; base++) {
            Int d = ETC1Decoded(mode, table, s, base) - c;
            d = d < 0 ? -d : d;
            if (d < best) best = d, best_base = base;
          }
          t.inverse_base[mode][table][s][c] = Byte(best_base);
          t.inverse_dist[mode][table][s][c] = Byte(best);
        }
    }
}

const ETC1Tables &Tables() {
  // Threads that arrive during the build wait here, so the returned tables are complete and are
  // not written again.
  std::call_once(TablesOnce, BuildETC1Tables);
  return TablesData;
}

// The best configuration for one colour; with constrained, of the given mode only and with
// every base within the constraint's window.
Bool SolidSearch(const Color &color, Bool constrained, Int mode, const Int *constraint, ETC1Subblock &out, ULong &pixel_error) {
  const ETC1Tables &t = Tables();
  const Int value[3] = {color.r, color.g, color.b};
  static constexpr Int others[3][2] = {{1, 2}, {2, 0}, {0, 1}};
  ULong best = ~ULong(0);
  // The search ends at the first exact match.
  auto search = [&] {
    // Each channel in turn is the anchor, hit exactly at its value or one step beside it. The
    // other two channels then take the nearest bases for the same mode, table and selector, since
    // a half shares these across its channels.
    for (Int i = 0; i < 3; i++)
      for (Int delta = -1; delta <= 1; delta++) {
        Int target = ETC1Clamp(value[i] + delta);
        for (Int k = 0; k < t.solid_count[target]; k++) {
          const SolidConfig &cfg = t.solid[target][k];
          if (constrained && (cfg.mode != mode || (constraint && !ETC1InWindow(cfg.base - constraint[i])))) continue;
          Int base[3], dist[3] = {0, 0, 0};
          base[i] = cfg.base;
          Bool fits = true;
          for (Int o : others[i]) {
            base[o] = t.inverse_base[cfg.mode][cfg.table][cfg.selector][value[o]];
            dist[o] = t.inverse_dist[cfg.mode][cfg.table][cfg.selector][value[o]];
            if (constrained && constraint && !ETC1InWindow(base[o] - constraint[o])) fits = false;
          }
          if (!fits) continue;
          // Error of a single pixel: an anchor off by 1 with the others off by 2 and 0 gives 1 + 4
          // + 0 = 5. Callers scale it by their pixel count.
          ULong err = ULong((target - value[i]) * (target - value[i]) + dist[others[i][0]] * dist[others[i][0]] +
                            dist[others[i][1]] * dist[others[i][1]]);
          if (err < best) {
            best = err;
            for (Int c = 0; c < 3; c++) out.base[c] = base[c];
            out.mode = cfg.mode;
            out.table = cfg.table;
            for (Byte &s : out.selectors) s = cfg.selector;
            if (!err) return;
          }
        }
      }
  };
  search();
  pixel_error = best;
  // The start value survives only if the mode or window test turned down all configurations tried;
  // out is then unchanged. out.error is not set here in either case.
  return best != ~ULong(0);
}

// The sixteen pixel-index bits of the block for pixel (x, y) with selector s.
void SetPixelCode(Byte block[8], Int x, Int y, Int selector) {
  // Pixels are numbered down the columns. For x = 1, y = 2, i is 6, so the low bit lands in bit 6
  // of byte 7 and the high bit, number 22, in bit 6 of byte 5. Bits are only ever set, so the
  // caller must clear bytes 4..7 first.
  Int i = 4 * x + y, code = ETC1SelectorCode[selector];
  // The index word is bytes 4..7 big-endian: high bits in bits 16..31, low bits in 0..15.
  auto set_bit = [&](Int bit) { block[7 - bit / 8] |= Byte(1 << (bit % 8)); };
  if (code & 2) set_bit(16 + i);
  if (code & 1) set_bit(i);
}

// The position of pixel k of half h: flip 1 takes the half's two rows in row order, flip 0
// column 2h top to bottom and then column 2h + 1.
void HalfPixel(Int flip, Int half, Int k, Int &x, Int &y) {
  if (flip) {
    x = k & 3, y = 2 * half + (k >> 2);
  } else {
    x = 2 * half + (k >> 2), y = k & 3;
  }
}

// Both halves must have the same mode, as only the first one's is stored. In mode 1 the second
// base goes in as a difference: bases 10 and 8 give -2, kept as 6, so the byte is 80 | 6 = 86. A
// difference outside -4..3 would lose its upper bits.
void WriteBlock(Byte block[8], const ETC1Subblock sub[2], Int flip) {
  Int mode = sub[0].mode;
  for (Int c = 0; c < 3; c++)
    block[c] = mode ? Byte((sub[0].base[c] << 3) | ((sub[1].base[c] - sub[0].base[c]) & 7)) : Byte((sub[0].base[c] << 4) | sub[1].base[c]);
  block[3] = Byte((sub[0].table << 5) | (sub[1].table << 2) | (mode << 1) | flip);
  for (Int i = 4; i < 8; i++) block[i] = 0;
  for (Int h = 0; h < 2; h++)
    for (Int k = 0; k < 8; k++) {
      Int x, y;
      HalfPixel(flip, h, k, x, y);
      SetPixelCode(block, x, y, sub[h].selectors[k]);
    }
}

// The search for one half's base colour: a scan around the mean colour, selectors by luma.
class SubblockOptimizer {
 public:
  // The pixels are copied, but constraint is kept as a pointer and must outlive the optimizer.
  SubblockOptimizer(const Color pixels[8], Int mode, const Int *constraint) : mode_(mode), limit_(ETC1Limit(mode)), constraint_(constraint) {
    Flt sum[3] = {0, 0, 0};
    for (Int k = 0; k < 8; k++) {
      px_[k][0] = pixels[k].r, px_[k][1] = pixels[k].g, px_[k][2] = pixels[k].b;
      luma_[k] = px_[k][0] + px_[k][1] + px_[k][2];
      order_[k] = k;
      for (Int c = 0; c < 3; c++) sum[c] += Flt(px_[k][c]);
    }
    // Sorting by luma lets evaluate hand out selectors in one pass; the stable sort keeps pixels
    // of equal luma in block order.
    std::stable_sort(order_, order_ + 8, [&](Int a, Int b) { return luma_[a] < luma_[b]; });
    for (Int c = 0; c < 3; c++) {
      avg_[c] = sum[c] * 0.125f;
      start_[c] = Quantize(avg_[c]);
    }
    best_.mode = mode;
  }

  // Tries the grid of offsets around the quantised mean. best_ carries over between calls, so a
  // further scan can only lower the error.
  void scan(const Int *deltas, Int count) {
    for (Int iz = 0; iz < count; iz++) {
      Int dz = deltas[iz];
      if (start_[2] + dz < 0) continue;
      // The offsets ascend, so all the later ones would pass the limit too.
      if (start_[2] + dz > limit_) break;
      for (Int iy = 0; iy < count; iy++) {
        Int dy = deltas[iy];
        if (start_[1] + dy < 0) continue;
        if (start_[1] + dy > limit_) break;
        for (Int ix = 0; ix < count; ix++) {
          Int dx = deltas[ix];
          if (start_[0] + dx < 0) continue;
          if (start_[0] + dx > limit_) break;
          const Int cand[3] = {start_[0] + dx, start_[1] + dy, start_[2] + dz};
          if (!evaluate(cand)) continue;
          // Only a candidate that has just become the best is refined, with up to 4 rounds for the
          // centre and 2 for the others.
          refine(cand, dx == 0 && dy == 0 && dz == 0 ? 4 : 2);
        }
      }
    }
  }
  Bool found() const { return best_.error != ~ULong(0); }
  const ETC1Subblock &best() const { return best_; }

 private:
  // (value*limit)/255 + 0.5 in single precision, truncated and clamped to 0..limit.
  Int Quantize(Flt value) const {
    // With limit 31, a value of 128 gives about 15.56 + 0.5 = 16.06, hence 16. refine can pass a
    // value below 0, which must not reach the unsigned conversion.
    Flt q = Flt(limit_) * value * ETC1Inv255 + 0.5f;
    Int b = q > 0 ? Int(UInt(q)) : 0;
    return b > limit_ ? limit_ : b;
  }

  // Corrects the base for what the chosen modifiers really add after clamping: if they add 40 over
  // the eight pixels, the mean is lowered by 5 before it is quantised. Each round works from
  // best_, which a successful evaluate has just replaced.
  void refine(const Int cand[3], Int times) {
    for (Int n = 0; n < times; n++) {
      Int sums[3] = {0, 0, 0};
      for (Int c = 0; c < 3; c++) {
        Int base8 = ETC1Expand(mode_, best_.base[c]);
        for (Int k = 0; k < 8; k++) sums[c] += ETC1Clamp(base8 + ETC1Modifiers[best_.table][best_.selectors[k]]) - base8;
      }
      // Without a shift the next base would be start_ again.
      if (!sums[0] && !sums[1] && !sums[2]) return;
      Int next[3];
      for (Int c = 0; c < 3; c++) next[c] = Quantize(avg_[c] - Flt(sums[c]) * 0.125f);
      auto same = [&](const Int *b) { return next[0] == b[0] && next[1] == b[1] && next[2] == b[2]; };
      if (same(cand) || same(best_.base) || same(start_)) return;
      if (!evaluate(next)) return;
    }
  }

  // Tries one base: each table from the largest with the selectors its luma midpoints give; true
  // when it beats the best so far.
  Bool evaluate(const Int cand[3]) {
    if (constraint_)
      for (Int c = 0; c < 3; c++)
        if (!ETC1InWindow(cand[c] - constraint_[c])) return false;
    Int base8[3] = {ETC1Expand(mode_, cand[0]), ETC1Expand(mode_, cand[1]), ETC1Expand(mode_, cand[2])};
    ETC1Subblock trial;
    trial.mode = mode_;
    Long low = luma_[order_[0]], high = luma_[order_[7]];
    for (Int t = 7; t >= 0; t--) {
      Int col[4][3], inten[4];
      for (Int s = 0; s < 4; s++) {
        inten[s] = 0;
        for (Int c = 0; c < 3; c++) inten[s] += col[s][c] = ETC1Clamp(base8[c] + ETC1Modifiers[t][s]);
      }
      // Sums of neighbouring intensities are twice their midpoints, so they are compared with
      // doubled luma and no division is needed.
      const Long mid[3] = {inten[0] + inten[1], inten[1] + inten[2], inten[2] + inten[3]};
      Byte sel[8];
      if (2 * high < mid[0]) {
        // The squared difference of integers is never below the plain one, so the luma gap of one
        // pixel is a lower bound for the whole error. A table whose gap already reaches the
        // trial's error is skipped.
        if (Long(inten[0]) - high >= 0 && ULong(inten[0] - high) >= trial.error) continue;
        for (Byte &s : sel) s = 0;
      } else if (2 * low >= mid[2]) {
        if (low - inten[3] >= 0 && ULong(low - inten[3]) >= trial.error) continue;
        for (Byte &s : sel) s = 3;
      } else {
        // s never goes back, which works because order_ runs from dark to bright. A pixel exactly
        // on a midpoint takes the brighter selector.
        Int s = 0;
        for (Int k = 0; k < 8; k++) {
          Int p = order_[k];
          while (s < 3 && 2 * Long(luma_[p]) >= mid[s]) s++;
          sel[p] = Byte(s);
        }
      }
      ULong err = 0;
      for (Int k = 0; k < 8; k++)
        for (Int c = 0; c < 3; c++) {
          Long d = px_[k][c] - col[sel[k]][c];
          err += ULong(d * d);
        }
      // Strictly smaller, so on a tie the larger table, tried earlier, stays.
      if (err < trial.error) {
        trial.error = err;
        trial.table = t;
        for (Int k = 0; k < 8; k++) trial.selectors[k] = sel[k];
        for (Int c = 0; c < 3; c++) trial.base[c] = cand[c];
        if (!err) break;
      }
    }
    if (trial.error >= best_.error) return false;
    best_ = trial;
    return true;
  }

  Int mode_, limit_;
  const Int *constraint_;
  Int px_[8][3], luma_[8], order_[8];
  Flt avg_[3];
  Int start_[3];
  ETC1Subblock best_;
};

Bool SameColor(const Color &a, const Color &b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

ULong PackETC1SolidColor(const Color &color, Byte block[8]) {
  ETC1Subblock s;
  ULong pixel_error;
  SolidSearch(color, false, 0, nullptr, s, pixel_error);
  // Equal halves differ by 0, which fits differential mode as well as individual, and the flip
  // makes no difference to the pixels.
  const ETC1Subblock both[2] = {s, s};
  WriteBlock(block, both, 0);
  return pixel_error;
}

Bool PackETC1SolidColorConstrained(const Color &color, Int mode, const Int *constraint, ETC1Subblock &out) {
  ULong pixel_error;
  if (!SolidSearch(color, true, mode, constraint, out, pixel_error)) return false;
  // Scaled to the eight pixels of a half, to be comparable with the optimizer's error.
  out.error = 8 * pixel_error;
  return true;
}

ULong PackETC1Block(const Color pixels[16], Byte block[8]) {
  Bool uniform = true;
  for (Int i = 1; i < 16 && uniform; i++) uniform = SameColor(pixels[i], pixels[0]);
  if (uniform) return 16 * PackETC1SolidColor(pixels[0], block);

  ETC1Subblock best[2];
  Int best_flip = 0;
  ULong best_error = ~ULong(0);
  for (Int flip = 0; flip < 2; flip++)
    for (Int mode = 1; mode >= 0; mode--) {
      ETC1Subblock sub[2];
      ULong trial_error = 0;
      Bool complete = true;
      for (Int h = 0; h < 2 && complete; h++) {
        Color half[8];
        for (Int k = 0; k < 8; k++) {
          Int x, y;
          HalfPixel(flip, h, k, x, y);
          half[k] = pixels[x + 4 * y];
        }
        // sub[0] is final by now, and the second base must stay within the difference that can be
        // stored against it.
        const Int *constraint = mode && h == 1 ? sub[0].base : nullptr;
        ETC1Subblock solid;
        Bool has_solid = false;
        if (!(mode && h == 0)) {
          Bool one = true;
          for (Int k = 1; k < 8 && one; k++) one = SameColor(half[k], half[0]);
          has_solid = one && PackETC1SolidColorConstrained(half[0], mode, constraint, solid);
        }
        SubblockOptimizer opt(half, mode, constraint);
        opt.scan(ETC1ScanNear, Elms(ETC1ScanNear));
        // Happens only under a constraint, when the window shuts out all the scanned bases; this
        // flip and mode is then given up.
        if (!opt.found()) {
          complete = false;
          break;
        }
        // 3000 is summed over the half, or 375 per pixel; above that the wider scan continues from
        // the best found so far.
        if (opt.best().error > 3000) opt.scan(ETC1ScanFar, Elms(ETC1ScanFar));
        sub[h] = has_solid && solid.error < opt.best().error ? solid : opt.best();
        trial_error += sub[h].error;
        // Errors only add up, so a first half that already reaches the best total makes the second
        // pointless.
        if (trial_error >= best_error) complete = false;
      }
      if (!complete) continue;
      best[0] = sub[0], best[1] = sub[1];
      best_flip = flip;
      best_error = trial_error;
    }
  WriteBlock(block, best, best_flip);
  return best_error;
}
}  // namespace XN
