// The shadow of each kind of light at a view-space position, shared by the shadow passes of
// "Main" (which fill the screen-space shadow buffer) and the shadowed light kinds of the material
// files (which read the maps while they draw). 1 lit, 0 in shadow. Included after Params.h.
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
// 1 when the cube's caster at direction d is not nearer than depth.
float ShdTest(vec3 d, float depth) { return depth <= texture(ShdMap, d).r ? 1.0 : 0.0; }

float ShdDirAt(vec3 p, int cascades) {
  int i = 0;
  while (i < cascades - 1 && p.z > ShdStep[i]) i++;
  vec4 s = vec4(p, 1.0) * ShdMatrix4[i];
  return ShdTest(clamp(s.xyz, -1.0, 1.0), s.w);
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

// A light's factor for a shadow value: the shadow opacity "ShdOpacity" of it.
float ShdOpaque(float shadow) { return shadow * ShdOpacity + (1.0 - ShdOpacity); }
#endif
#endif
