// Point lights over the baked occlusion: the vertex colour of the mesh builder and
// BlocksMap::light at any world position, both with shadow rays through the blocks.
#include <cmath>

#include "game/Blocks.h"
#include "game/BlocksBuild.h"
#include "game/BlocksOcclusion.h"
#include "math/ColorArithmetic.h"
#include "math/Rounding.h"

namespace XN {
namespace {
// Indexed by face direction in the order of the node flag bits: dir 3 is (0, -1, 0), on axis 3 >>
// 1 = 1, with bit 1 << 3 = 8.
constexpr Vec BlocksDirVec[6] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, -1, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
}  // namespace

Color BlocksShading::vertexColor(Int x, Int y, Int z, Int dir) const {
  Byte g = blocks->occlusion(occlusion, x, y, z, dir >> 1, Byte(1 << dir), layer_hint, *neighbours);
  Color grey(g, g, g, 255);
  // White is the most a colour byte can hold, so an unoccluded vertex skips the lights and their
  // rays.
  if (g == 255 || !lights.elms()) return grey;
  Flt s = Flt(blocks->subDivision() > 1 ? blocks->subDivision() : 1);
  Vec p(Flt(x) / s, Flt(y) / s, Flt(z) / s), sum(0, 0, 0);
  for (const BlocksLightInReach &light : lights) {
    Vec delta = light.local_pos - p;
    Flt d2 = Dot(delta, delta), r2 = light.local_range * light.local_range;
    if (!(d2 < r2)) continue;
    Flt k = 1;
    Vec from = p;
    // A light exactly on the vertex has no direction: it keeps k = 1 and avoids the division by
    // zero.
    if (d2 > 0) {
      Vec unit = delta / std::sqrt(d2);
      k = Dot(BlocksDirVec[dir], unit);
      if (!(k > 0)) continue;
      // The vertex lies on cell boundaries; this small step towards the light, in front of the
      // face since k > 0, decides which cell the ray starts in.
      from += unit * 0.0002f;
    }
    Bool shadow;
    if (map) {
      Vec world = from * area_matrix;
      shadow = map->raycast(world, light.world_pos - world);
    } else {
      shadow = blocks->raycast(from, light.local_pos - from);
    }
    if (!shadow) sum += light.color * ((1 - d2 / r2) * k);
  }
  return ColorAdd(grey, Color(sum));
}

void BlocksMap::light(Vec &out, const Vec &pos, const BlocksOcclusion *occ, const Memp<BlocksLight> &lights) const {
  out = Vec(1, 1, 1);
  Flt s_occ = occ ? (occ->range2() < occ->range() ? occ->strength() : occ->strength2()) : 0;
  if (s_occ != 0 && area_size > 0) {
    Vec local = pos;
    local.div(matrix, false);
    // Floor keeps negative positions right: with areas of 16, local.x = -3 falls in area -1 at 13
    // inside it.
    Int ax = Floor(local.x / Flt(area_size)), az = Floor(local.z / Flt(area_size));
    if (const Blocks *area = get(ax, az)) {
      Int s = area->subDivision();
      Vec in(local.x - Flt(ax * area_size), local.y, local.z - Flt(az * area_size));
      if (s >= 2) in *= Flt(s);
      Int hint = area->layerIndex(RoundInt(local.y) - occ->reach(s));
      Byte c = area->occlusion(occ, RoundInt(in.x), RoundInt(in.y), RoundInt(in.z), 3, 63, hint < 0 ? 0 : hint,
                               neighbours(ax, az, area));
      // With only the longer range weighing, a blocked share f gives about 1 + s_occ * (1 - 2 *
      // f). Half blocked, as on flat ground, stays at 1, fully blocked gives 1 - s_occ, and
      // strength 1 with c = 64 gives about 0.5.
      Flt d = 1 + s_occ - 2 * Flt(255 - c) / 255;
      d = d < 0 ? 0 : d > 1 ? 1 : d;
      out = Vec(d, d, d);
    }
  }
  // Lights add to out without a clamp, so it can exceed 1. The range test comes first: it spares
  // the ray for distant lights and keeps a zero range out of the division.
  for (Int i = 0; i < lights.elms(); i++) {
    const BlocksLight &light = *lights[i];
    Vec delta = light.pos - pos;
    Flt d2 = Dot(delta, delta);
    if (light.range * light.range > d2 && !raycast(pos, delta)) out += light.color * (1 - d2 / (light.range * light.range));
  }
}
}  // namespace XN
