#pragma once
// TGA, PSD and DDS files built byte by byte from their fields, for the reader tests and the
// file benchmarks: headers with any value (also those the readers refuse), run-length coding
// of pixels as TGA stores it and PackBits coding of channel rows as PSD stores it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Types.h"
#include "image/FourCC.h"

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
  const XN::Byte header[18] = {0, t.map_type, t.image_type, 0, 0, XN::Byte(t.map_length), XN::Byte(t.map_length >> 8), t.entry_bits, 0, 0, 0, 0,
                               XN::Byte(t.width), XN::Byte(t.width >> 8), XN::Byte(t.height), XN::Byte(t.height >> 8), t.bits, t.descriptor};
  std::vector<XN::Byte> b(sizeof(header) + body.size());
  std::copy(header, header + sizeof(header), b.begin());
  std::copy(body.begin(), body.end(), b.begin() + sizeof(header));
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

inline void PutBig(std::vector<XN::Byte> &out, XN::UInt v, XN::Int bytes) {
  for (XN::Int i = bytes - 1; i >= 0; i--) out.push_back(XN::Byte(v >> (8 * i)));
}

// A document of the header's fields, empty colour-mode data and resources, a layer section
// holding only the layer count when it is not 0, then the compression and the image data.
struct PsdFields {
  XN::UInt version = 1;
  XN::Byte reserved = 0;
  XN::UInt channels = 3, height = 1, width = 1, depth = 8, mode = 3;
  XN::Int layers = 0;
  XN::UInt compression = 0;
};
inline std::vector<XN::Byte> Psd(const PsdFields &p, const std::vector<XN::Byte> &data) {
  std::vector<XN::Byte> out = {'8', 'B', 'P', 'S'};
  PutBig(out, p.version, 2);
  for (XN::Int i = 0; i < 6; i++) out.push_back(i == 3 ? p.reserved : 0);
  PutBig(out, p.channels, 2);
  PutBig(out, p.height, 4);
  PutBig(out, p.width, 4);
  PutBig(out, p.depth, 2);
  PutBig(out, p.mode, 2);
  PutBig(out, 0, 4);  // colour-mode data
  PutBig(out, 0, 4);  // image resources
  if (p.layers) {
    PutBig(out, 6, 4);
    PutBig(out, 2, 4);
    PutBig(out, XN::UInt(p.layers), 2);
  } else {
    PutBig(out, 0, 4);
  }
  PutBig(out, p.compression, 2);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// The image data of compression 1 for planes (channel after channel, rows of row_bytes): the
// byte count of every row, then every row's PackBits packets (runs of three or more equal
// bytes as repeats, the rest as literals, at most 128 bytes a packet).
inline std::vector<XN::Byte> PackBitsRows(const std::vector<XN::Byte> &planes, XN::Int row_bytes) {
  const XN::Int rows = XN::Int(planes.size()) / row_bytes;
  std::vector<XN::Byte> counts, coded;
  for (XN::Int r = 0; r < rows; r++) {
    const XN::Byte *row = &planes[size_t(r) * size_t(row_bytes)];
    const size_t before = coded.size();
    for (XN::Int i = 0; i < row_bytes;) {
      XN::Int run = 1;
      while (i + run < row_bytes && run < 128 && row[i + run] == row[i]) run++;
      if (run >= 3) {
        coded.push_back(XN::Byte(257 - run));
        coded.push_back(row[i]);
        i += run;
        continue;
      }
      XN::Int literal = 1;
      while (i + literal < row_bytes && literal < 128 && !(i + literal + 2 < row_bytes && row[i + literal] == row[i + literal + 1] && row[i + literal] == row[i + literal + 2]))
        literal++;
      coded.push_back(XN::Byte(literal - 1));
      coded.insert(coded.end(), row + i, row + i + literal);
      i += literal;
    }
    PutBig(counts, XN::UInt(coded.size() - before), 2);
  }
  counts.insert(counts.end(), coded.begin(), coded.end());
  return counts;
}

// A DDS file: the magic, the 124-byte header of the fields (a FourCC sets the pixel-format flag
// 0x4) and the data after it.
struct DdsFields {
  XN::UInt size = 124, height = 4, width = 4, mips = 1, flags = 0, four_cc = 0, bits = 32;
  XN::UInt r = 0xFF0000, g = 0xFF00, b = 0xFF, a = 0xFF000000, caps2 = 0;
};
inline std::vector<XN::Byte> Dds(const DdsFields &d, const std::vector<XN::Byte> &data) {
  XN::UInt words[32] = {};
  words[0] = XN::FourCC('D', 'D', 'S', ' ');
  words[1] = d.size, words[3] = d.height, words[4] = d.width, words[7] = d.mips;
  words[19] = 32, words[20] = d.flags | (d.four_cc ? 4 : 0), words[21] = d.four_cc, words[22] = d.bits;
  words[23] = d.r, words[24] = d.g, words[25] = d.b, words[26] = d.a, words[28] = d.caps2;
  std::vector<XN::Byte> out(128);
  std::memcpy(out.data(), words, 128);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}
}  // namespace XNTest
