// The shader file "Depth of Field": the scene blurred by each pixel's distance from the focus.
// The blur amount of a pixel is clamp(|z - "DofZ"| / "DofRange", 0, 1) x "DofPower" for its
// linear depth z ("Pos").
// - DofDS (C: CLAMP, taps inside "ImgClamp"; H: WEIGHTED): the source "Col" over the output
//   texel's footprint (2 x 2 taps), alpha the mean blur amount; H weights the colours by their
//   blur amount, so that sharp pixels lend nothing to the blur around them.
// - DofCopy: "Col1" as it is.
// - DofBX, DofBY (H: weighted by alpha): a Gaussian over 4 texels each side.
// - Dof (D: dither): the source mixed towards the blurred "Col1" by the pixel's own amount.
#include "EffectPass.h"

#ifdef PS
float DofAmount(vec2 t) { return clamp(abs(texture(Pos, t).r - DofZ) / DofRange, 0.0, 1.0) * DofPower; }
#endif

#ifdef PS_DownSample
void main() {
  vec2 footprint = vec2(dFdx(uv).x, dFdy(uv).y);
  vec3 sum = vec3(0.0);
  float amount = 0.0, weight = 0.0;
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 2; x++) {
      vec2 t = uv + footprint * ((vec2(x, y) + 0.5) / 2.0 - 0.5);
#ifdef CLAMP
      t = clamp(t, ImgClamp.xy, ImgClamp.zw);
#endif
      float a = DofAmount(t);
#ifdef WEIGHTED
      float w = a + 1e-4;
#else
      float w = 1.0;
#endif
      sum += texture(Col, t).rgb * w;
      weight += w;
      amount += a;
    }
  outColor = vec4(sum / weight, amount * 0.25);
}
#endif

#ifdef PS_Copy
void main() { outColor = texture(Col1, uv); }
#endif

#ifdef PS_Blur
void main() {
  vec2 texel = AXIS == 0 ? vec2(PixSize.x, 0.0) : vec2(0.0, PixSize.y);
  vec3 rgb = vec3(0.0);
  float weights = 0.0, amount = 0.0, total = 0.0;
  for (int k = -4; k <= 4; k++) {
    float g = exp(-float(k * k) / 8.0);
    vec4 c = texture(Col, uv + texel * float(k));
#ifdef WEIGHTED
    float w = g * (c.a + 1e-4);
#else
    float w = g;
#endif
    rgb += c.rgb * w;
    weights += w;
    amount += c.a * g;
    total += g;
  }
  outColor = vec4(rgb / weights, amount / total);
}
#endif

#ifdef PS_Final
void main() {
  vec4 c = texture(Col, uv);
  c.rgb = mix(c.rgb, texture(Col1, uv).rgb, DofAmount(uv));
#ifdef DITHER
  c.rgb = Dither(c.rgb);
#endif
  outColor = c;
}
#endif
