// The separable blurs (BlurX, BlurY and their forms, ShaderTech::draw from "Col", "PixSize" its
// texel): one axis (AXIS 0 x, 1 y) of a Gaussian over REACH texels on each side of the pixel,
// weights exp(-k^2 / (2 s^2)) with s = REACH / 2, divided by their sum, so that the picture keeps
// its total. The forms: plain 2 texels, H 4 (the smoother one), _X 8, _W the plain reach with the
// colours weighted by their alpha (transparent texels lend no colour; alpha blurred as plain).
// Source and target of one size put every tap on a texel's centre.
#ifdef PS_Blur
void main() {
  vec2 texel = AXIS == 0 ? vec2(PixSize.x, 0.0) : vec2(0.0, PixSize.y);
  float s = float(REACH) * 0.5;
  vec4 sum = vec4(0.0);
  float total = 0.0;
  for (int k = -REACH; k <= REACH; k++) {
    float w = exp(-float(k * k) / (2.0 * s * s));
    vec4 c = texture(Col, uv + texel * float(k));
#ifdef ALPHA_WEIGHT
    c.rgb *= c.a;
#endif
    sum += c * w;
    total += w;
  }
#ifdef ALPHA_WEIGHT
  outColor = vec4(sum.a > 0.0 ? sum.rgb / sum.a : vec3(0.0), sum.a / total);
#else
  outColor = sum / total;
#endif
}
#endif
