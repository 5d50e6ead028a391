// PVRTC1 decoding: colour end points, modulation weights and the bilinear blend between words.
#include <vector>

#include "image/ByteOrder.h"
#include "image/Image.h"
#include "image/PVRTCCodec.h"

namespace XN {
namespace {
struct PvrColor {
  Int r, g, b, a;
};

Int PvrExpand(UInt v, Int bits) {
  switch (bits) {
    case 3: return Int(v << 5 | v << 2 | v >> 1);
    case 4: return Int(v << 4 | v);
    default: return Int(v << 3 | v >> 2);  // 5 bits
  }
}

// Colour A (low half of the colour data) or B (high half), 8 bits per channel. Opaque colours:
// R, G, B of 5, 5, 4 bits (A) or 5, 5, 5 (B); translucent ones A, R, G, B of 3, 4, 4, 3 (A) or
// 3, 4, 4, 4 (B).
PvrColor PvrEndPoint(UInt color_data, Bool b) {
  UInt v = b ? color_data >> 16 : color_data & 0xFFFF;
  Int blue_bits = b ? 5 : 4;
  if (v & 0x8000) return {PvrExpand(v >> 10 & 31, 5), PvrExpand(v >> 5 & 31, 5), PvrExpand(b ? v & 31 : v >> 1 & 15, blue_bits), 255};
  blue_bits = b ? 4 : 3;
  return {PvrExpand(v >> 8 & 15, 4), PvrExpand(v >> 4 & 15, 4), PvrExpand(b ? v & 15 : v >> 1 & 7, blue_bits), PvrExpand(v >> 12 & 7, 3)};
}

// The word index of block (bx, by) among nx x ny blocks (powers of two) in Morton order.
Int PvrMortonIndex(Int bx, Int by, Int nx, Int ny) {
  Int index = 0, shift = 0, bit = 1, smaller = nx < ny ? nx : ny;
  for (; bit < smaller; bit <<= 1, shift += 2) {
    if (by & bit) index |= 1 << shift;
    if (bx & bit) index |= 2 << shift;
  }
  // The longer side's remaining bits follow above the interleaved ones.
  Int rest = nx < ny ? by : bx;
  return index | (rest & ~(smaller - 1)) << (shift / 2);
}

// Modulation weights (0..8) of every pixel of the slice, and the punch-through pixels (alpha 0).
struct PvrModulation {
  Int w, h;
  std::vector<Byte> weight, punch;

  Byte &at(Int x, Int y) { return weight[Long((y + h) % h) * w + (x + w) % w]; }
};

constexpr Byte PvrWeights[4] = {0, 3, 5, 8};

void ReadPvrModulation(const Byte *words, Int w, Int h, Int bits, PvrModulation &m) {
  Int bw = bits == 2 ? 8 : 4, nx = w / bw, ny = h / 4;
  // Pixels of the interpolated 2-bit modes that store no value, with their mode: 1 from the
  // four neighbours, 2 from left and right, 3 from above and below.
  std::vector<Byte> derived(size_t(Long(w) * h), 0);
  for (Int by = 0; by < ny; by++)
    for (Int bx = 0; bx < nx; bx++) {
      const Byte *word = words + Long(PvrMortonIndex(bx, by, nx, ny)) * 8;
      UInt bits_data = GetLE32(word), color_data = GetLE32(word + 4);
      Bool flag = color_data & 1;
      for (Int y = 0; y < 4; y++)
        for (Int x = 0; x < bw; x++) {
          Long i = Long(by * 4 + y) * w + bx * bw + x;
          if (bits == 4) {
            UInt v = bits_data >> (2 * (y * 4 + x)) & 3;
            m.weight[i] = flag ? Byte(v == 0 ? 0 : v == 3 ? 8 : 4) : PvrWeights[v];
            m.punch[i] = flag && v == 2;
          } else if (!flag) {
            m.weight[i] = bits_data >> (y * 8 + x) & 1 ? 8 : 0;
          } else {
            Byte mode = 1;
            UInt data = bits_data;
            if (data & 1) {
              mode = data & 1 << 20 ? 3 : 2;
              // The flag bits stand in for the low bits of their values: those copy their high bits.
              data = data & 1 << 21 ? data | 1 << 20 : data & ~(1u << 20);
            }
            data = data & 2 ? data | 1 : data & ~1u;
            if ((x ^ y) & 1)
              derived[i] = mode;
            else
              m.weight[i] = PvrWeights[data >> ((y * 8 + x) / 2 * 2) & 3];
          }
        }
    }
  if (bits == 4) return;
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) {
      Byte mode = derived[Long(y) * w + x];
      if (!mode) continue;
      // Stored neighbours only: left/right and above/below of a derived pixel are stored ones.
      Int horizontal = m.at(x - 1, y) + m.at(x + 1, y), vertical = m.at(x, y - 1) + m.at(x, y + 1);
      m.at(x, y) = Byte(mode == 1 ? (horizontal + vertical + 2) / 4 : mode == 2 ? (horizontal + 1) / 2 : (vertical + 1) / 2);
    }
}
}  // namespace

void DecompressPVRTCSlice(const Byte *words, Byte *pixels, Int w, Int h, Int bits_per_pixel) {
  Int bw = bits_per_pixel == 2 ? 8 : 4, bh = 4, nx = w / bw, ny = h / bh;
  PvrModulation m{w, h, std::vector<Byte>(size_t(Long(w) * h)), std::vector<Byte>(size_t(Long(w) * h))};
  ReadPvrModulation(words, w, h, bits_per_pixel, m);
  // The end points of every word, decoded once.
  std::vector<PvrColor> a(size_t(Long(nx) * ny)), b(a.size());
  for (Int by = 0; by < ny; by++)
    for (Int bx = 0; bx < nx; bx++) {
      UInt color_data = GetLE32(words + Long(PvrMortonIndex(bx, by, nx, ny)) * 8 + 4);
      a[size_t(Long(by) * nx + bx)] = PvrEndPoint(color_data, false);
      b[size_t(Long(by) * nx + bx)] = PvrEndPoint(color_data, true);
    }
  Int area = bw * bh;
  for (Int y = 0; y < h; y++) {
    // The pixel lies between the centres of word rows y0 and y0 + 1 (wrapping), v pixels below y0's.
    Int gy = y - bh / 2 + h, y0 = gy / bh % ny, y1 = (y0 + 1) % ny, v = gy % bh;
    for (Int x = 0; x < w; x++) {
      Int gx = x - bw / 2 + w, x0 = gx / bw % nx, x1 = (x0 + 1) % nx, u = gx % bw;
      Int w00 = (bw - u) * (bh - v), w10 = u * (bh - v), w01 = (bw - u) * v, w11 = u * v;
      size_t p00 = size_t(Long(y0) * nx + x0), p10 = size_t(Long(y0) * nx + x1), p01 = size_t(Long(y1) * nx + x0), p11 = size_t(Long(y1) * nx + x1);
      // The four words' end points, looked up once for the four channels.
      const PvrColor &a00 = a[p00], &a10 = a[p10], &a01 = a[p01], &a11 = a[p11], &b00 = b[p00], &b10 = b[p10], &b01 = b[p01], &b11 = b[p11];
      Long i = Long(y) * w + x;
      Int weight = m.weight[size_t(i)], divisor = 8 * area;
      auto mix = [&](Int PvrColor::*channel) {
        const Int blend_a = a00.*channel * w00 + a10.*channel * w10 + a01.*channel * w01 + a11.*channel * w11;
        const Int blend_b = b00.*channel * w00 + b10.*channel * w10 + b01.*channel * w01 + b11.*channel * w11;
        return Byte((blend_a * (8 - weight) + blend_b * weight + divisor / 2) / divisor);
      };
      Byte *out = pixels + i * 4;
      out[0] = mix(&PvrColor::r);
      out[1] = mix(&PvrColor::g);
      out[2] = mix(&PvrColor::b);
      out[3] = m.punch[size_t(i)] ? 0 : mix(&PvrColor::a);
    }
  }
}

Bool DecompressPVRTC(const Image &src, Image &dest) {
  Int type = src.hwType();
  if (type != IMAGE_PVRTC2 && type != IMAGE_PVRTC4) return false;
  const VecI &hw = src.hwSize(), &size = src.size();
  if (!dest.createTry(hw.x, hw.y, size.z, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1, true)) return false;
  Bool ok = src.lockRead();
  if (ok) {
    for (Int z = 0; z < size.z; z++)
      DecompressPVRTCSlice(src.data() + Long(z) * src.pitch2(), dest.data() + Long(z) * dest.pitch2(), hw.x, hw.y, type == IMAGE_PVRTC2 ? 2 : 4);
    src.unlockRead();
  }
  dest.setPartialSize(size.x, size.y, size.z);
  return ok;
}
}  // namespace XN
