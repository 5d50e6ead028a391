// "Forward": one light pass of the forward renderer; each light kind's digits pick its term.
// The light is added onto the target: no light (ambient and the material's own light), a
// directional light, a point, square or cone light. The shadowed kinds are placeholders until
// the shadow maps exist (their manifest entries say so).
#include "MeshShading.h"

#ifdef PS_Forward
void main() {
  vec4 c = testedSurfaceColor();
  vec3 n = shadingNormal();
#if LIGHT_DIR
  vec3 light = Light_dir.color * max(dot(n, Light_dir.dir), 0.0);
#elif LIGHT_POINT
  vec3 d = Light_point.pos - viewPos;
  vec3 light = Light_point.color * max(dot(n, normalize(d)), 0.0) * min(Light_point.power / max(dot(d, d), 1e-6), 1.0);
#elif LIGHT_SQR
  vec3 d = Light_sqr.pos - viewPos;
  vec3 light = Light_sqr.color * max(dot(n, normalize(d)), 0.0) * clamp(1.0 - dot(d, d) / (Light_sqr.range * Light_sqr.range), 0.0, 1.0);
#elif LIGHT_CONE
  vec3 local = vec4(viewPos, 1.0) * Light_cone.mtrx;
  vec2 spot = local.xy / max(local.z, 1e-6);
  float inside = clamp(1.0 - length(spot) * Light_cone.scale, 0.0, 1.0) * clamp(1.0 - local.z / Light_cone.length, 0.0, 1.0);
  vec3 light = Light_cone.color * inside * (local.z > 0.0 ? 1.0 : 0.0);
#else
  vec3 light = vec3(0.0);
#endif
#if LIGHT_DIR || LIGHT_POINT || LIGHT_SQR || LIGHT_CONE
  outColor = vec4(c.rgb * light, c.a);
#else
  outColor = vec4(reflected(c.rgb * (AmbColor.rgb + Material.ambient), n), c.a);
#endif
}
#endif
