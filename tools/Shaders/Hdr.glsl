// The shader file "Hdr": eye adaptation. The scene's brightness is reduced by powers of 4 into
// one-channel targets down to 1 x 1, mixed over time with the brightness kept from the frames
// before, and the scene drawn scaled towards the exposure that brightness asks for.
// - HdrDS0 (W: 4 x 4 taps per output texel, else 2 x 2): the mean Luma of the source ("Col")
//   over the texel's footprint (the texture coordinates' step per output pixel).
// - HdrDS1: the mean of the 4 x 4 texels of the level before (four bilinear taps, "PixSize" its
//   texel).
// - HdrUpdate: mix(new, old "Lum", "Step"); a result that is not finite (a poisoned frame) is 1.
// - Hdr: the source times clamp("HdrExposure" / "Lum", "HdrMaxDark", "HdrMaxBright").
#include "EffectPass.h"

#ifdef PS_DownSample0
void main() {
  vec2 footprint = vec2(dFdx(uv).x, dFdy(uv).y);
  float sum = 0.0;
  for (int y = 0; y < TAPS; y++)
    for (int x = 0; x < TAPS; x++) sum += Luma(texture(Col, uv + footprint * ((vec2(x, y) + 0.5) / float(TAPS) - 0.5)).rgb);
  outColor = vec4(sum / float(TAPS * TAPS));
}
#endif

#ifdef PS_DownSample1
void main() {
  float sum = texture(Col, uv + PixSize * vec2(-1.0, -1.0)).r + texture(Col, uv + PixSize * vec2(1.0, -1.0)).r +
              texture(Col, uv + PixSize * vec2(-1.0, 1.0)).r + texture(Col, uv + PixSize * vec2(1.0, 1.0)).r;
  outColor = vec4(sum * 0.25);
}
#endif

#ifdef PS_Update
void main() {
  float l = mix(texture(Col, vec2(0.5)).r, texture(Lum, vec2(0.5)).r, Step);
  if (isnan(l) || isinf(l)) l = 1.0;
  outColor = vec4(l);
}
#endif

#ifdef PS_Adapt
void main() {
  float l = texture(Lum, vec2(0.5)).r;
  float scale = clamp(HdrExposure / max(l, 1e-4), HdrMaxDark, HdrMaxBright);
  vec4 c = texture(Col, uv);
  outColor = vec4(c.rgb * scale, c.a);
}
#endif
