// The cloud shader files "Layered Clouds" and "Volumetric Clouds".
//
// Layered clouds (entries Dome, Layers): the inside-out dome around the camera through
// "MatrixOC[0]"; its object-space position is the world direction d, along which LAYERS cloud
// layers are seen (CloudLayers.h). With DEPTH_BLEND they fade behind the scene by the linear
// depth "Pos" ("SkyFracMulAdd" of the scene's fade: 1 - it is the sky's share).
//
// Volumetric clouds (entries Ray, March, Show): view rays with z = 1 of the full target. The
// cloud layer lies between "Cloud".height and height + shape2 above the camera (view-range
// units); "Vol" (red) is its density, x and z repeating every 1 / shape0 ranges, moved by
// "Cloud".offset, y across the layer's thickness; DETAIL multiplies "Vol1" sampled 4 times finer.
// A step of length l (world units) covers 1 - (1 - density)^(v l); the colour runs from
// "Cloud".colorA at the layer's bottom to colorB at its top. The march stops at the scene's depth.
//
// Cloud shadow (entries MapRay, Map): drawn into a face of the cloud shadow map over the
// orthographic shadow view of a directional light ("MatrixCam" its world-to-view matrix, its z
// axis the light's way, "MatrixProj" its projection). Each texel's line along the light crosses
// the whole cloud layer; the light that passes it, keep, leaves 1 - "Cloud".shadow (1 - keep) in
// every channel (1 lit). Points above the layer are treated as lying below it.
#include "Params.h"

#ifdef VS
layout(location = ATTR_POSITION) in VTX_POS vtxPos;
#ifdef TEX
layout(location = ATTR_TEXCOORD0) in vec2 vtxTex;
#endif
#endif
#ifdef PS
layout(location = 0) out vec4 outColor;
#ifdef RAYS_MASK
layout(location = 1) out vec4 outMask;
#endif
#endif

VARY(0) vec3 cloudRay;  // Dome: the world direction; Ray: the view ray; MapRay: the texel's view point
#ifdef TEX
VARY(1) vec2 uv;
#endif

#ifdef VS_Dome
void main() {
  vec3 view = vec4(vtxPos, 1.0) * MatrixOC[0];
  gl_Position = vec4(view, 1.0) * MatrixProj;
  cloudRay = vtxPos;
}
#endif

#ifdef PS_Layers
#include "CloudLayers.h"
void main() {
  vec4 c = cloudLayers(cloudRay);
  float a = c.a;
#ifdef DEPTH_BLEND
  a *= 1.0 - clamp(texelFetch(Pos, ivec2(gl_FragCoord.xy), 0).r * SkyFracMulAdd.x + SkyFracMulAdd.y, 0.0, 1.0);
#endif
  outColor = vec4(c.rgb, a);
#ifdef RAYS_MASK
  outMask = vec4(0.0, 0.0, 0.0, a);
#endif
}
#endif

#ifdef VS_Ray
void main() {
  gl_Position = vec4(vtxPos, 0.0, 1.0);
  uv = vtxTex;
  vec2 ndc = vec2(vtxTex.x * 2.0 - 1.0, 1.0 - vtxTex.y * 2.0);
  cloudRay = vec3(ndc.x / MatrixProj[0].x, ndc.y / MatrixProj[1].y, 1.0);
}
#endif

#ifdef PS_March
void main() {
  // The ray in world axes (MatrixCam's rows are the camera's axes), in view-range units.
  vec3 u = normalize(mat3(MatrixCam[0].xyz, MatrixCam[1].xyz, MatrixCam[2].xyz) * cloudRay);
  float bottom = Cloud.height, top = Cloud.height + Cloud.shape2;
  float t0, t1;
  if (abs(u.y) < 1e-5) {
    if (bottom > 0.0 || top < 0.0) discard;
    t0 = 0.0, t1 = 1.0;
  } else {
    float ta = bottom / u.y, tb = top / u.y;
    t0 = max(min(ta, tb), 0.0), t1 = max(ta, tb);
  }
  float scene = texture(Pos, uv).r * length(cloudRay) / Cloud.range;
  t1 = min(min(t1, scene), 1.0);
  if (t1 <= t0) discard;
  const int n = 24;
  float step_len = (t1 - t0) / float(n), keep = 1.0;
  vec3 col = vec3(0.0), cam = Cloud.camPos / Cloud.range;
  for (int i = 0; i < n; i++) {
    float t = t0 + (float(i) + 0.5) * step_len, h = clamp((u.y * t - bottom) / Cloud.shape2, 0.0, 1.0);
    vec2 xz = (cam.xz + u.xz * t) * Cloud.shape0 + Cloud.offset;
    vec3 p = vec3(xz.x, h, xz.y);
    float v = texture(Vol, p).r;
#ifdef DETAIL
    v *= texture(Vol1, p * 4.0).r;
#endif
    float a = 1.0 - pow(1.0 - Cloud.density, v * step_len * Cloud.range);
    col += keep * a * mix(Cloud.colorA, Cloud.colorB, h);
    keep *= 1.0 - a;
  }
  float cover = 1.0 - keep;
  outColor = vec4(cover > 0.0 ? col / cover : col, cover);
}
#endif

#ifdef PS_Show
void main() { outColor = texture(Col, uv); }
#endif

#ifdef VS_MapRay
void main() {
  gl_Position = vec4(vtxPos, 0.0, 1.0);
  cloudRay = vec3((vtxPos.x - MatrixProj[0].w) / MatrixProj[0].x, (vtxPos.y - MatrixProj[1].w) / MatrixProj[1].y, 0.0);
}
#endif

#ifdef PS_Map
void main() {
  // The texel's point in world units, and the light's way (the view's z axis).
  mat3 axes = mat3(MatrixCam[0].xyz, MatrixCam[1].xyz, MatrixCam[2].xyz);
  vec3 world = axes * (cloudRay - vec3(MatrixCam[0].w, MatrixCam[1].w, MatrixCam[2].w)), u = MatrixCam[2].xyz;
  // In view-range units: the height above the camera, the position over the world's origin.
  float y = (world.y - Cloud.camPos.y) / Cloud.range;
  vec2 xz = world.xz / Cloud.range;
  float keep = 1.0;
  if (abs(u.y) > 1e-5) {
    float sa = (Cloud.height - y) / u.y, sb = (Cloud.height + Cloud.shape2 - y) / u.y;
    float s0 = min(sa, sb), s1 = max(sa, sb);
    const int n = 16;
    float step_len = (s1 - s0) / float(n);
    for (int i = 0; i < n; i++) {
      float s = s0 + (float(i) + 0.5) * step_len, h = clamp((y + u.y * s - Cloud.height) / Cloud.shape2, 0.0, 1.0);
      vec2 q = (xz + u.xz * s) * Cloud.shape0 + Cloud.offset;
      keep *= pow(1.0 - Cloud.density, texture(Vol, vec3(q.x, h, q.y)).r * step_len * Cloud.range);
    }
  }
  outColor = vec4(1.0 - clamp(Cloud.shadow, 0.0, 1.0) * (1.0 - keep));
}
#endif
