// Bloom (ShaderTech::draw from "Col", "PixSize" its texel): the source's bright parts reduced to
// half or quarter size, widened by the maximum filters and the blurs (Blur.glsl), and added to
// the source.
// - BloomDS (G: GLOW, C: CLAMP, H: HALF): the mean of the source over the output texel's
//   footprint (H: 2 x 2 texels, one bilinear tap; else 4 x 4, four taps), less the cut:
//   max(c x "BloomScale" - "BloomCut", 0); G adds the colour times its alpha (the glow the
//   materials wrote); C keeps the taps inside "ImgClamp" (a view smaller than the target).
// - MaxX, MaxY (MAX_AXIS 0 x, 1 y): the largest of 5 texels along the axis.
// - Bloom (D: DITHER): the source times "BloomContrast" (x c + y) and "BloomOriginal", plus the
//   bloom "Col1"; D dithers (Dither.h).
#include "Dither.h"

#ifdef PS_BloomDS
vec4 BloomTap(vec2 at) {
#ifdef CLAMP
  at = clamp(at, ImgClamp.xy, ImgClamp.zw);
#endif
  vec4 c = texture(Col, at);
  vec3 b = max(c.rgb * BloomScale - BloomCut, 0.0);
#ifdef GLOW
  b += c.rgb * c.a;
#endif
  return vec4(b, 1.0);
}
void main() {
#ifdef HALF
  outColor = BloomTap(uv);
#else
  outColor = (BloomTap(uv + PixSize * vec2(-1.0, -1.0)) + BloomTap(uv + PixSize * vec2(1.0, -1.0)) +
              BloomTap(uv + PixSize * vec2(-1.0, 1.0)) + BloomTap(uv + PixSize * vec2(1.0, 1.0))) * 0.25;
#endif
}
#endif

#ifdef PS_Max
void main() {
  vec2 texel = MAX_AXIS == 0 ? vec2(PixSize.x, 0.0) : vec2(0.0, PixSize.y);
  vec4 m = texture(Col, uv);
  for (int k = 1; k <= 2; k++) m = max(m, max(texture(Col, uv + texel * float(k)), texture(Col, uv - texel * float(k))));
  outColor = m;
}
#endif

#ifdef PS_Bloom
void main() {
  vec4 c = texture(Col, uv);
  vec3 rgb = (c.rgb * BloomContrast.x + BloomContrast.y) * BloomOriginal + texture(Col1, uv).rgb;
#ifdef DITHER
  rgb = Dither(rgb);
#endif
  outColor = vec4(rgb, c.a);
}
#endif
