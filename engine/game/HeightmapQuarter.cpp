// Heightmap resampling: resize, and the quarter operations by which four areas merge into one
// and one area splits into four.
#include "game/Heightmap.h"
#include "game/HeightmapResolution.h"
#include "game/WorldSettings.h"
#include "image/FilterType.h"
#include "image/ImageType.h"

namespace XN {
Heightmap &Heightmap::resize(Int resolution) {
  const Int R = HeightmapResolution(resolution);
  if (!is() || R == this->resolution()) return *this;
  height_.resize(R, R, FILTER_DEFAULT, true, false, true);
  color_.resize(R, R, FILTER_DEFAULT, true, false, true);
  material_index_.resize(R, R, FILTER_NEAREST, true, false, true);
  material_weight_.resize(R, R, FILTER_NEAREST, true, false, true);
  return *this;
}

Heightmap &Heightmap::createFromQuarters(const Heightmap *lb, const Heightmap *rb, const Heightmap *lf, const Heightmap *rf,
                                         const WorldSettings &settings) {
  const Int R = settings.hmRes();
  createImages(R);
  height_.clear();
  material_index_.clear();
  material_weight_.clear();
  if ((lb && lb->hasColor()) || (rb && rb->hasColor()) || (lf && lf->hasColor()) || (rf && rf->hasColor()))
    CreateWhite(color_, R, IMAGE_R8G8B8);

  const Int Q = (R - 1) / 2 + 1, Qres = HeightmapResolution(Q);
  const struct {
    const Heightmap *src;
    Int x, y;
  } quarters[4] = {{rf, Q - 1, Q - 1}, {lf, 0, Q - 1}, {rb, Q - 1, 0}, {lb, 0, 0}};
  for (const auto &q : quarters) {
    if (!q.src) continue;
    Heightmap copy(*q.src);
    if (copy.resolution() != Qres) copy.resize(Qres);
    // Writes go through the range-checked accessors: a copy wider than its quarter (a
    // resolution of 2 has quarters of one vertex) is cut at the grid's edge.
    const Int n = copy.resolution();
    for (Int j = 0; j < n; j++)
      for (Int i = 0; i < n; i++) {
        const Int x = i + q.x, y = j + q.y;
        if (!Inside(height_, x, y)) continue;
        height(x, y, copy.height(i, j) * 0.5f);
        if (copy.hasColor()) color_.setColor(x, y, copy.color(i, j));
        VecB index, weights;
        copy.getMaterialIndex(i, j, index, weights);
        for (Byte *slot : {&index.x, &index.y, &index.z}) *slot = translate(copy, *slot);
        setIndexBytes(x, y, index, weights);
      }
  }
  return *this;
}

Heightmap &Heightmap::createFromQuarter(const Heightmap &src, Bool right, Bool forward, const WorldSettings &settings) {
  // Each image is cut aside and then exchanged, so that src may be this Heightmap.
  auto cut = [&](const Image &from, Image &to) {
    Image part;
    if (from.type() != IMAGE_NONE) {
      const Int w = (from.size().x - 1) / 2 + 1, h = (from.size().y - 1) / 2 + 1;
      from.crop(part, right ? w - 1 : 0, forward ? h - 1 : 0, 0, w, h, 1);
    }
    Swap(part, to);
  };
  cut(src.height_, height_);
  cut(src.color_, color_);
  cut(src.material_index_, material_index_);
  cut(src.material_weight_, material_weight_);
  if (this != &src) {
    palette_.list = src.palette_.list;
    palette_.last = src.palette_.last;
  }
  const Int n = resolution();
  for (Int y = 0; y < n; y++)
    for (Int x = 0; x < n; x++) height(x, y, height(x, y) * 2);
  return resize(settings.hmRes());
}
}  // namespace XN
