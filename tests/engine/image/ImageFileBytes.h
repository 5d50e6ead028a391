#pragma once
// Image files built byte by byte from their fields, for the reader tests and the file
// benchmarks: TGA headers with any value (also those the reader refuses) and run-length coding
// of pixels as TGA stores it.
#include <algorithm>
#include <vector>

#include "base/Types.h"

namespace XNTest {
// A TGA file: the header's fields, then the body (map and pixels) as given.
struct TgaFields {
  XN::Byte map_type = 0, image_type = 2;
  XN::UInt map_length = 0;
  XN::Byte entry_bits = 0;
  XN::UInt width = 1, height = 1;
  XN::Byte bits = 24, descriptor = 0;
};
inline std::vector<XN::Byte> Tga(const TgaFields &t, const std::vector<XN::Byte> &body) {
  std::vector<XN::Byte> b = {0, t.map_type, t.image_type, 0, 0, XN::Byte(t.map_length), XN::Byte(t.map_length >> 8), t.entry_bits, 0, 0, 0, 0,
                             XN::Byte(t.width), XN::Byte(t.width >> 8), XN::Byte(t.height), XN::Byte(t.height >> 8), t.bits, t.descriptor};
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// Pixels of bytes each coded as TGA packets: runs of equal pixels (two or more) as run
// packets, the rest as raw packets, at most 128 pixels a packet, across rows.
inline std::vector<XN::Byte> TgaRunLength(const std::vector<XN::Byte> &pixels, XN::Int bytes) {
  std::vector<XN::Byte> out;
  const XN::Int n = XN::Int(pixels.size()) / bytes;
  auto same = [&](XN::Int a, XN::Int b) { return std::equal(&pixels[size_t(a * bytes)], &pixels[size_t(a * bytes + bytes)], &pixels[size_t(b * bytes)]); };
  for (XN::Int i = 0; i < n;) {
    XN::Int run = 1;
    while (i + run < n && run < 128 && same(i, i + run)) run++;
    if (run > 1) {
      out.push_back(XN::Byte(127 + run));
      out.insert(out.end(), &pixels[size_t(i * bytes)], &pixels[size_t(i * bytes + bytes)]);
      i += run;
      continue;
    }
    XN::Int raw = 1;
    while (i + raw < n && raw < 128 && !(i + raw + 1 < n && same(i + raw, i + raw + 1))) raw++;
    out.push_back(XN::Byte(raw - 1));
    out.insert(out.end(), &pixels[size_t(i * bytes)], &pixels[size_t((i + raw) * bytes)]);
    i += raw;
  }
  return out;
}

}  // namespace XNTest
