// Edge anti-aliasing (ShaderTech::draw; "Col" the source, "PixSize" its texel).
// FXAA: the pixel blended across the edge it lies on, found from the luma of its neighbours:
// no change where the local contrast is below max(1/12, 1/8 of the brightest); else the edge
// runs along the axis of the larger second difference, its ends are searched along it in six
// growing steps (up to 18.5 pixels), and the pixel takes the texel across the edge at the fraction of the span it sits
// in (half the span at most at its middle), or the sub-pixel blend of its neighbourhood when
// that is larger.
//
// MLAA, in three passes over targets of the colour's size, addressed by whole texels:
// - MLAAEdge: per pixel whether the luma steps by 0.1 or more to its left neighbour (R) and to
//   the one above (G); pixels without a step on any of their four sides are discarded, so the
//   stencil marks the edge pixels alone.
// - MLAABlend, from the edges with the area image "Col1" (tools/AntiAliasImages.h): for a
//   pixel's top edge and its left edge, the line's extent each way (up to 32 pixels) and the
//   crossing edges at its ends give the areas: for the pixel across the line (X, Z) and for this
//   pixel (Y, W).
// - MLAA, from the colour with the weights "Col1": SMAA's last pass below. A pixel at a step
//   has areas on both axes (the line along the step and the short one across it); mixed along
//   both it would take more of the other side than it has, so only the stronger axis blends.
//
// SMAA, in three passes of the same layout (the lookup images of tools/AntiAliasImages.h):
// - SMAAEdgeColor: per pixel whether its colour (largest channel difference) steps by 0.1 or
//   more to its left neighbour (R) and to the one above (G), unless another step next to it is
//   more than twice as large; pixels with neither are discarded, so the stencil marks them.
// - SMAABlend, from the edges with the area image "Col1" and the search image "Col2": the
//   extents of a pixel's top and left edge lines are searched two pixels per bilinear fetch
//   (stopping at crossing edges, up to 64 pixels each way), and the areas read bilinearly at the
//   square roots of the distances, laid out as MLAABlend's. A pixel on a diagonal line (a
//   staircase of one-pixel steps, at least two) takes the areas of its step from the line's
//   extent (up to 15 steps each way, one texel per step) and the ways its ends run on, instead of
//   the straight lines' for its top edge and for the left edges that are the line's steps down.
// - SMAA (and MLAA), from the colour with the weights "Col1": along the axis with the larger
//   weight, the pixel mixed toward both neighbours by bilinear fetches at their weights; a pixel
//   without weights keeps its colour exactly.
#ifdef PS_FXAA
// Taps at level 0: no derivatives (the search's taps sit in branches), and cheaper to sample.
float FxaaLuma(vec2 at) { return dot(textureLod(Col, at, 0.0).rgb, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec2 px = PixSize;
  vec4 centre = textureLod(Col, uv, 0.0);
  float m = dot(centre.rgb, vec3(0.299, 0.587, 0.114));
  float n = FxaaLuma(uv + vec2(0.0, -px.y)), s = FxaaLuma(uv + vec2(0.0, px.y));
  float w = FxaaLuma(uv + vec2(-px.x, 0.0)), e = FxaaLuma(uv + vec2(px.x, 0.0));
  float most = max(m, max(max(n, s), max(w, e))), least = min(m, min(min(n, s), min(w, e)));
  float contrast = most - least;
  if (contrast < max(1.0 / 12.0, most * 0.125)) {
    outColor = centre;
    return;
  }
  float nw = FxaaLuma(uv - px), ne = FxaaLuma(uv + vec2(px.x, -px.y));
  float sw = FxaaLuma(uv + vec2(-px.x, px.y)), se = FxaaLuma(uv + px);
  // Sub-pixel blend: how far the pixel stands out of its neighbourhood's mean.
  float mean = (2.0 * (n + s + w + e) + nw + ne + sw + se) / 12.0;
  float sub = clamp(abs(mean - m) / contrast, 0.0, 1.0);
  sub = smoothstep(0.0, 1.0, sub);
  sub = sub * sub * 0.75;
  // The edge's axis: horizontal when the luma changes more across rows.
  float across_rows = abs(nw + sw - 2.0 * w) + 2.0 * abs(n + s - 2.0 * m) + abs(ne + se - 2.0 * e);
  float across_cols = abs(nw + ne - 2.0 * n) + 2.0 * abs(w + e - 2.0 * m) + abs(sw + se - 2.0 * s);
  bool horizontal = across_rows >= across_cols;
  float before = horizontal ? n : w, after = horizontal ? s : e;
  float step_len = horizontal ? px.y : px.x;
  float grad_before = abs(before - m), grad_after = abs(after - m);
  bool toward_before = grad_before >= grad_after;
  float gradient = 0.25 * max(grad_before, grad_after);
  float side = toward_before ? -step_len : step_len;
  float edge_luma = 0.5 * (m + (toward_before ? before : after));
  // The edge line runs between the pixel and its neighbour on that side.
  vec2 on_edge = uv + (horizontal ? vec2(0.0, side * 0.5) : vec2(side * 0.5, 0.0));
  vec2 along = horizontal ? vec2(px.x, 0.0) : vec2(0.0, px.y);
  vec2 a = on_edge - along, b = on_edge + along;
  float la = FxaaLuma(a) - edge_luma, lb = FxaaLuma(b) - edge_luma;
  bool done_a = abs(la) >= gradient, done_b = abs(lb) >= gradient;
  // Steps growing along the edge: its ends are found up to 17.5 pixels away in five more taps.
  const float steps[5] = float[5](1.0, 1.5, 2.0, 4.0, 8.0);
  for (int i = 0; i < 5 && !(done_a && done_b); i++) {
    if (!done_a) {
      a -= along * steps[i];
      la = FxaaLuma(a) - edge_luma;
      done_a = abs(la) >= gradient;
    }
    if (!done_b) {
      b += along * steps[i];
      lb = FxaaLuma(b) - edge_luma;
      done_b = abs(lb) >= gradient;
    }
  }
  float dist_a = horizontal ? uv.x - a.x : uv.y - a.y, dist_b = horizontal ? b.x - uv.x : b.y - uv.y;
  bool nearer_a = dist_a < dist_b;
  float span = dist_a + dist_b;
  // The end nearer the pixel decides: the edge bends toward the pixel's side only where the luma
  // there moves the other way from the pixel's.
  bool centre_darker = m - edge_luma < 0.0;
  bool bends = ((nearer_a ? la : lb) < 0.0) != centre_darker;
  float offset = bends ? 0.5 - min(dist_a, dist_b) / span : 0.0;
  offset = max(offset, sub);
  vec2 at = uv + (horizontal ? vec2(0.0, side * offset) : vec2(side * offset, 0.0));
  outColor = vec4(textureLod(Col, at, 0.0).rgb, centre.a);
}
#endif

#if defined(PS_MLAAEdge) || defined(PS_MLAABlend) || defined(PS_SMAAEdgeColor) || defined(PS_SMAABlend)
ivec2 MlaaClamp(ivec2 at) { return clamp(at, ivec2(0), textureSize(Col, 0) - 1); }
#endif

#ifdef PS_MLAAEdge
float MlaaLuma(ivec2 at) { return dot(texelFetch(Col, MlaaClamp(at), 0).rgb, vec3(0.299, 0.587, 0.114)); }
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  float l = MlaaLuma(p);
  float left = abs(l - MlaaLuma(p + ivec2(-1, 0))), top = abs(l - MlaaLuma(p + ivec2(0, -1)));
  float right = abs(l - MlaaLuma(p + ivec2(1, 0))), bottom = abs(l - MlaaLuma(p + ivec2(0, 1)));
  if (max(max(left, top), max(right, bottom)) < 0.1) discard;
  outColor = vec4(step(0.1, left), step(0.1, top), 0.0, 0.0);
}
#endif

#if defined(PS_MLAABlend) || defined(PS_SMAABlend)
bool MlaaEdge(ivec2 at, int channel) {
  ivec2 c = MlaaClamp(at);
  return c == at && texelFetch(Col, c, 0)[channel] > 0.5;
}
// How far the edge of channel goes on from p along dir, at most 32 pixels.
int MlaaSearch(ivec2 p, ivec2 dir, int channel) {
  int d = 0;
  while (d < 32 && MlaaEdge(p + dir * (d + 1), channel)) d++;
  return d;
}
// The crossing kind at the end pixel at: 1 a crossing edge on the first side (first_side away),
// 2 on the second, 3 both.
int MlaaCrossing(ivec2 at, ivec2 first_side, int channel) {
  return (MlaaEdge(at + first_side, channel) ? 1 : 0) + (MlaaEdge(at, channel) ? 2 : 0);
}
#endif

#ifdef PS_MLAABlend
vec2 LineAreas(ivec2 p, ivec2 along, ivec2 first_side, int channel, int crossing_channel) {
  int d1 = MlaaSearch(p, -along, channel), d2 = MlaaSearch(p, along, channel);
  int e1 = MlaaCrossing(p - along * d1, first_side, crossing_channel);
  int e2 = MlaaCrossing(p + along * (d2 + 1), first_side, crossing_channel);
  vec4 t = texelFetch(Col1, ivec2(e1 * 33 + d1, e2 * 33 + d2), 0);
  return vec2(t.r, t.a);
}
#endif

#ifdef PS_SMAAEdgeColor
float SmaaStep(ivec2 a, ivec2 b) {
  vec3 d = abs(texelFetch(Col, MlaaClamp(a), 0).rgb - texelFetch(Col, MlaaClamp(b), 0).rgb);
  return max(d.r, max(d.g, d.b));
}
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec2 steps = vec2(SmaaStep(p, p + ivec2(-1, 0)), SmaaStep(p, p + ivec2(0, -1)));
  vec2 edges = step(vec2(0.1), steps);
  if (edges.x + edges.y == 0.0) discard;
  // Local contrast: a step next to one more than twice as large is left to that one.
  float right = SmaaStep(p, p + ivec2(1, 0)), bottom = SmaaStep(p, p + ivec2(0, 1));
  float left2 = SmaaStep(p + ivec2(-1, 0), p + ivec2(-2, 0)), top2 = SmaaStep(p + ivec2(0, -1), p + ivec2(0, -2));
  float most = max(max(max(steps.x, steps.y), max(right, bottom)), max(left2, top2));
  edges *= step(vec2(most), 2.0 * steps);
  if (edges.x + edges.y == 0.0) discard;
  outColor = vec4(edges, 0.0, 0.0);
}
#endif

#ifdef PS_SMAABlend
// How many pixels the line of channel (with the crossing edges in crossing) goes on from p in
// direction dir (0 toward lower coordinates along along, 1 higher), two per fetch, at most limit.
int SmaaSearch(ivec2 p, ivec2 along, ivec2 first_side, int dir, int channel, int crossing, int limit) {
  vec2 size = vec2(textureSize(Col, 0)), way = vec2(along) * (dir == 0 ? -1.0 : 1.0);
  // An eighth toward the first side's row, a quarter past the nearer pixel's centre.
  vec2 base = vec2(p) + 0.5 + 0.125 * vec2(first_side) + 0.25 * way;
  int d = 0;
  for (int i = 0; i < 32 && d < limit; i++) {
    vec4 e = textureLod(Col, (base + way * float(d + 1)) / size, 0.0);
    ivec2 code = ivec2(vec2(e[channel], e[crossing]) * 32.0 + 0.5);
    int s = int(texelFetch(Col2, ivec2(code.x + 33 * dir, code.y), 0).r * 3.0 + 0.5);
    if (s < 3) return min(d + s, limit);
    d += 2;
  }
  return min(d, limit);
}
// Diagonal lines, along (sx, 1): staircases of one-pixel steps, each a pixel's top edge and a
// step down at its far side (the left edge of the pixel after it for sx = 1, its own for -1).
bool SmaaDiagonalStep(ivec2 at, int sx) { return MlaaEdge(at, 1) && MlaaEdge(at + ivec2(max(sx, 0), 0), 0); }
// Whether the pixel's step belongs to a diagonal line of at least two steps.
bool SmaaOnDiagonal(ivec2 p, int sx) {
  return SmaaDiagonalStep(p, sx) && (SmaaDiagonalStep(p - ivec2(sx, 1), sx) || SmaaDiagonalStep(p + ivec2(sx, 1), sx));
}
// How many steps the line goes on from the one at p along dir, at most 15.
int SmaaDiagonalSearch(ivec2 p, ivec2 dir, int sx) {
  int d = 0;
  while (d < 15 && SmaaDiagonalStep(p + dir * (d + 1), sx)) d++;
  return d;
}
// The areas (the pixel above the step's, the stepping pixel's) of the step at p on its line.
vec2 SmaaDiagonalAreas(ivec2 p, int sx) {
  ivec2 dir = ivec2(sx, 1), side = ivec2(max(sx, 0) - sx, 0);
  int d1 = SmaaDiagonalSearch(p, -dir, sx), d2 = SmaaDiagonalSearch(p, dir, sx);
  ivec2 first = p - dir * d1, next = p + dir * (d2 + 1);
  // First end: its top edge runs on back along x (1), the step down before it is two long (2).
  int e1 = (MlaaEdge(first - ivec2(sx, 0), 1) ? 1 : 0) +
           (MlaaEdge(first + side - ivec2(0, 1), 0) && MlaaEdge(first + side - ivec2(0, 2), 0) ? 2 : 0);
  // Last end: its step down runs on (1), the top edge after it is two long (2).
  int e2 = (MlaaEdge(next + side, 0) ? 1 : 0) + (MlaaEdge(next, 1) && MlaaEdge(next + ivec2(sx, 0), 1) ? 2 : 0);
  // The diagonal tiles lie right of the straight lines' 4 x 9 columns.
  return texelFetch(Col1, ivec2(36 + e1 * 16 + d1, e2 * 16 + d2), 0).ra;
}
vec2 LineAreas(ivec2 p, ivec2 along, ivec2 first_side, int channel, int crossing) {
  int back = p.x * along.x + p.y * along.y;
  int ahead = (textureSize(Col, 0).x - 1 - p.x) * along.x + (textureSize(Col, 0).y - 1 - p.y) * along.y;
  // A crossing at the pixel's own leading side ends the line there.
  bool crossed = MlaaEdge(p, crossing) || MlaaEdge(p + first_side, crossing);
  int d1 = crossed ? 0 : SmaaSearch(p, along, first_side, 0, channel, crossing, back);
  int d2 = SmaaSearch(p, along, first_side, 1, channel, crossing, ahead);
  int e1 = MlaaCrossing(p - along * d1, first_side, crossing);
  int e2 = MlaaCrossing(p + along * (d2 + 1), first_side, crossing);
  vec2 at = vec2(e1 * 9, e2 * 9) + sqrt(vec2(d1, d2)) + 0.5;
  vec4 t = textureLod(Col1, at / vec2(textureSize(Col1, 0)), 0.0);
  return vec2(t.r, t.a);
}
#endif

#if defined(PS_MLAABlend) || defined(PS_SMAABlend)
// The areas (across the line, this pixel's) of the pixel's top edge, which runs along x with the
// row above on its first side, and of its left edge, along y with the column to the left; each
// end's crossing edges are the other kind.
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec2 e = texelFetch(Col, p, 0).rg;
  vec4 w = vec4(0.0);
#ifdef PS_SMAABlend
  // A step of a diagonal line takes its line's areas for its top edge; a left edge that is a
  // line's step down has no straight line of its own.
  int sx = SmaaOnDiagonal(p, 1) ? 1 : SmaaOnDiagonal(p, -1) ? -1 : 0;
  if (sx != 0) w.xy = SmaaDiagonalAreas(p, sx), e.g = 0.0;
  if (SmaaOnDiagonal(p, -1) || SmaaOnDiagonal(p - ivec2(1, 0), 1)) e.r = 0.0;
#endif
  if (e.g > 0.5) w.xy = LineAreas(p, ivec2(1, 0), ivec2(0, -1), 1, 0);
  if (e.r > 0.5) w.zw = LineAreas(p, ivec2(0, 1), ivec2(-1, 0), 0, 1);
  outColor = w;
}
#endif

#if defined(PS_MLAA) || defined(PS_SMAA)
// The weight component of the pixel at, 0 past the borders.
float SmaaWeight(ivec2 at, int component) {
  return any(lessThan(at, ivec2(0))) || any(greaterThanEqual(at, textureSize(Col1, 0))) ? 0.0 : texelFetch(Col1, at, 0)[component];
}
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 own = texelFetch(Col1, p, 0);
  vec2 up_down = vec2(own.y, SmaaWeight(p + ivec2(0, 1), 0)), left_right = vec2(own.w, SmaaWeight(p + ivec2(1, 0), 2));
  float rows = max(up_down.x, up_down.y), cols = max(left_right.x, left_right.y);
  if (max(rows, cols) <= 0.0) {
    outColor = texelFetch(Col, p, 0);
    return;
  }
  bool across_rows = rows >= cols;
  vec2 w = across_rows ? up_down : left_right, axis = across_rows ? vec2(0.0, PixSize.y) : vec2(PixSize.x, 0.0);
  vec2 centre = (vec2(p) + 0.5) * PixSize;
  vec4 before = textureLod(Col, centre - axis * w.x, 0.0), after = textureLod(Col, centre + axis * w.y, 0.0);
  outColor = (before * w.x + after * w.y) / (w.x + w.y);
}
#endif
