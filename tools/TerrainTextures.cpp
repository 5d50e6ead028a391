/*
 * Generates tiling ground textures from seeded Perlin noise, a colour picture and a normal map for
 * each kind in a small table. Both start from the same noise function with different seeds: one
 * field varies the brightness of the kind's tint, the other serves as heights that are turned into
 * normals. The results are converted to textures and saved straight into the data folder.
 */
#include "TerrainTextures.h"

#include <algorithm>
#include <vector>

#include "NoiseBuilders.h"
#include "NoisePerlin.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"

using namespace XN;

namespace {
constexpr Int TerrainTextureSide = 256;
// Height differences (0 to 1 over the texture) times this make the normals' slopes.
constexpr Flt TerrainBumpScale = 12;

// One ground kind; its name is the stem of both files, as in "Grass.gfx" and "GrassNrm.gfx".
struct TerrainTextureKind {
  CChar *name;
  Color tint;
  Int seed;  // of the colour noise; the heights use seed + 1
};
// Each kind uses two consecutive seeds, here 11 and 12, then 21 and 22; keep new ones at least two
// apart so that no noise field is shared.
constexpr TerrainTextureKind TerrainTextureKinds[] = {
    {u"Grass", Color(78, 124, 46, 255), 11},
    {u"Dirt", Color(124, 92, 62, 255), 21},
};

// Seamless Perlin noise of seed over the texture's pixels, row after row, about -1 to 1; four
// noise periods across.
std::vector<Dbl> TerrainNoise(Int seed) {
  noise::PerlinModule perlin;
  perlin.setSeed(seed);
  perlin.setOctaveCount(5);
  std::vector<Dbl> values(size_t(TerrainTextureSide) * TerrainTextureSide);
  noise::PlaneBuilder2D builder;
  builder.mModule = &perlin;
  // The builder writes through this raw pointer, so the vector must have its full size beforehand
  // and not be resized until build() is done.
  builder.mDest = values.data();
  builder.mSize = VecI(TerrainTextureSide, TerrainTextureSide, 1);
  builder.setBounds(Rect(Vec2(0, 0), Vec2(4, 4)));
  builder.mSeamless = 1;
  builder.build();
  return values;
}

// Maps -1 to 0, 0 to 0.5 and 1 to 1. The clamp is needed because the noise can overshoot slightly:
// 1.2 would give 1.1.
Flt TerrainUnit(Dbl value) { return std::clamp(Flt(value * 0.5 + 0.5), 0.0f, 1.0f); }

// The software picture as a texture with every level, saved as name.
Bool SaveTerrainTexture(const Image &picture, const Str &name) {
  Image texture;
  return picture.copyTry(texture, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 0) && texture.save(name);
}

Bool ColorTexture(const TerrainTextureKind &kind, const Str &data) {
  const std::vector<Dbl> shade = TerrainNoise(kind.seed);
  Image picture;
  if (!picture.createTry(TerrainTextureSide, TerrainTextureSide, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)) return false;
  // Adding 0.5 rounds to nearest: 124 at factor 1.3 is 161.2 and becomes 161. The cap keeps
  // brighter tints from wrapping in the byte.
  auto tinted = [](Byte channel, Flt factor) { return Byte(std::min(255, Int(channel * factor + 0.5f))); };
  for (Int y = 0; y < TerrainTextureSide; y++)
    for (Int x = 0; x < TerrainTextureSide; x++) {
      // Ranges from 0.7 to 1.3, so mid noise (0.5) leaves the tint unchanged.
      const Flt factor = 0.7f + 0.6f * TerrainUnit(shade[size_t(y) * TerrainTextureSide + x]);
      picture.setColor(x, y, Color(tinted(kind.tint.r, factor), tinted(kind.tint.g, factor), tinted(kind.tint.b, factor), 255));
    }
  return SaveTerrainTexture(picture, data + kind.name + u".gfx");
}

Bool NormalTexture(const TerrainTextureKind &kind, const Str &data) {
  const std::vector<Dbl> height = TerrainNoise(kind.seed + 1);
  Image heights, normals;
  // Float heights avoid the 256 steps of an 8-bit image, which would show up as terraces in the
  // slopes.
  if (!heights.createTry(TerrainTextureSide, TerrainTextureSide, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1)) return false;
  for (Int y = 0; y < TerrainTextureSide; y++)
    for (Int x = 0; x < TerrainTextureSide; x++) heights.setPixelF32(x, y, TerrainUnit(height[size_t(y) * TerrainTextureSide + x]));
  heights.bumpToNormal(normals, TerrainBumpScale, false);
  // Normals of another type count as a failure and are not saved.
  return normals.type() == IMAGE_R8G8B8A8 && SaveTerrainTexture(normals, data + kind.name + u"Nrm.gfx");
}
}  // namespace

Bool TerrainTexturesStep(const Str &data) {
  Bool ok = true;
  // The single & runs both functions even if one fails, so one bad picture does not hold back the
  // others.
  for (const TerrainTextureKind &kind : TerrainTextureKinds) ok &= ColorTexture(kind, data) & NormalTexture(kind, data);
  return ok;
}
