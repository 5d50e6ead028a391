// The deferred light passes of "Main" (included at the end of Main.glsl): one light's term
// (LightTerms.h) at every pixel of its rectangle, added into the light buffer. The surface comes
// from the frame's buffers: the view-space position from the linear depth "Pos" in the view or
// stereo eye drawn (ShdViewPos), the normal from the normal buffer "Nrm". KIND is the light's type (1 directional, 2 point, 3 square,
// 4 cone); SHADOW multiplies the screen-space shadow buffer "Det" (red: 1 lit, 0 shadowed) by
// the light's shadow opacity "ShdOpacity"; IMAGE tints a cone
// light by its image "Col" across the cone's opening, times "LightMapScale" plus
// "LightMapColAdd".
#include "LightTerms.h"
#include "ShadowTerms.h"

#ifdef PS_Light
void main() {
  vec3 pos = ShdViewPos(uv);
  vec3 n = normalize(texture(Nrm, uv).xyz * 2.0 - 1.0);
#if KIND == 1
  vec3 light = LightDirTerm(n);
#elif KIND == 2
  vec3 light = LightPointTerm(pos, n);
#elif KIND == 3
  vec3 light = LightSqrTerm(pos, n);
#else
  vec3 local = LightConeLocal(pos);
  vec3 light = LightConeTerm(n, local);
#ifdef IMAGE
  vec2 spot = local.xy / (max(local.z, 1e-6) * Light_cone.scale);
  light *= texture(Col, spot * vec2(0.5, -0.5) + 0.5).rgb * LightMapScale + LightMapColAdd;
#endif
#endif
#ifdef SHADOW
  light *= ShdOpaque(texture(Det, uv).r);
#endif
  outColor = vec4(light, 0.0);
}
#endif
