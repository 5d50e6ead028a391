// The sky, sun rays, fog and volume passes of "Main" (included by Main.glsl; Main.tech lists them).
//
// Sky (entries Sky, SKY defined): the inside-out sky ball drawn around the camera through
// "MatrixOC[0]"; its object-space position is the world direction. SKY_FLAT puts it at the far
// depth (drawn where nothing else was), else it fades in over the scene by the linear depth
// "Pos" ("SkyFracMulAdd": sky weight = z x + y). The gradient runs from "SkyHorCol" at and below
// the horizon to "SkySkyCol" upwards, by 1 - (1 - up)^"SkyHorExp" (SKY_DENSITY: that weight
// raised to "SkyDnsExp"); SKY_VERT computes it per vertex. SKY_STARS shows the cube "Cub" turned
// by "SkyStarOrn" through the colours' alpha. SKY_BOX 1 or 2 draws the cube "Rfl" (2: blended
// with "Cub" by "SkyBoxBlend") instead of the gradient. SKY_CLOUDS (flat only) covers it with the
// four layered clouds merged into the sky (CloudLayers.h; layers not drawn have colour 0).
//
// Fog and volumes (vertex entry Vol, VOL_PASS defined): view rays with z = 1, from the
// rasterised volume mesh (VOL_MESH) or the full target; the scene's view-space depth from "Pos".
// A fog covering a ray length L blends its colour with alpha 1 - (1 - density)^L.
#ifdef SKY
VARY(7) vec3 rayDir;
#endif
#ifdef SKY_VERT
VARY(8) vec4 skyVtxCol;
#endif

#if defined(PS) && (defined(SKY) || defined(VOL_PASS))
// The scene's view-space depth at this pixel: the linear depth "Pos", which the full-target
// passes (ShaderTech::draw) receive as their source "Col" (but decals, whose source is their
// image); per sample that of the sample (SkyFogSamples.glsl).
float sceneDepth() {
#ifdef PER_SAMPLE
  return sampleViewDepth();
#elif defined(VOL_PASS) && !defined(VOL_MESH) && !defined(DECAL)
  return texelFetch(Col, ivec2(gl_FragCoord.xy), 0).r;
#else
  return texelFetch(Pos, ivec2(gl_FragCoord.xy), 0).r;
#endif
}
#endif

#ifdef SKY
vec4 skyGradient(vec3 dir) {
  float s = 1.0 - pow(1.0 - clamp(normalize(dir).y, 0.0, 1.0), SkyHorExp);
#ifdef SKY_DENSITY
  s = pow(s, SkyDnsExp);
#endif
  vec4 c = mix(SkyHorCol, SkySkyCol, s);
  // The sun's highlight: "SkySunHighlight" x towards "SkySunPos", y away from it.
  float toward = dot(normalize(dir), SkySunPos);
  c.rgb *= 1.0 + SkySunHighlight.x * max(toward, 0.0) + SkySunHighlight.y * max(-toward, 0.0);
  return c;
}
#endif

#ifdef VS_Sky
void main() {
  vec3 view = vec4(vtxPos, 1.0) * MatrixOC[0];
  gl_Position = vec4(view, 1.0) * MatrixProj;
#ifdef SKY_FLAT
  gl_Position.z = gl_Position.w;
#else
  gl_Position.z = min(gl_Position.z, gl_Position.w);
#endif
  rayDir = vtxPos;
#ifdef SKY_VERT
  skyVtxCol = skyGradient(vtxPos);
#endif
}
#endif

#ifdef PS_Sky
#ifdef SKY_CLOUDS
#define LAYERS 4
#include "CloudLayers.h"
#endif
void main() {
#if SKY_BOX == 2
  vec4 c = mix(texture(Rfl, rayDir), texture(Cub, rayDir), SkyBoxBlend);
#elif SKY_BOX == 1
  vec4 c = texture(Rfl, rayDir);
#else
#ifdef SKY_VERT
  vec4 c = skyVtxCol;
#else
  vec4 c = skyGradient(rayDir);
#endif
#ifdef SKY_STARS
  c.rgb = mix(texture(Cub, rayDir * SkyStarOrn).rgb, c.rgb, c.a);
#endif
#endif
#ifdef SKY_CLOUDS
  vec4 clouds = cloudLayers(rayDir);
  c.rgb = mix(c.rgb, clouds.rgb, clouds.a);
#endif
#ifdef SKY_FLAT
  outColor = vec4(c.rgb, 1.0);
#else
  outColor = vec4(c.rgb, clamp(sceneDepth() * SkyFracMulAdd.x + SkyFracMulAdd.y, 0.0, 1.0));
#endif
}
#endif

// The passes of fog and volumes (entry Vol): the volume mesh through "MatrixOC[0]" (VOL_MESH),
// else the full-target quad of ShaderTech::draw. SHAPE passes the shape's unit space (ball:
// radius 1, boxes: -1..1) as seen from view space: "MatrixOC[0]" inverted.
#ifdef VOL_PASS
VARY(9) vec3 volRay;
#endif
#ifdef SHAPE
VARY(10) mat3 shapeInv;
VARY(13) vec3 shapeCam;
#endif

#ifdef VS_Vol
void main() {
#ifdef VOL_MESH
  volRay = vec4(vtxPos, 1.0) * MatrixOC[0];
  gl_Position = vec4(volRay, 1.0) * MatrixProj;
#else
  // The quad's corners are in clip space of the viewport (the view, or a stereo eye's half):
  // the view at z = 1 behind them, through the projection's columns with an eye's lens shift.
  gl_Position = vec4(vtxPos, 0.0, 1.0);
  float w = MatrixProj[3].z + MatrixProj[3].w;
  volRay = vec3((vtxPos.x * w - MatrixProj[0].z - MatrixProj[0].w) / MatrixProj[0].x,
                (vtxPos.y * w - MatrixProj[1].z - MatrixProj[1].w) / MatrixProj[1].y, 1.0);
#endif
#ifdef SHAPE
  shapeInv = inverse(transpose(mat3(MatrixOC[0][0].xyz, MatrixOC[0][1].xyz, MatrixOC[0][2].xyz)));
  shapeCam = shapeInv * -vec3(MatrixOC[0][0].w, MatrixOC[0][1].w, MatrixOC[0][2].w);
#endif
}
#endif

#if defined(PS) && defined(VOL_PASS)
// The view ray of this pixel, scaled to z = 1.
vec3 viewRay() { return volRay / volRay.z; }
// The share of the light a fog of density takes over a length l.
float fogCover(float density, float l) { return 1.0 - pow(1.0 - density, l); }
#endif

#if defined(PS) && defined(SHAPE)
// The part [t0, t1] (in view z) of the ray t x dir inside the unit shape, cut to the scene's
// depth; t1 <= t0 when it misses.
vec2 shapeSpan(vec3 dir) {
  vec3 o = shapeCam, d = shapeInv * dir;
#ifdef BALL
  float a = dot(d, d), b = dot(d, o), c = dot(o, o) - 1.0, disc = b * b - a * c;
  if (disc < 0.0) return vec2(1.0, 0.0);
  float r = sqrt(disc);
  vec2 t = vec2(-b - r, -b + r) / a;
#else
  vec3 t0 = (-sign(d) - o) / d, t1 = (sign(d) - o) / d;
  vec2 t = vec2(max(max(t0.x, t0.y), t0.z), min(min(t1.x, t1.y), t1.z));
#endif
  return vec2(max(t.x, 0.0), min(t.y, sceneDepth()));
}
// A point of the ray in the shape's unit space.
vec3 shapePoint(vec3 dir, float t) { return shapeCam + shapeInv * (dir * t); }
#endif

// The global fog over the scene's depth.
#ifdef PS_Fog
void main() {
  float l = sceneDepth() * length(viewRay());
  outColor = vec4(FogColor_Density.rgb, fogCover(FogColor_Density.w, l));
}
#endif

// Local fog in a ball or box; HEIGHT thickens it towards the box's bottom (weight (1 - y) / 2 at
// the span's middle).
#ifdef PS_LocalFog
void main() {
  vec3 dir = viewRay();
  vec2 t = shapeSpan(dir);
  if (t.y <= t.x) discard;
  float l = (t.y - t.x) * length(dir);
#ifdef HEIGHT
  l *= clamp(0.5 - 0.5 * shapePoint(dir, 0.5 * (t.x + t.y)).y, 0.0, 1.0);
#endif
  outColor = vec4(LocalFogColor_Density.rgb, fogCover(LocalFogColor_Density.w, l));
}
#endif

// A 3-D image "Vol" marched front to back through the box: value v (red) blends "Color[0]" to
// "Color[1]" and absorbs by density^(v densityScale step); samples grow with the span's share of
// the box's diagonal, from "Volume".samples up to "Volume".samplesMax.
#ifdef PS_Volume
void main() {
  vec3 dir = viewRay();
  vec2 t = shapeSpan(dir);
  if (t.y <= t.x) discard;
  vec3 a = shapePoint(dir, t.x), b = shapePoint(dir, t.y);
  float share = length(b - a) / (2.0 * sqrt(3.0));
  int n = int(clamp(Volume.samplesMax * share, Volume.samples, Volume.samplesMax));
  float step_len = (t.y - t.x) * length(dir) / float(n), keep = 1.0;
  vec3 col = vec3(0.0);
  for (int i = 0; i < n; i++) {
    vec3 p = mix(a, b, (float(i) + 0.5) / float(n));
    float v = texture(Vol, p * 0.5 + 0.5).r;
    float alpha = fogCover(Volume.density, v * Volume.densityScale * step_len);
    col += keep * alpha * mix(Color[0].rgb, Color[1].rgb, v);
    keep *= 1.0 - alpha;
  }
  float cover = 1.0 - keep;
  outColor = vec4(cover > 0.0 ? col / cover : col, cover);
}
#endif

// The sun's rays: how much sky (the linear depth, source "Col", at the far plane) lies along the way from the
// pixel to the sun ("Sun".screen, target coordinates), nearer samples weighing more, fading with
// the distance to the sun; "Sun".color times that coverage raised to "Sun".power. HIGH takes
// twice the samples and reads the sun-ray mask instead: the linear depth over the far distance
// (SunRaysPre, a quad at the far depth: after the blended objects a GREATER test redraws it
// where they wrote depth), which the clouds drawn over the sky lower.
#if defined(PS) && (defined(PS_SunRays) || defined(PS_SunRaysPre))
float sunRaysFar() { return MatrixProj[2].w / (1.0 - MatrixProj[2].z); }
#endif
#ifdef PS_SunRaysPre
void main() { outColor = vec4(vec3(texelFetch(Col, ivec2(gl_FragCoord.xy), 0).r / sunRaysFar()), 1.0); }
#endif
#ifdef PS_SunRays
void main() {
#ifdef HIGH
  float far_z = 0.999;
#else
  float far_z = 0.999 * sunRaysFar();
#endif
#ifdef HIGH
  const int n = 48;
#else
  const int n = 24;
#endif
  vec2 step = (Sun.screen - uv) / float(n);
  float sum = 0.0, total = 0.0, w = 1.0;
  for (int i = 0; i < n; i++) {
    vec2 p = uv + step * float(i);
    if (p == clamp(p, 0.0, 1.0) && texture(Col, p).r >= far_z) sum += w;
    total += w;
    w *= 0.96;
  }
  float fade = clamp(1.0 - length(Sun.screen - uv), 0.0, 1.0);
  outColor = vec4(Sun.color * pow(sum / total, Sun.power) * fade, 0.0);
}
#endif

// The reduced-resolution rays' mask softened while it is added to the scene (SunRaysSoft): a
// tent of 3 x 3 of its texels ("PixSize") around the pixel, times "Color[0]" plus "Color[1]".
#ifdef PS_SunRaysSoft
void main() {
  vec4 sum = vec4(0.0);
  for (int y = -1; y <= 1; y++)
    for (int x = -1; x <= 1; x++) sum += texture(Col, uv + vec2(x, y) * PixSize) * float((2 - abs(x)) * (2 - abs(y)));
  outColor = sum / 16.0 * Color[0] + Color[1];
}
#endif
