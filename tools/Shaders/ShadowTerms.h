// The shadow of each kind of light at a view-space position, shared by the shadow passes of
// "Main" (which fill the screen-space shadow buffer), the shadowed light kinds of the material
// files (which read the maps while they draw) and the volumetric lights (which read them along
// view rays). 1 lit, 0 in shadow. Included after Params.h. ShdViewPos gives the view-space
// position behind a pixel of a full-screen pass from the linear depth "Pos".
//
// The shadow cube "ShdMap" holds in each texel the depth along its view of the nearest caster
// (twice the view's range where nothing was drawn). Directional cascades: "ShdMatrix4[i]" takes
// a view position to the cube direction of cascade i (xyz) and its depth along the light less
// the bias (w); the cascade is the first whose end "ShdStep[i]" is not nearer than the
// position. Point and square lights: "ShdMatrix" gives the vector from the light in the cube's
// axes, whose largest component is the depth of its face. Cone lights: "ShdMatrix4[0]" gives the
// direction into the cone's face and the depth; outside the cone nothing is shadowed. Point and
// cone depths are compared less four texels of their own. Pixel stages only; included once.

#ifndef SHADOW_TERMS
#define SHADOW_TERMS
#ifdef PS
// The view-space position of the pixel at target coordinates t from the linear depth "Pos":
// the viewport's centre and size ("Viewport" 1 and 2) give its clip position, which the
// projection's x, y and w columns take back to the view, with the shift a stereo eye's lens
// offset puts on x (the z row's x).
vec3 ShdViewPos(vec2 t) {
  float z = texture(Pos, t).r;
  vec2 ndc = vec2((t.x - Viewport[1].z) * 2.0 / Viewport[2].x, (Viewport[1].w - t.y) * 2.0 / Viewport[2].y);
  float w = z * MatrixProj[3].z + MatrixProj[3].w;
  return vec3((ndc.x * w - z * MatrixProj[0].z - MatrixProj[0].w) / MatrixProj[0].x,
              (ndc.y * w - z * MatrixProj[1].z - MatrixProj[1].w) / MatrixProj[1].y, z);
}

// 1 when the cube's caster at direction d is not nearer than depth.
float ShdTest(vec3 d, float depth) { return depth <= texture(ShdMap, d).r ? 1.0 : 0.0; }

// The cube direction (xyz, inside the cube) and biased depth (w) of p in its cascade.
vec4 ShdDirCoord(vec3 p, int cascades) {
  int i = 0;
  while (i < cascades - 1 && p.z > ShdStep[i]) i++;
  vec4 s = vec4(p, 1.0) * ShdMatrix4[i];
  return vec4(clamp(s.xyz, -1.0, 1.0), s.w);
}

float ShdDirAt(vec3 p, int cascades) {
  vec4 s = ShdDirCoord(p, cascades);
  return ShdTest(s.xyz, s.w);
}

// The point and cone depths less their bias.
float ShdBiased(float depth) { return depth * (1.0 - 8.0 / float(textureSize(ShdMap, 0).x)); }

float ShdPntAt(vec3 p) {
  vec3 d = vec4(p, 1.0) * ShdMatrix;
  return ShdTest(d, ShdBiased(max(abs(d.x), max(abs(d.y), abs(d.z)))));
}

float ShdConeAt(vec3 p) {
  vec4 s = vec4(p, 1.0) * ShdMatrix4[0];
  vec3 a = abs(s.xyz);
  bool inside = s.w > 0.0 && max(a.x, max(a.y, a.z)) <= s.w * 1.0001;
  return inside ? ShdTest(s.xyz, ShdBiased(s.w)) : 1.0;
}

// The shadow of a light kind (1 directional over cascades, 2 point or square, 4 cone) at p.
float ShdAt(vec3 p, int kind, int cascades) { return kind == 1 ? ShdDirAt(p, cascades) : kind == 4 ? ShdConeAt(p) : ShdPntAt(p); }

// The same softened for passes that read the maps at the pixel themselves: the mean over the
// (2 r + 1)² neighbouring pixels' points of the surface (r = "ShdSoft"), as the shadow buffer's
// blur gives the passes that read it. Called in uniform control flow (screen derivatives).
float ShdSoftAt(vec3 p, int kind, int cascades) {
  vec3 dx = dFdx(p), dy = dFdy(p);
  int r = int(ShdSoft);
  if (r <= 0) return ShdAt(p, kind, cascades);
  float sum = 0.0;
  for (int y = -r; y <= r; y++)
    for (int x = -r; x <= r; x++) sum += ShdAt(p + dx * float(x) + dy * float(y), kind, cascades);
  float n = float(2 * r + 1);
  return sum / (n * n);
}

// A light's factor for a shadow value: the shadow opacity "ShdOpacity" of it.
float ShdOpaque(float shadow) { return shadow * ShdOpacity + (1.0 - ShdOpacity); }
#endif
#endif
