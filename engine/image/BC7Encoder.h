#pragma once
// The engine's own BC7 encoder: bands of R8G8B8A8 rows into standard BC7 blocks.
//
// Each 4 x 4 block tries the modes its settings select and keeps the one with the least
// squared error: the one-subset modes 6 (RGBA, 4-bit indices), 5 and 4 (separate alpha, each
// rotation from mode45_channel0 up, mode 4 with both index selections), and for blocks with
// edges the partitioned modes 1, 3 and 7 (two subsets) and 0 and 2 (three), each over the
// partitions a quick line-fit estimate ranks best. End points start on the principal axis of
// the subset's colours, take the best p-bits, and are refined by least squares on the chosen
// indices.
//
// Threads: pure functions of their arguments; bands may be encoded on several threads at once.
#include "base/Types.h"

namespace XN {
// The knobs of a band encoding, and what the encoder makes of them.
struct BC7Settings {
  // Mode groups: [0] mode 6, [1] modes 4 and 5, [2] modes 1 and 3 (and 0 and 2), [3] mode 7.
  Bool mode_selection[4];
  Int refine_iterations[8];  // least-squares rounds per mode
  Bool skip_mode2;
  // Partitions fully tried in modes 1, 3 and 7 (the best by estimate); modes 0 and 2 take the
  // mode-3 count.
  Int fast_skip_threshold_mode1, fast_skip_threshold_mode3, fast_skip_threshold_mode7;
  Int mode45_channel0;           // the first rotation tried in modes 4 and 5 (0: none)
  Int refine_iterations_channel;  // rounds for the separate alpha of modes 4 and 5
  Int channels;                   // 4: RGBA; 3: alpha ignored (blocks opaque)
};
// The settings the image compressor uses.
inline constexpr BC7Settings BC7DefaultSettings{{true, true, true, true}, {2, 2, 2, 2, 2, 2, 2, 2}, true, 12, 8, 8, 0, 2, 4};

// A band of pixels: height rows of width R8G8B8A8 pixels, stride bytes apart. Width and height
// are multiples of 4.
struct BC7Surface {
  const Byte *ptr;
  Int width, height, stride;
};
// Writes one 16-byte block per 4 x 4 pixels of the band, row of blocks after row, contiguously.
void BC7CompressBlocks(const BC7Surface &surface, Byte *dest, const BC7Settings &settings);
// One block from 16 pixels (texel i = x + 4y, bytes r, g, b, a).
void BC7EncodeBlock(const Byte pixels[64], Byte block[16], const BC7Settings &settings);
}  // namespace XN
