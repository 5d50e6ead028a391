#include "image/ColorRows.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "image/Image.h"

namespace XN {
namespace {
constexpr Long ColorRowsBudget = Long(32) << 20;  // bytes of converted rows one resampling keeps at most

// ChannelByte of the four channels at once, without branches (which mispredict on the
// clamped values of a picture's dark, bright and overshooting parts): the values times 255, NaN
// and below 0 raised to 0 (maxps gives its second operand for a NaN), above 255 lowered to it,
// plus 0.5 and truncated. Inside (0, 255) that is ChannelByte's UInt(scaled + 0.5); 0 and 255
// come out as its limits give them.
void PutChannels(const Vec4 &c, Byte *p) {
  __m128 scaled = _mm_mul_ps(_mm_loadu_ps(&c.x), _mm_set1_ps(255));
  scaled = _mm_min_ps(_mm_max_ps(scaled, _mm_setzero_ps()), _mm_set1_ps(255));
  __m128i bytes = _mm_cvttps_epi32(_mm_add_ps(scaled, _mm_set1_ps(0.5f)));
  bytes = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), bytes);
  Int four = _mm_cvtsi128_si32(bytes);
  std::memcpy(p, &four, 4);
}
}

ColorRows::ColorRows(const Image &src) : src_(src), width_(src.lockedSize().x) {
  columns_.setNum(width_);
  for (Int x = 0; x < width_; x++) columns_[x] = x;
  slot_of_row_.setNum(src.lockedSize().y);
  listed_.setNum(src.lockedSize().y);
  for (Int y = 0; y < slot_of_row_.elms(); y++) {
    slot_of_row_[y] = -1;
    listed_[y] = false;
  }
}

Bool ColorRows::Fit(const Image &src, Int rows) {
  return Long(std::min(rows, src.lockedSize().y)) * src.lockedSize().x * Long(sizeof(Vec4)) <= ColorRowsBudget;
}

void ColorRows::hold(const Int *ys, Int n) {
  for (Int j = 0; j < n; j++) listed_[ys[j]] = true;
  for (Int s = 0; s < row_of_slot_.elms(); s++) {
    Int y = row_of_slot_[s];
    if (y >= 0 && !listed_[y]) {
      slot_of_row_[y] = -1;
      row_of_slot_[s] = -1;
    }
  }
  Int free = 0;
  for (Int j = 0; j < n; j++) {
    Int y = ys[j];
    if (!listed_[y]) continue;  // a repeat, handled at its first place
    listed_[y] = false;
    if (slot_of_row_[y] >= 0) continue;
    while (free < row_of_slot_.elms() && row_of_slot_[free] >= 0) free++;
    if (free == row_of_slot_.elms()) {
      row_of_slot_.add(-1);
      colors_.addNum(width_);
    }
    row_of_slot_[free] = y;
    slot_of_row_[y] = free;
    src_.gatherColorF(colors_.data() + Long(free) * width_, columns_.data(), width_, &y, 1);
  }
}

void PutColorRow(Image &dest, Int y, Int z, const Vec4 *row) {
  const Int width = dest.lockedSize().x;
  if (dest.hwType() != IMAGE_R8G8B8A8 || !dest.data()) {
    for (Int x = 0; x < width; x++) dest.setColorF3D(x, y, z, row[x]);
    return;
  }
  Byte *p = dest.data() + Long(z) * dest.pitch2() + Long(y) * dest.pitch();
  for (Int x = 0; x < width; x++, p += 4) PutChannels(row[x], p);
}
}  // namespace XN
