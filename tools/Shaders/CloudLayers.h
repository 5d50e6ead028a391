// The layered clouds seen along a direction, shared by the "Layered Clouds" dome and the sky
// techniques that draw them (SkyFog.glsl, SKY_CLOUDS). Each layer i is an image ("Col", "Col1",
// "Col2", "Col3") on a ceiling seen along the world direction d: the point d.xz / (d.y
// "LCScaleY"), scaled by "CL[i]".scale and moved by "CL[i]".position, tinted by "CL[i]".color;
// its alpha sharpened by "LCMaskContrast" (a x + y). Layer 0 lies in front; LAYERS of them (1 to
// 4). The result is the clouds' colour and their coverage, faded out towards the horizon.
// Pixel stages; included after Params.h, once.
#ifndef CLOUD_LAYERS
#define CLOUD_LAYERS
// acc (colour times coverage, coverage) with layer i of image img behind it.
vec4 cloudLayer(vec4 acc, sampler2D img, int i, vec2 ceiling) {
  vec4 t = texture(img, ceiling * CL[i].scale + CL[i].position) * CL[i].color;
  float a = clamp(t.a * LCMaskContrast.x + LCMaskContrast.y, 0.0, 1.0) * (1.0 - acc.a);
  return vec4(acc.rgb + t.rgb * a, acc.a + a);
}

vec4 cloudLayers(vec3 dir) {
  vec3 d = normalize(dir);
  vec2 ceiling = d.xz / max(d.y * LCScaleY, 0.01);
  vec4 acc = cloudLayer(vec4(0.0), Col, 0, ceiling);
#if LAYERS >= 2
  acc = cloudLayer(acc, Col1, 1, ceiling);
#endif
#if LAYERS >= 3
  acc = cloudLayer(acc, Col2, 2, ceiling);
#endif
#if LAYERS >= 4
  acc = cloudLayer(acc, Col3, 3, ceiling);
#endif
  return vec4(acc.a > 0.0 ? acc.rgb / acc.a : vec3(0.0), acc.a * clamp(d.y * 4.0, 0.0, 1.0));
}
#endif
