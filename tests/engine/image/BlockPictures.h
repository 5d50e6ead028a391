#pragma once
// Generated test pictures for the block codecs, one per image class: smooth gradients, noise,
// hard-edged shapes, text-like strokes, an alpha ramp and an alpha mask. Software R8G8B8A8
// images, the same bytes on every run (a fixed linear congruential generator). Used by the
// codec tests and the block codec benchmark.
#include <cmath>
#include <vector>

#include "image/Image.h"

namespace XNTest {
enum BLOCK_PICTURE : XN::Int { PICTURE_GRADIENT, PICTURE_NOISE, PICTURE_EDGES, PICTURE_STROKES, PICTURE_ALPHA_RAMP, PICTURE_ALPHA_MASK, PICTURE_NUM };
inline const char *BlockPictureName(XN::Int kind) {
  static const char *const names[PICTURE_NUM] = {"gradient", "noise", "edges", "strokes", "alpha ramp", "alpha mask"};
  return names[kind];
}

inline void MakeBlockPicture(XN::Image &image, XN::Int kind, XN::Int size) {
  using namespace XN;
  image.create(size, size, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  UInt seed = 12345u + UInt(kind);
  auto random = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 24; };
  for (Int y = 0; y < size; y++)
    for (Int x = 0; x < size; x++) {
      Flt u = Flt(x) / Flt(size - 1), v = Flt(y) / Flt(size - 1);
      Color c(0, 0, 0, 255);
      switch (kind) {
        case PICTURE_GRADIENT: c = Color(Byte(255 * u), Byte(255 * v), Byte(255 * (1 - u) * v), 255); break;
        case PICTURE_NOISE: c = Color(Byte(random()), Byte(random()), Byte(random()), 255); break;
        case PICTURE_EDGES: {
          Bool disc = (x - size / 3) * (x - size / 3) + (y - size / 2) * (y - size / 2) < size * size / 9;
          Bool box = x > size / 2 && y > size / 5 && y < size * 3 / 4;
          c = disc ? Color(220, 40, 30, 255) : box ? Color(20, 60, 200, 255) : Color(240, 235, 200, 255);
          break;
        }
        case PICTURE_STROKES: {
          // Rows of glyph-like strokes: vertical, horizontal and diagonal bars on paper.
          Int cell = x % 8, line = y % 12;
          Bool ink = line < 9 && ((cell == 1 && (x / 8 + y / 12) % 2) || (line == 4 && cell < 6) || (cell == line % 6 && (x / 8) % 3 == 0));
          c = ink ? Color(15, 15, 40, 255) : Color(250, 250, 245, 255);
          break;
        }
        case PICTURE_ALPHA_RAMP: c = Color(Byte(200 * v + 40), Byte(120), Byte(255 * u), Byte(255 * u)); break;
        case PICTURE_ALPHA_MASK: {
          Bool inside = std::fabs(u - 0.5f) + std::fabs(v - 0.5f) < 0.35f;
          c = inside ? Color(Byte(255 * v), Byte(180), Byte(60), 255) : Color(0, 0, 0, 0);
          break;
        }
      }
      image.setColor(x, y, c);
    }
}

// Peak signal-to-noise ratio in dB of b against a over every channel (both R8G8B8A8 of one
// size); 99 for equal pictures.
inline XN::Dbl PictureDifferencePSNR(const XN::Image &a, const XN::Image &b) {
  using namespace XN;
  Dbl sum = 0;
  for (Int y = 0; y < a.size().y; y++)
    for (Int x = 0; x < a.size().x; x++) {
      Color p = a.color(x, y), q = b.color(x, y);
      Int d[4] = {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a};
      for (Int c = 0; c < 4; c++) sum += Dbl(d[c]) * d[c];
    }
  Dbl mse = sum / (4.0 * a.size().x * a.size().y);
  return mse <= 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}
// The picture of one kind at SharedBlockPictureSide a side, made on first use and kept (the
// benchmarks' pictures).
constexpr XN::Int SharedBlockPictureSide = 256;
inline const XN::Image &SharedBlockPicture(XN::Int kind) {
  static std::vector<XN::Image> pictures(PICTURE_NUM);
  if (!pictures[kind].type()) MakeBlockPicture(pictures[kind], kind, SharedBlockPictureSide);
  return pictures[kind];
}
}  // namespace XNTest
