// The shader file "Ambient Occlusion": how much of the sky around each pixel's surface its
// neighbourhood hides, from the linear depth "Pos" (ViewRays.h), into a one-channel target
// (written to every channel, read from alpha: the "ONE" formats keep alpha).
// - AO<q> (QUALITY q: 4 (q + 1) taps; J: JITTER, the taps' pattern turned per pixel of a 4 x 4 tile;
//   N: NORMALS, the surface normal from the normal buffer "Nrm", else from the depth's slopes):
//   the taps lie on a spiral of radius "AmbRange".x (view units) around the surface point as seen
//   on screen; a tap occludes by how far it rises above the surface (the cosine between the
//   normal and the way to it, less "AmbBias"), fading with its distance up to twice the radius.
//   The term is 1 - "AmbScale" x the mean occlusion, clamped to 0..1, to the power
//   "AmbContrast". Drawn at the far depth, so that a GREATER depth test keeps it to geometry.
// - AOBlur<i> (LEVEL i): the term averaged over (2 i + 3)^2 texels of "Col", each weighted
//   by how close its depth lies to the pixel's (so that edges stay).
#include "EffectPass.h"
#include "ViewRays.h"

#ifdef PS_AO
const int TAPS = 4 * (QUALITY + 1);
void main() {
  vec3 p = ViewPosAt(uv);
#ifdef NORMALS
  vec3 n = normalize(texture(Nrm, uv).xyz * 2.0 - 1.0);
#else
  vec3 n = normalize(cross(dFdx(p), dFdy(p)));
#endif
  if (dot(n, p) > 0.0) n = -n;  // facing the camera
  float r = AmbRange.x;
  vec2 reach = r * vec2(MatrixProj[0].x * Viewport[2].x, MatrixProj[1].y * Viewport[2].y) * 0.5 / max(p.z, 1e-4);
#ifdef JITTER
  ivec2 cell = ivec2(gl_FragCoord.xy) & 3;
  float turn = float(cell.x * 4 + cell.y) / 16.0;
#else
  float turn = 0.0;
#endif
  float occlusion = 0.0;
  for (int k = 0; k < TAPS; k++) {
    float f = (float(k) + 0.5) / float(TAPS), a = (float(k) * 2.4 + turn) * 6.2831853;
    vec3 q = ViewPosAt(uv + reach * f * vec2(cos(a), sin(a)));
    vec3 d = q - p;
    float dist = length(d);
    if (dist > 1e-5) occlusion += max(dot(n, d / dist) - AmbBias, 0.0) * (1.0 - clamp(dist / (2.0 * r), 0.0, 1.0));
  }
  float ao = pow(clamp(1.0 - AmbScale * occlusion / float(TAPS), 0.0, 1.0), AmbContrast);
  outColor = vec4(ao);
}
#endif

#ifdef PS_Blur
const int REACH = LEVEL + 1;
void main() {
  float z = texture(Pos, uv).r, sum = 0.0, total = 0.0;
  for (int y = -REACH; y <= REACH; y++)
    for (int x = -REACH; x <= REACH; x++) {
      vec2 t = uv + PixSize * vec2(x, y);
      float w = 1.0 / (1.0 + abs(texture(Pos, t).r - z) * 16.0 / max(z, 1e-4));
      sum += texture(Col, t).a * w;
      total += w;
    }
  outColor = vec4(sum / total);
}
#endif
