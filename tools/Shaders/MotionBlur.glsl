// The shader file "Motion Blur": the screen-space motion of every pixel over the frame's blur
// time ("MotionScale_2", half the display's motion scale, in seconds), spread to the pixels
// around moving ones, and the scene blurred along it.
//
// The motion target (RGBA, a quarter of the frame) holds the motion in texture units as
// rg = (128 + 255 x motion x MotionK) / 255 (standing still exactly 128 of 8 bits; up to about
// 1 / (2 MotionK) of the frame each way) and b = its length times MotionK (the spreading keeps
// the longest).
// - Convert (MBlurConvert: the camera's motion; H: HAS_VEL, objects' view velocities from the
//   velocity buffer "Col2" (0.5 still, 1/64 unit per second a step), the camera's turn added;
//   C: CLAMP, depth read inside "ImgClamp"): a point of the view moves by the view velocity
//   "MatrixVel[0]" (the camera's own motion, SetVelShader(0)) less the turn "MatrixAngVelCam" x
//   the point, projected back (ViewRays.h). MtnExplosion: motion straight away from the screen
//   point "Color[0]".xy (texture units), "Color[0]".z long at the point, less outwards.
// - Overlap (X, Y; H: 4 texels each side, else 2): each texel takes the longest motion along the
//   axis, so that the blur reaches over the edges of moving things.
// - LeakRemove (H: 5 x 5, else 3 x 3; C: taps inside "ImgClamp"): the motions around, weighted
//   by their length, so one spread does not leave blocks.
// - MBlur (H: 12 taps, else 6; C: taps inside "ImgClamp"; D: dither): the source "Col" averaged
//   along the motion "Col1" (both ways from the pixel).
#include "EffectPass.h"
#include "ViewRays.h"

const float MotionK = 4.0;

#ifdef PS
vec4 MotionEncode(vec2 m) {
  m = clamp(m * MotionK, -0.5, 0.49);
  return vec4((128.0 + m * 255.0) / 255.0, length(m), 1.0);
}
vec2 MotionDecode(vec4 c) { return (c.rg * 255.0 - 128.0) / (255.0 * MotionK); }
vec2 Inside(vec2 t) {
#ifdef CLAMP
  return clamp(t, ImgClamp.xy, ImgClamp.zw);
#else
  return t;
#endif
}
#endif

#ifdef PS_Convert
void main() {
  vec2 t = Inside(uv);
  vec3 p = ViewPosAt(t);
#ifdef HAS_VEL
  vec3 v = (texture(Col2, t).xyz * 2.0 - 1.0) * 64.0;
#else
  vec3 v = MatrixVel[0];
#endif
  v -= cross(MatrixAngVelCam, p);
  outColor = MotionEncode(ViewToUV(p + v * MotionScale_2) - ViewToUV(p));
}
#endif

#ifdef PS_Explosion
void main() {
  vec2 d = uv - Color[0].xy;
  float l = length(d);
  outColor = MotionEncode(l > 0.0 ? d / l * Color[0].z / (1.0 + l * 8.0) : vec2(0.0));
}
#endif

#ifdef PS_Overlap
void main() {
  vec2 texel = AXIS == 0 ? vec2(PixSize.x, 0.0) : vec2(0.0, PixSize.y);
  vec4 best = texture(Col, uv);
  for (int k = -REACH; k <= REACH; k++) {
    vec4 c = texture(Col, uv + texel * float(k));
    if (c.b > best.b) best = c;
  }
  outColor = best;
}
#endif

#ifdef PS_LeakRemove
void main() {
  vec2 sum = vec2(0.0);
  float total = 0.0;
  for (int y = -REACH; y <= REACH; y++)
    for (int x = -REACH; x <= REACH; x++) {
      vec4 c = texture(Col, Inside(uv + PixSize * vec2(x, y)));
      float w = c.b + 1e-3;
      sum += MotionDecode(c) * w;
      total += w;
    }
  outColor = MotionEncode(sum / total);
}
#endif

#ifdef PS_Blur
#ifdef MORE
#define TAPS 12
#else
#define TAPS 6
#endif
void main() {
  vec2 m = MotionDecode(texture(Col1, uv));
  vec4 sum = vec4(0.0);
  for (int k = 0; k < TAPS; k++) sum += texture(Col, Inside(uv + m * ((float(k) + 0.5) / float(TAPS) * 2.0 - 1.0)));
  vec4 c = sum / float(TAPS);
#ifdef DITHER
  c.rgb = Dither(c.rgb);
#endif
  outColor = c;
}
#endif
