// The shader file "Volumetric Lights": the light that the air scatters towards the camera along
// each view ray, gathered per light into the renderer's volumetric target (a quarter of the
// render size, lights added), and that target put onto the scene.
//
// Gathering (entries Quad of EffectPass.h, VolDir, VolLocal): the ray runs from the camera to
// the scene's surface behind the pixel (ShdViewPos, the linear depth "Pos"); VolSteps points
// along the part of it the light reaches are lit by the light's fall and its shadow maps
// (ShadowTerms.h, "ShdOpacity").
// - Directional (VolDir1-6, CASCADES cascades; C: CLOUDS, the clouds' shadow map "ShdMap1", its
//   alpha the light let through, multiplied in): the ray up to the shadow range "ShdRange"; f is
//   its lit length over "ShdRange" (0..1), and the air brings colour x vol x f^volExponent,
//   towards the light x 1 and away from it x (1 - volMix) (mixed by the cosine between).
// - Point, square, cone (VolLocal, KIND 2, 3, 4): the ray inside the ball the light reaches
//   ("Light_point_range", the square's range, the cone's length around its apex); the
//   light's fall at each lit point, integrated over the ray's length in units of that reach, times
//   vol (already times the shadow opacity), at most volMax, times the colour.
// Putting on (entries Quad, Apply): the target "Col" at most "VolMax"; Volumetric blends the scene
// towards it (alpha the largest component, with ALPHA_BLEND_DEC), VolumetricA (ADD) adds it.
#include "EffectPass.h"
#include "LightTerms.h"
#include "ShadowTerms.h"

#if defined(PS_VolDir) || defined(PS_VolLocal)
const int VolSteps = 32;

// The pixel's view ray: its unit direction u, and its length to the scene; none (discarded)
// without a scene depth.
float VolRay(out vec3 u) {
  vec3 end = ShdViewPos(uv);
  float len = length(end);
  if (len <= 0.0) discard;
  u = end / len;
  return len;
}
#endif

#ifdef PS_VolDir
void main() {
  vec3 u;
  float len = VolRay(u);
  float reach = min(len, ShdRange), step_len = reach / float(VolSteps), lit = 0.0;
  for (int i = 0; i < VolSteps; i++) {
    vec3 p = u * ((float(i) + 0.5) * step_len);
    vec4 s = ShdDirCoord(p, CASCADES);
    float light = ShdTest(s.xyz, s.w);
#ifdef CLOUDS
    light *= texture(ShdMap1, s.xyz).a;
#endif
    lit += ShdOpaque(light);
  }
  float f = clamp(lit * step_len / ShdRange, 0.0, 1.0);
  float towards = dot(u, Light_dir.dir) * 0.5 + 0.5;
  float amount = Light_dir.vol * pow(f, Light_dir.volExponent) * mix(1.0, towards, Light_dir.volMix);
  outColor = vec4(Light_dir.color * amount, 0.0);
}
#endif

#ifdef PS_VolLocal
void main() {
  vec3 u;
  float len = VolRay(u);
  // The ball the light reaches: its centre seen from the camera, in view space.
#if KIND == 2
  float range = Light_point_range;
  vec3 centre = Light_point.pos;
#elif KIND == 3
  float range = Light_sqr.range;
  vec3 centre = Light_sqr.pos;
#else
  float range = Light_cone.length;
  vec3 centre = -(mat3(Light_cone.mtrx) * LightConeLocal(vec3(0.0)));  // the apex (a rigid frame)
#endif
  float b = dot(u, centre), h = b * b - dot(centre, centre) + range * range;
  if (h <= 0.0 || range <= 0.0) discard;
  float t0 = max(b - sqrt(h), 0.0), t1 = min(b + sqrt(h), len);
  if (t1 <= t0) discard;
  float step_len = (t1 - t0) / float(VolSteps), sum = 0.0;
  for (int i = 0; i < VolSteps; i++) {
    vec3 p = u * (t0 + (float(i) + 0.5) * step_len);
#if KIND == 2
    vec3 d = p - centre;
    float fall = LightPointFall(max(dot(d, d), 1e-8)), light = ShdPntAt(p);
#elif KIND == 3
    vec3 d = p - centre;
    float fall = LightSqrFall(max(dot(d, d), 1e-8)), light = ShdPntAt(p);
#else
    float fall = LightConeFall(LightConeLocal(p)), light = ShdConeAt(p);
#endif
    sum += fall * ShdOpaque(light);
  }
  float in_air = sum * step_len / range;
#if KIND == 2
  outColor = vec4(Light_point.color * min(Light_point.vol * in_air, Light_point.volMax), 0.0);
#elif KIND == 3
  outColor = vec4(Light_sqr.color * min(Light_sqr.vol * in_air, Light_sqr.volMax), 0.0);
#else
  outColor = vec4(Light_cone.color * min(Light_cone.vol * in_air, Light_cone.volMax), 0.0);
#endif
}
#endif

#ifdef PS_Apply
void main() {
  vec3 v = min(texture(Col, uv).rgb, VolMax);
#ifdef ADD
  outColor = vec4(v, 0.0);
#else
  float a = max(v.r, max(v.g, v.b));
  outColor = vec4(a > 0.0 ? v / a : vec3(0.0), a);
#endif
}
#endif
