// The post process's own passes (ShaderTech::draw from "Col", "PixSize" its texel; the HQ
// filters also through immediate drawing): dithering, the sharp up-scaling filters and the
// composition of a scene over the destination.
// - Dither: the colour with Dither.h's noise, for a high-precision colour going into 8 bits.
// - DrawTexHQ: a Catmull-Rom filter over 4 x 4 texels of "Col" ("ImgSize": 1 / size, size), for
//   pictures drawn larger than they are; TEXC applies the two colour parameters, RGB makes it
//   opaque, DITHER dithers.
// - CombineMS: the samples of "ColMS" ("Color[0]".x of them) averaged with alpha weights, for
//   the edge pixels of a multi-sampled scene composed over the destination.
// - CombineSSAlpha: the coverage (alpha) of a super-sampled scene alone; CombineSS: its colour
//   reduced with the coverage "Col1" (its alpha, as one-channel targets keep it) as alpha.
#include "Dither.h"

#ifdef PS_Dither
void main() {
  vec4 c = texture(Col, uv);
  outColor = vec4(Dither(c.rgb), c.a);
}
#endif

#ifdef PS_DrawTexHQ
// Catmull-Rom weights of the four taps at fraction f.
vec4 CatmullRom(float f) {
  float f2 = f * f, f3 = f2 * f;
  return vec4(-0.5 * f3 + f2 - 0.5 * f, 1.5 * f3 - 2.5 * f2 + 1.0, -1.5 * f3 + 2.0 * f2 + 0.5 * f, 0.5 * f3 - 0.5 * f2);
}
void main() {
  vec2 pos = uv * ImgSize.zw - 0.5, base = floor(pos), f = pos - base;
  vec4 wx = CatmullRom(f.x), wy = CatmullRom(f.y);
  vec4 c = vec4(0.0);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) c += texture(Col, (base + vec2(float(x) - 0.5, float(y) - 0.5)) * ImgSize.xy) * (wx[x] * wy[y]);
#ifdef TEXC
  c = c * Color[0] + Color[1];
#endif
#ifdef RGB
  c.a = 1.0;
#endif
#ifdef DITHER
  c.rgb = Dither(c.rgb);
#endif
  outColor = c;
}
#endif

#ifdef PS_CombineMS
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  int n = max(int(Color[0].x), 1);
  vec4 sum = vec4(0.0);
  for (int i = 0; i < n; i++) {
    vec4 c = texelFetch(ColMS, at, i);
    sum += vec4(c.rgb * c.a, c.a);
  }
  outColor = vec4(sum.a > 0.0 ? sum.rgb / sum.a : vec3(0.0), sum.a / float(n));
}
#endif

#ifdef PS_CombineSSAlpha
void main() { outColor = vec4(texture(Col, uv).a); }
#endif

#ifdef PS_CombineSS
void main() { outColor = vec4(texture(Col, uv).rgb, texture(Col1, uv).a); }
#endif
