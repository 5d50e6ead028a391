// The shader file "Water": water surfaces and what the renderer does with them afterwards.
//
// Surfaces (ps Surface): the infinite plane (vs Plane, the "Ocean" techniques) and water meshes
// (vs Mesh: lakes, and rivers whose texture runs along the mesh's first texture coordinates,
// moved by "WaterFlow"). The plane is a grid over the unit square in screen space: each vertex
// is the point of the plane ("WaterPlnPos", "WaterPlnNrm", view space) seen through its screen
// position, whose rows span the part of the screen the water covers ("WaterYMulAdd"); with a
// bump map ("Nrm1", its channel picked by "WaterBumpDot") the surface rises and falls by
// "WaterWave" along the plane's normal. Texture coordinates come from world x and z (the
// inverse of the rigid "MatrixCam") moved by "WaterOfs".
//
// The surface: the normal image "Nrm" at two scales and drifts ("WaterScaleNrm"), the colour
// "WaterCol" times the colour image "Col" ("WaterScaleDif"; "WaterMaps" tells which of the two
// images the material has, the others count as flat and white), the scene behind it ("Col1", the
// refraction copy) shifted by the normal ("WaterRfr"), thickened towards the water colour by
// "WaterDns" (x: the share the water keeps per unit of depth, y: the least share), reflection
// by the Fresnel term ("WaterFresnelPow", "WaterFresnelRough", "WaterFresnelColor"): the
// renderer's reflection ("Col2" through "WaterRflMulAdd", kept inside "WaterClamp", strength
// "WaterRfl", refracted by "WaterRfrRfl") and, with F, the reflection cube "Rfl"
// ("WaterRflFake").
// - Techniques without L draw into the water's separate targets: the unlit water colour (alpha
//   its share over the scene) and the normal (EncodeNormal, alpha 1); the renderer fills the
//   water's depth target afterwards and the lights its light buffer; "Apply" puts them onto the
//   scene. L techniques draw directly onto the scene, lit by the first directional
//   light ("Light_dir") and "AmbColor", with the specular "WaterSpc" sharpened by
//   "WaterRgh_2"; the number is the light's shadow cascades (0 unshadowed); S reads the scene's
//   linear depth "Pos" for the water's thickness (else a fixed thickness of 1).
// Apply (vs Quad): the water colour "Col" lit by its light buffer "Lum" (ambient and lights)
//   over the scene "Col1" (shifted by the normal "Nrm" tilted from "WaterPlnNrm", "WaterRfr"),
//   with the Fresnel term of "WaterFresnelColor" and, with R, the renderer's reflection; D takes
//   the view direction from the water's depth "Pos", else the view axis.
// Under (vs Quad): the scene ("Col") seen from under water. The way from the eye to each pixel's
//   position (the linear depth "Pos") counts only where it runs below the surface ("WaterPlnPos",
//   "WaterPlnNrm", view space); over that length d the water's share grows from "WaterDns".y
//   by 1 - (1 - "WaterDns".x)^d (the underwater densities) and its colour runs from
//   "WaterUnderCol0" near to "WaterUnderCol1" far; "WaterUnder" scales the share. Without R the
//   tint is blended over the scene (its share as alpha); R draws the scene shifted by
//   "WaterUnderRfr" along a wave moving with "Step" into a new target, tinted.
#include "Params.h"
#include "ShadowTerms.h"

VARY(0) vec2 uv;
VARY(1) vec3 viewPos;
VARY(2) vec3 viewNrm;

#ifdef PS
layout(location = 0) out vec4 outColor;
#if !defined(LIGHT) && defined(PS_Surface)
layout(location = 1) out vec4 outNormal;
#endif
vec3 EncodeNormal(vec3 n) { return n * 0.5 + 0.5; }
vec3 DecodeNormal(vec3 e) { return normalize(e * 2.0 - 1.0); }
#endif

// The world position of a view position (MatrixCam is rigid), and a world direction in view space.
vec3 WaterWorld(vec3 v) {
  return MatrixCam[0].xyz * (v.x - MatrixCam[0].w) + MatrixCam[1].xyz * (v.y - MatrixCam[1].w) + MatrixCam[2].xyz * (v.z - MatrixCam[2].w);
}
vec3 WaterViewDir(vec3 d) { return vec3(dot(MatrixCam[0].xyz, d), dot(MatrixCam[1].xyz, d), dot(MatrixCam[2].xyz, d)); }

#ifdef VS_Plane
layout(location = ATTR_POSITION) in vec3 vtxPos;
void main() {
  // Screen position of the grid vertex: x across, rows over the water's share of the height.
  vec2 t = vec2(vtxPos.x, vtxPos.y * WaterYMulAdd.x + WaterYMulAdd.y);
  vec2 ndc = vec2(t.x * 2.0 - 1.0, 1.0 - t.y * 2.0);
  vec3 ray = vec3((ndc.x - MatrixProj[0].w) / MatrixProj[0].x, (ndc.y - MatrixProj[1].w) / MatrixProj[1].y, 1.0);
  float along = dot(ray, WaterPlnNrm);
  float dist = dot(WaterPlnPos, WaterPlnNrm) / (abs(along) > 1e-6 ? along : 1e-6);
  vec3 p = ray * clamp(dist, 0.0, 1e6);
  vec3 w = WaterWorld(p);
  uv = w.xz + WaterOfs;
  p += WaterPlnNrm * ((dot(textureLod(Nrm1, uv / WaterScaleBump, 0.0), WaterBumpDot) - 0.5) * WaterWave);
  viewPos = p;
  viewNrm = WaterPlnNrm;
  gl_Position = vec4(p, 1.0) * MatrixProj;
}
#endif

#ifdef VS_Mesh
layout(location = ATTR_POSITION) in vec3 vtxPos;
layout(location = ATTR_TEXCOORD0) in vec2 vtxTex;
void main() {
  viewPos = vec4(vtxPos, 1.0) * MatrixOC[0];
  viewNrm = vec4(0.0, 1.0, 0.0, 0.0) * MatrixOC[0];
#ifdef RIVER
  uv = vtxTex + vec2(0.0, WaterFlow);
#else
  uv = vtxPos.xz + WaterOfs;
#endif
  gl_Position = vec4(viewPos, 1.0) * MatrixProj;
}
#endif

#ifdef VS_Quad
layout(location = ATTR_POSITION) in vec2 vtxPos;
layout(location = ATTR_TEXCOORD0) in vec2 vtxTex;
void main() {
  gl_Position = vec4(vtxPos, 0.0, 1.0);
  uv = vtxTex;
  viewPos = vec3(0.0);
  viewNrm = vec3(0.0, 1.0, 0.0);
}
#endif

#ifdef PS
// Target coordinates of this pixel (window rows run the way the targets' rows do).
vec2 WaterScreen() { return gl_FragCoord.xy / RTSizeI; }
// The renderer's reflection at target coordinates t moved by offset.
vec3 WaterReflection(vec2 t, vec2 offset) {
  vec2 r = clamp(t * WaterRflMulAdd.xy + WaterRflMulAdd.zw + offset, WaterClamp.xy, WaterClamp.zw);
  return texture(Col2, r).rgb;
}
// The Fresnel weight of reflection for view direction e (towards the eye) and normal n.
float WaterFresnel(vec3 n, vec3 e) {
  float c = 1.0 - max(dot(n, e), 0.0);
  return clamp(pow(c, WaterFresnelPow) + pow(c, WaterFresnelRough) * 0.25, 0.0, 1.0);
}
#endif

#ifdef PS_Surface
void main() {
  vec3 up = normalize(viewNrm);
  // The normal image at two scales, drifting apart; its xy tilt the surface.
  vec2 a = texture(Nrm, uv / WaterScaleNrm + vec2(WaterFlow * 0.01, 0.0)).xy * 2.0 - 1.0;
  vec2 b = texture(Nrm, uv / (WaterScaleNrm * 1.7) - vec2(0.0, WaterFlow * 0.013)).xy * 2.0 - 1.0;
  vec2 tilt = (a + b) * 0.5 * WaterMaps.y;
  vec3 tx = normalize(WaterViewDir(vec3(1.0, 0.0, 0.0)) - up * dot(WaterViewDir(vec3(1.0, 0.0, 0.0)), up));
  vec3 tz = cross(tx, up);
  vec3 n = normalize(up + tx * tilt.x + tz * tilt.y);
  vec3 e = normalize(-viewPos);

  vec2 t = WaterScreen();
  vec2 shift = tilt * WaterRfr;
  vec3 behind = texture(Col1, t + shift).rgb;
#ifdef DEPTH
  float thick = max(texture(Pos, t + shift).r - viewPos.z, 0.0);
#else
  float thick = 1.0;
#endif
  float share = clamp(WaterDns.y + (1.0 - pow(1.0 - WaterDns.x, thick)) * (1.0 - WaterDns.y), 0.0, 1.0);
  vec3 water = WaterCol * mix(vec3(1.0), texture(Col, uv / WaterScaleDif).rgb, WaterMaps.x);

  float fresnel = WaterFresnel(n, e);
  vec3 mirror = WaterReflection(t, tilt * WaterRfrRfl) * WaterRfl;
#ifdef FAKE
  vec3 r = reflect(-e, n);
  mirror += texture(Rfl, WaterWorld(r) - WaterWorld(vec3(0.0))).rgb * WaterRflFake;
#endif
  mirror = mirror * fresnel + WaterFresnelColor * fresnel;

#ifdef LIGHT
  float lit = 1.0;
#if LIGHT > 0 && CASCADES > 0
  lit = ShdDirAt(viewPos, CASCADES);
#endif
  vec3 light = AmbColor.rgb + Light_dir.color * max(dot(n, Light_dir.dir), 0.0) * lit;
  float spec = pow(max(dot(reflect(-Light_dir.dir, n), e), 0.0), 64.0 / max(WaterRgh_2 * 2.0, 0.05)) * WaterSpc * lit;
  vec3 surface = mix(behind, water * light, share) + mirror + Light_dir.color * spec;
  outColor = vec4(surface, 1.0);
#else
  outColor = vec4(water, share);
  outNormal = vec4(EncodeNormal(n), 1.0);
#endif
}
#endif

#ifdef PS_Apply
void main() {
  vec4 water = texture(Col, uv);
  if (water.a <= 0.0) discard;
  vec3 n = DecodeNormal(texture(Nrm, uv).xyz);
  vec2 tilt = (n - WaterPlnNrm * dot(n, WaterPlnNrm)).xy;
#ifdef DEPTH
  vec3 e = normalize(-ShdViewPos(uv));
#else
  vec3 e = vec3(0.0, 0.0, -1.0);
#endif
  vec3 behind = texture(Col1, uv + tilt * WaterRfr).rgb;
  vec3 surface = mix(behind, water.rgb * texture(Lum, uv).rgb, water.a);
  vec3 mirror = WaterFresnelColor;
#ifdef REFLECT
  mirror += WaterReflection(uv, tilt * WaterRfrRfl) * WaterRfl;
#endif
  outColor = vec4(surface + mirror * WaterFresnel(n, e), 1.0);
}
#endif

#ifdef PS_Under
void main() {
  vec2 t = uv;
#ifdef REFRACT
  t += vec2(sin(uv.y * 40.0 + Step), cos(uv.x * 40.0 + Step)) * WaterUnderRfr;
#endif
  vec3 p = ShdViewPos(t);
  // Heights above the surface of the eye (the view's origin) and of p; the share of the way
  // between them that lies below it.
  float h0 = -dot(WaterPlnPos, WaterPlnNrm), h1 = dot(p - WaterPlnPos, WaterPlnNrm);
  float below = h0 < 0.0 ? (h1 < 0.0 ? 1.0 : h0 / (h0 - h1)) : (h1 < 0.0 ? h1 / (h1 - h0) : 0.0);
  float far = 1.0 - pow(1.0 - WaterDns.x, length(p) * below);
  vec3 tint = mix(WaterUnderCol0, WaterUnderCol1, far);
  float share = clamp((WaterDns.y + far * (1.0 - WaterDns.y)) * WaterUnder, 0.0, 1.0);
#ifdef REFRACT
  vec4 scene = texture(Col, t);
  outColor = vec4(mix(scene.rgb, tint, share), scene.a);
#else
  outColor = vec4(tint, share);
#endif
}
#endif
