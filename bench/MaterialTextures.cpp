// Building a material's colour and packed normal images (BuildMaterialTextures) from 1024 x 1024
// colour (R8G8B8), bump and specular (L8) pictures, against the same steps written as direct
// calls of the image operations: the colour with the bump's heights in alpha, bumpToNormal of the
// bump with scale 8, and the specular mask and normal packed in a plain loop. Timed side by side
// in every iteration (alternating which goes first). Reports ms_build, ms_direct and
// build_vs_direct (build time over direct time; the goal is at most 1.2).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "SideBySide.h"
#include "image/Image.h"
#include "mesh/MaterialTextures.h"

using namespace XN;

namespace {
constexpr Int PictureSide = 1024;

Byte PictureBright(const Color &c) { return std::max({c.r, c.g, c.b}); }

void MaterialPictures(Image &color, Image &bump, Image &specular) {
  color.create(PictureSide, PictureSide, 1, IMAGE_R8G8B8, IMAGE_MODE_MEMORY, 1);
  bump.create(PictureSide, PictureSide, 1, IMAGE_L8, IMAGE_MODE_MEMORY, 1);
  specular.create(PictureSide, PictureSide, 1, IMAGE_L8, IMAGE_MODE_MEMORY, 1);
  for (Int y = 0; y < PictureSide; y++)
    for (Int x = 0; x < PictureSide; x++) {
      color.setColor(x, y, Color(Byte(x), Byte(y), Byte(x ^ y), 255));
      const Byte h = Byte((x * 7 + y * 3) & 255), s = Byte((x * y) & 255);
      bump.setColor(x, y, Color(h, h, h, 255));
      specular.setColor(x, y, Color(s, s, s, 255));
    }
}

void DirectMaterialTextures(Image &color_out, Image &normal_out, const Image &color, const Image &bump, const Image &specular) {
  color_out.create(PictureSide, PictureSide, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
  for (Int y = 0; y < PictureSide; y++)
    for (Int x = 0; x < PictureSide; x++) {
      const Color c = color.color(x, y);
      color_out.setColor(x, y, Color(c.r, c.g, c.b, PictureBright(bump.color(x, y))));
    }
  Image normal;
  bump.bumpToNormal(normal, 8.0f, false);
  normal_out.create(PictureSide, PictureSide, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
  for (Int y = 0; y < PictureSide; y++)
    for (Int x = 0; x < PictureSide; x++) {
      const Color n = normal.color(x, y);
      normal_out.setColor(x, y, Color(PictureBright(specular.color(x, y)), n.g, 255, n.r));
    }
}

void BM_MaterialTexturesVsDirect(benchmark::State &state) {
  Image color, bump, specular, none, built_color, built_normal, direct_color, direct_normal;
  MaterialPictures(color, bump, specular);
  XNBench::SideBySide(
      state,
      [&] {
        BuildMaterialTextures(built_color, built_normal, color, none, bump, none, specular, none, false, false);
        benchmark::DoNotOptimize(built_normal.color(1, 1).a);
      },
      [&] {
        DirectMaterialTextures(direct_color, direct_normal, color, bump, specular);
        benchmark::DoNotOptimize(direct_normal.color(1, 1).a);
      },
      "ms_build", "ms_direct", "build_vs_direct");
}
BENCHMARK(BM_MaterialTexturesVsDirect)->Unit(benchmark::kMillisecond);
}  // namespace
