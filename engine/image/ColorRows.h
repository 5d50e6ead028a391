#pragma once
// Whole rows of colorF values for the grid resamplers, with exactly the per-pixel values.
// ColorRows converts each source row that a destination row reads once (through gatherColorF)
// and keeps it while the following destination rows still read it, instead of converting a
// pixel again for every footprint it falls in; only when ColorRows::Fit says the rows are few
// enough, otherwise the caller gathers from the image as before. One resampling call owns one;
// the source stays locked and unchanged meanwhile. PutColorRow writes a row of values into a
// locked level as setColorF3D writes each pixel. Not shared between threads.
#include "base/Types.h"
#include "math/Vec4.h"
#include "memory/Memc.h"

namespace XN {
class Image;

class ColorRows {
 public:
  explicit ColorRows(const Image &src);

  // Whether rows that a footprint of `rows` rows needs fit in the memory kept for them.
  static Bool Fit(const Image &src, Int rows);

  // Makes the n rows listed (indices into the level, repeats allowed) readable with row();
  // rows no longer listed are dropped. Pointers from row() stay valid until the next call.
  void hold(const Int *ys, Int n);
  // Row y, which the last hold listed: lockedSize().x colours.
  const Vec4 *row(Int y) const { return colors_.data() + Long(slot_of_row_[y]) * width_; }
  // Image::gatherColorF from the held rows: every ys[j] was listed by the last hold.
  void gather(Vec4 *out, const Int *xs, Int nx, const Int *ys, Int ny) const {
    for (Int j = 0; j < ny; j++) {
      const Vec4 *colors = row(ys[j]);
      for (Int i = 0; i < nx; i++) *out++ = colors[xs[i]];
    }
  }

 private:
  const Image &src_;
  Int width_;
  Memc<Int> columns_;      // 0 .. width - 1, the gather's column list
  Memc<Int> slot_of_row_;  // per level row: its slot, or -1
  Memc<Int> row_of_slot_;  // per slot: its row, or -1 when free
  Memc<Bool> listed_;      // per level row: listed by the current hold
  Memc<Vec4> colors_;      // slot after slot, width colours each
};

// Row y of slice z of dest's locked level (which holds them) becomes the lockedSize().x colours
// of row, each pixel exactly as setColorF3D makes it.
void PutColorRow(Image &dest, Int y, Int z, const Vec4 *row);
}  // namespace XN
