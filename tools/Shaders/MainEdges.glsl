// The renderer's light combine and edge passes of "Main" (included by Main.glsl, whose
// declarations they use): the light combine, the marks of multi-sampled edge pixels,
// edge detection from the linear depth and the outlines of highlighted objects. The
// multi-sampled passes read the sample count from "Color[0]".x, which the renderer sets.

// The light combine: colour times the light buffer; AO adds the ambient colour weighted by the
// ambient occlusion ("Det" W), COLC multiplies the light by the colour-light image "Det1".
// PASS 0: one sample ("Col", "Lum"). PASS 1 (pixels of a multi-sampled colour whose samples
// agree): one sample of "ColMS" and "LumMS" stands for all of them, one this fragment covers (the
// colour is its own source: where the pass's two triangles split a pixel, the other triangle's
// samples may be lit already). PASS 2 (edge pixels): run per sample, each sample lit by its own
// light (the depth test keeps the samples with geometry).
#ifdef PS_ColLight
vec4 lit(vec4 c, vec3 lum) {
#ifdef AO
  lum += AmbColor.rgb * texture(Det, uv).w;
#endif
#ifdef COLC
  lum *= texture(Det1, uv).rgb;
#endif
  return vec4(c.rgb * lum, c.a);
}

vec4 litSample(ivec2 p, int s) { return lit(texelFetch(ColMS, p, s), texelFetch(LumMS, p, s).rgb); }

void main() {
#if PASS == 0
  outColor = lit(texture(Col, uv), texture(Lum, uv).rgb);
#elif PASS == 1
  outColor = litSample(ivec2(gl_FragCoord.xy), findLSB(gl_SampleMaskIn[0]));
#else
  outColor = litSample(ivec2(gl_FragCoord.xy), gl_SampleID);
#endif
}
#endif

// Keeps (for the stencil mark) only pixels whose samples differ: in depth ("DepthMS", SRC 0),
// colour ("ColMS", SRC 1) or normal ("NrmMS", SRC 2). Colour and normal marks also keep the
// pixels where geometry meets the background (some samples at the far depth, some not), which
// the sky and the fog draw per sample: geometry may have the background's colour or normal.
#ifdef PS_EdgeMask
vec4 maskSample(ivec2 p, int s) {
#if SRC == 0
  return texelFetch(DepthMS, p, s);
#elif SRC == 1
  return texelFetch(ColMS, p, s);
#else
  return texelFetch(NrmMS, p, s);
#endif
}

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  int n = max(int(Color[0].x), 1);
  vec4 first = maskSample(p, 0);
  bool edge = false;
  for (int s = 1; s < n; s++) {
    vec4 d = abs(maskSample(p, s) - first);
#if SRC == 0
    edge = edge || d.r > 0.0;
#else
    edge = edge || max(max(d.r, d.g), max(d.b, d.a)) > 1.0 / 256.0 ||
           (texelFetch(DepthMS, p, s).r >= 1.0) != (texelFetch(DepthMS, p, 0).r >= 1.0);
#endif
  }
  if (!edge) discard;
  outColor = vec4(0.0);
}
#endif

// Edge detection from the linear depth "Col": a planar surface has an inverse depth (depth
// itself in an orthographic view) that changes linearly across the screen, so its second
// difference to the four neighbours is zero inside a face and large at creases and silhouettes.
// The result is 1 inside faces and falls to 0 at edges, in every channel (targets of one
// channel keep it in red and read it as alpha).
#ifdef PS_EdgeDetect
float planar(vec2 at) {
  float z = texture(Col, at).r;
  return MatrixProj[3].z != 0.0 ? 1.0 / max(z, 1e-6) : z;
}

void main() {
  float c = planar(uv);
  vec2 dx = vec2(PixSize.x, 0.0), dy = vec2(0.0, PixSize.y);
  float h = abs(planar(uv - dx) + planar(uv + dx) - 2.0 * c), v = abs(planar(uv - dy) + planar(uv + dy) - 2.0 * c);
  float e = max(h, v) / max(abs(c), 1e-6);
  float k = 1.0 - clamp((e - 0.002) * 250.0, 0.0, 1.0);
  outColor = vec4(k);
}
#endif

// The edge factor of a one-channel target "Col" (alpha) onto colour.
#ifdef PS_EdgeDetectApply
void main() {
  float k = texture(Col, uv).a;
  outColor = vec4(k, k, k, 1.0);
}
#endif

// Outlines: the outline target "Col" holds the colours highlighted objects drew (transparent
// elsewhere). Pixels outside an object take the strongest colour of their neighbours, so each
// object gets a rim one pixel wide (two source pixels with DS, where the target is half size).
#ifdef PS_Outline
void main() {
#ifdef DS
  vec2 step = 2.0 * PixSize;
#else
  vec2 step = PixSize;
#endif
  vec4 inside = texture(Col, uv), rim = vec4(0.0);
  for (int y = -1; y <= 1; y++)
    for (int x = -1; x <= 1; x++) {
      vec4 n = texture(Col, uv + vec2(x, y) * step);
      if (n.a > rim.a) rim = n;
    }
  outColor = vec4(rim.rgb, rim.a * (1.0 - inside.a));
}
#endif
