// The screen effects' passes: each reads the captured screen "Col" (uv its texture coordinates)
// and writes the whole target. The colour passes keep the source's alpha and mix their result
// in by "Step" (0 the source, 1 the result), so they draw the same under any blend mode.

// A 3x4 colour matrix (r x + g y + b z + position); with HB its result scaled by the brightness
// "ColTransHsb".z.
#ifdef PS_ColTrans
void main() {
  vec4 c = texture(Col, uv);
  vec3 t = vec4(c.rgb, 1.0) * ColTransMatrix;
#ifdef HB
  t *= ColTransHsb.z;
#endif
  outColor = vec4(mix(c.rgb, t, Step), c.a);
}
#endif

// Hue turned by "ColTransHsb".x turns, saturation and value scaled by its y and z.
#ifdef PS_ColTransHSB
vec3 toHsv(vec3 c) {
  float hi = max(c.r, max(c.g, c.b)), lo = min(c.r, min(c.g, c.b)), d = hi - lo;
  float h = 0.0;
  if (d > 0.0) {
    if (hi == c.r) h = (c.g - c.b) / d;
    else if (hi == c.g) h = (c.b - c.r) / d + 2.0;
    else h = (c.r - c.g) / d + 4.0;
  }
  return vec3(fract(h / 6.0), hi > 0.0 ? d / hi : 0.0, hi);
}
vec3 toRgb(vec3 hsv) {
  vec3 k = clamp(abs(fract(hsv.x + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
  return hsv.z * mix(vec3(1.0), k, hsv.y);
}
void main() {
  vec4 c = texture(Col, uv);
  vec3 hsv = toHsv(c.rgb);
  vec3 t = toRgb(vec3(fract(hsv.x + ColTransHsb.x), clamp(hsv.y * ColTransHsb.y, 0.0, 1.0), hsv.z * ColTransHsb.z));
  outColor = vec4(mix(c.rgb, t, Step), c.a);
}
#endif

// Sixteen samples from the pixel towards the centre "Color[0]".xy, the last one scaled down by
// "Color[0]".z; the blur mixed in by "Color[0]".w.
#ifdef PS_RadialBlur
void main() {
  vec4 c = texture(Col, uv);
  vec2 centre = Color[0].xy;
  vec3 sum = vec3(0.0);
  for (int i = 0; i < 16; i++) sum += texture(Col, centre + (uv - centre) * mix(1.0, 1.0 / Color[0].z, float(i) / 15.0)).rgb;
  outColor = vec4(mix(c.rgb, sum / 16.0, Color[0].w), c.a);
}
#endif

// The source read through the 2-D matrix of rows "Color[0]" (x axis, position x) and "Color[1]"
// (y axis, position y).
#ifdef PS_Wave
void main() {
  vec2 p = vec2(uv.x * Color[0].x + uv.y * Color[1].x + Color[0].z, uv.x * Color[0].y + uv.y * Color[1].y + Color[1].z);
  outColor = texture(Col, p);
}
#endif

// Two travelling sine waves shift the texture coordinates by up to "Rppl".step; alpha is
// alpha.y + alpha.x times the distance from "Rppl".center.
#ifdef PS_Ripple
void main() {
  vec2 shift = vec2(sin(uv.y * Rppl.wave.x + Rppl.time * Rppl.wave.y), sin(uv.x * Rppl.wave.z + Rppl.time * Rppl.wave.w));
  vec4 c = texture(Col, uv + shift * Rppl.step);
  outColor = vec4(c.rgb, c.a * clamp(Rppl.alpha.y + Rppl.alpha.x * distance(uv, Rppl.center), 0.0, 1.0));
}
#endif

// Text rolling through a band: opaque within "Ttls".range of the centre row, fading out over
// "Ttls".soft beyond it while a sine swirls it sideways by up to "Ttls".swirl.
#ifdef PS_Titles
void main() {
  float fade = smoothstep(Ttls.range, Ttls.range + Ttls.soft, abs(uv.y - Ttls.center));
  vec4 c = texture(Col, uv + vec2(sin(Ttls.time + uv.y * 30.0) * Ttls.swirl * fade, 0.0));
  outColor = vec4(c.rgb, c.a * (1.0 - fade));
}
#endif

// The source mixed towards "Col1" by "Step".
#ifdef PS_Fade
void main() { outColor = mix(texture(Col, uv), texture(Col1, uv), Step); }
#endif
