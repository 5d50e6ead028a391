// The renderer's screen-effect passes at 1280 x 720 on llvmpipe, each next to a hand-written GL
// loop doing the same reads and writes: targets of the sizes and image types the pass uses, the
// same taps a pixel, filtered alike (a separable blur of the same reach and Gaussian weights; the
// linear depth read unfiltered where the renderer reads it as "Pos") and the same number of
// full-screen draws and clears. The display's defaults but for the ambient occlusion level
// (1: four taps a pixel, the pattern turned per pixel, with the normal buffer). One iteration is
// one pass of each, paired and timed as EffectPassBench.h says; read the medians of the
// repetitions, e.g. with --benchmark_repetitions=9.
//
// - BloomPaired: the source reduced to half size in one bilinear tap, two rounds of the 9-tap
//   blur there, the sum drawn into the destination (stages reduce, blur, compose).
// - EyeAdaptPaired: the frame's brightness over 4 x 4 taps a texel into 64 x 64, then by four
//   bilinear taps into 16 x 16, 4 x 4 and 1 x 1 ("F32"), mixed with the kept luminance into the
//   other 1 x 1 target, and the frame drawn scaled by it (stages reduce, update, adapt).
// - MotionBlurPaired: the camera's motion from the linear depth into a quarter-size "RGBA"
//   target, spread over 9 texels along x and then y, smoothed over 3 x 3, and the frame averaged
//   over 6 taps along it (stages convert, spread, blur).
// - DepthOfFieldPaired: the frame reduced to half size over 2 x 2 taps with the blur amount from
//   the depth, one round of the 9-tap blur, and the frame mixed towards it by depth (stages
//   reduce, blur, mix).
// - AmbientOcclusionPaired: the normals and the depth copied down to half size, the term drawn
//   into a cleared "ONE" target, and blurred over 3 x 3 by depth into another (stages reduce,
//   occlusion, blur).
// - ChainPaired/1: the frame's anti-aliasing by FXAA and its post process with the display's
//   defaults (bloom) drawn straight into the destination, against one FXAA pass of the same taps
//   (the pixel and its eight neighbours, the edge's ends searched in up to six growing steps each
//   way, the blended tap) into a target of the "RGBA" type, then the bloom's stages from it
//   (stages fxaa, reduce, blur, compose). ChainPaired/2 and ChainPaired/3 run MLAA and SMAA in
//   the renderer's place (against the same hand loop), so that their ms_ours over FXAA's in the
//   same run are MLAA's and SMAA's costs beside FXAA's.
#include <cmath>
#include <string>

#include "EffectPassBench.h"
#include "services/Time.h"

using namespace XN;
using XNBench::EffectH;
using XNBench::EffectScene;
using XNBench::EffectW;
using XNBench::Effects;
using XNBench::HandImage;
using XNBench::HandPass;
using XNBench::SeparableBlurBody;
using XNBench::StageClock;

namespace {
constexpr Int HalfW = EffectW / 2, HalfH = EffectH / 2, QuarterW = EffectW / 4, QuarterH = EffectH / 4;
// The unit of a pass that reads the linear depth unfiltered, as the renderer reads it ("Pos").
constexpr UInt DepthOn0 = 1, DepthOn1 = 2, DepthOn2 = 4;

// The projection's scale of x and y (the display's view: vertical field of view 1 radian), and z.
Vec ProjectionScale(Flt z = 0) {
  const Flt y = 1 / std::tan(0.5f);
  return Vec(y * EffectH / EffectW, y, z);
}
// The view-space position behind texture coordinates t from the linear depth in sampler s, q.xy
// the projection's scale.
const char *const ViewPosCode =
    "vec3 ViewPos(sampler2D s, vec2 t) {\n  float z = texture(s, t).r;\n"
    "  return vec3((t.x * 2.0 - 1.0) * z / q.x, (1.0 - t.y * 2.0) * z / q.y, z);\n}\n";

// A half-size pair of rt_type and the rounds of the 9-tap blur there: x from the first target
// into the second, y back into the first.
struct HalfBlur {
  HandImage pair[2];
  HandPass *x, *y;
  HalfBlur(EffectScene &s, Int rt_type) {
    for (HandImage &t : pair) t = s.target(HalfW, HalfH, rt_type);
    x = s.pass(SeparableBlurBody(4, false));
    y = s.pass(SeparableBlurBody(4, true));
  }
  void run(const EffectScene &s, Int rounds) const {
    for (Int i = 0; i < rounds; i++) {
      s.draw(*x, pair[1], {&pair[0]});
      s.draw(*y, pair[0], {&pair[1]});
    }
  }
};

struct BloomHand {
  HalfBlur blur;
  HandPass *reduce, *compose;
  explicit BloomHand(EffectScene &s) : blur(s, RT_RGB) {
    reduce = s.pass("void main() {\n  vec4 c = texture(col, uv);\n  o = vec4(max(c.rgb * p.x - p.y, 0.0), 1.0);\n}\n");
    compose = s.pass("void main() {\n  vec4 c = texture(col, uv);\n  o = vec4((c.rgb * p.x + p.y) * p.z + texture(col1, uv).rgb, c.a);\n}\n");
  }
  void run(EffectScene &s, StageClock &stage) const { from(s, s.colourIn, stage); }
  // The stages from src, numbered on from first.
  void from(EffectScene &s, const HandImage &src, StageClock &stage, Int first = 0) const {
    s.draw(*reduce, blur.pair[0], {&src}, Vec(D.bloomScale(), D.bloomCut(), 0));
    stage(first);
    blur.run(s, D.bloomBlurs());
    stage(first + 1);
    s.draw(*compose, s.dest, {&src, &blur.pair[0]}, Vec(1, 0, 1));
    stage(first + 2);
  }
};

void BloomPaired(benchmark::State &state) {
  XNBench::Paired<BloomHand>(
      state, [] { Renderer.bloom(Effects().colour.data(), &Renderer.mainColor, false); }, {"reduce", "blur", "compose"});
}
BENCHMARK(BloomPaired)->Unit(benchmark::kMillisecond)->UseRealTime();

struct EyeAdaptHand {
  static constexpr Int Levels = 4;  // 64, 16, 4, 1
  HandImage level[Levels], lum[2];
  Int lumIndex = 0;
  HandPass *first, *next, *update, *adapt;
  explicit EyeAdaptHand(EffectScene &s) {
    for (Int j = 0, side = 64; j < Levels; j++, side /= 4) level[j] = s.target(side, side, RT_F32);
    for (HandImage &l : lum) {
      l = s.typedTarget(1, 1, Renderer.lum[0].type());
      if (l.hw) EffectScene::clear(l, Vec4(1, 1, 1, 1));
    }
    first = s.pass(
        "void main() {\n  float s = 0.0;\n  for (int y = 0; y < 4; y++)\n    for (int x = 0; x < 4; x++)\n"
        "      s += dot(texture(col, uv + q.xy * ((vec2(x, y) + 0.5) / 4.0 - 0.5)).rgb, vec3(0.2126, 0.7152, 0.0722));\n"
        "  o = vec4(s / 16.0);\n}\n");
    next = s.pass(
        "void main() {\n  o = vec4((texture(col, uv - pix).r + texture(col, uv + vec2(pix.x, -pix.y)).r +\n"
        "            texture(col, uv + vec2(-pix.x, pix.y)).r + texture(col, uv + pix).r) * 0.25);\n}\n");
    update = s.pass(
        "void main() {\n  float l = mix(texture(col, vec2(0.5)).r, texture(col1, vec2(0.5)).r, p.x);\n"
        "  if (isnan(l) || isinf(l)) l = 1.0;\n  o = vec4(l);\n}\n");
    adapt = s.pass(
        "void main() {\n  float l = texture(col1, vec2(0.5)).r;\n  vec4 c = texture(col, uv);\n"
        "  o = vec4(c.rgb * clamp(p.x / max(l, 1e-4), p.y, p.z), c.a);\n}\n");
  }
  void run(EffectScene &s, StageClock &stage) {
    s.draw(*first, level[0], {&s.colourIn}, {}, Vec(1.0f / level[0].w, 1.0f / level[0].h, 0));
    for (Int j = 1; j < Levels; j++) s.draw(*next, level[j], {&level[j - 1]});
    stage(0);
    const HandImage &old = lum[lumIndex];
    lumIndex ^= 1;
    s.draw(*update, lum[lumIndex], {&level[Levels - 1], &old}, Vec(EyeAdaptStep(D.eyeAdaptSpeed(), Time.delta), 0, 0));
    stage(1);
    s.draw(*adapt, s.dest, {&s.colourIn, &lum[lumIndex]}, Vec(D.hdrExposure(), D.hdrMaxDark(), D.hdrMaxBright()));
    stage(2);
  }
};

void EyeAdaptPaired(benchmark::State &state) {
  XNBench::Paired<EyeAdaptHand>(state, [] { Renderer.eyeAdapt(Effects().colour.data(), &Renderer.mainColor); }, {"reduce", "update", "adapt"});
}
BENCHMARK(EyeAdaptPaired)->Unit(benchmark::kMillisecond)->UseRealTime();

// The motion target's coding: rg the motion (0.5 still), b its length.
const char *const MotionCode =
    "vec4 Encode(vec2 m) {\n  m = clamp(m * 4.0, -0.5, 0.49);\n  return vec4((128.0 + m * 255.0) / 255.0, length(m), 1.0);\n}\n"
    "vec2 Decode(vec4 c) { return (c.rg * 255.0 - 128.0) / (255.0 * 4.0); }\n";

// The longest motion over 4 texels each side along one axis.
std::string OverlapBody(Bool y) {
  return std::string("void main() {\n  vec2 t = ") + (y ? "vec2(0.0, pix.y)" : "vec2(pix.x, 0.0)") +
         ";\n  vec4 best = texture(col, uv);\n  for (int k = -4; k <= 4; k++) {\n    vec4 c = texture(col, uv + t * float(k));\n"
         "    if (c.b > best.b) best = c;\n  }\n  o = best;\n}\n";
}

// The camera's velocity while motion blur runs (world units a second, sideways).
const Vec MotionCameraVel(20, 0, 0);

struct MotionBlurHand {
  HandImage pair[2];
  HandPass *convert, *overlapX, *overlapY, *leak, *blur;
  explicit MotionBlurHand(EffectScene &s) {
    for (HandImage &t : pair) t = s.target(QuarterW, QuarterH, RT_RGBA);
    convert = s.pass(std::string(MotionCode) + ViewPosCode +
                     "vec2 ToUV(vec3 v) { return vec2(0.5 + v.x * q.x / v.z * 0.5, 0.5 - v.y * q.y / v.z * 0.5); }\n"
                     "void main() {\n  vec3 v = ViewPos(col, uv);\n  vec3 vel = p.xyz - cross(r.xyz, v);\n"
                     "  o = Encode(ToUV(v + vel * q.z) - ToUV(v));\n}\n",
                     DepthOn0);
    overlapX = s.pass(OverlapBody(false));
    overlapY = s.pass(OverlapBody(true));
    leak = s.pass(std::string(MotionCode) +
                  "void main() {\n  vec2 sum = vec2(0.0);\n  float total = 0.0;\n  for (int y = -1; y <= 1; y++)\n"
                  "    for (int x = -1; x <= 1; x++) {\n      vec4 c = texture(col, uv + pix * vec2(x, y));\n      float w = c.b + 1e-3;\n"
                  "      sum += Decode(c) * w;\n      total += w;\n    }\n  o = Encode(sum / total);\n}\n");
    blur = s.pass(std::string(MotionCode) +
                  "void main() {\n  vec2 m = Decode(texture(col1, uv));\n  vec4 sum = vec4(0.0);\n"
                  "  for (int k = 0; k < 6; k++) sum += texture(col, uv + m * ((float(k) + 0.5) / 6.0 * 2.0 - 1.0));\n  o = sum / 6.0;\n}\n");
  }
  void run(EffectScene &s, StageClock &stage) const {
    s.draw(*convert, pair[0], {&s.depthIn}, MotionCameraVel, ProjectionScale(D.motionScale() / 2));
    stage(0);
    s.draw(*overlapX, pair[1], {&pair[0]});
    s.draw(*overlapY, pair[0], {&pair[1]});
    s.draw(*leak, pair[1], {&pair[0]});
    stage(1);
    s.draw(*blur, s.dest, {&s.colourIn, &pair[1]});
    stage(2);
  }
};

void MotionBlurPaired(benchmark::State &state) {
  ActiveCamera.vel = MotionCameraVel;
  XNBench::Paired<MotionBlurHand>(
      state, [] { Renderer.motionBlur(Effects().colour.data(), &Renderer.mainColor, false); }, {"convert", "spread", "blur"});
  ActiveCamera.vel = Vec(0, 0, 0);
}
BENCHMARK(MotionBlurPaired)->Unit(benchmark::kMillisecond)->UseRealTime();

// The blur amount at t from the linear depth in sampler s: its distance from the focus p.x over
// the range p.y, at most 1, times the power p.z.
const char *const DofAmountCode = "float Amount(sampler2D s, vec2 t) { return clamp(abs(texture(s, t).r - p.x) / p.y, 0.0, 1.0) * p.z; }\n";

struct DepthOfFieldHand {
  HalfBlur blur;
  HandPass *reduce, *mixIn;
  explicit DepthOfFieldHand(EffectScene &s) : blur(s, RT_RGBA) {
    reduce = s.pass(std::string(DofAmountCode) +
                    "void main() {\n  vec3 sum = vec3(0.0);\n  float amount = 0.0;\n  for (int y = 0; y < 2; y++)\n"
                    "    for (int x = 0; x < 2; x++) {\n      vec2 t = uv + q.xy * ((vec2(x, y) + 0.5) / 2.0 - 0.5);\n"
                    "      amount += Amount(col1, t);\n      sum += texture(col, t).rgb;\n    }\n  o = vec4(sum * 0.25, amount * 0.25);\n}\n",
                    DepthOn1);
    mixIn = s.pass(std::string(DofAmountCode) +
                   "void main() {\n  vec4 c = texture(col, uv);\n  o = vec4(mix(c.rgb, texture(col1, uv).rgb, Amount(col2, uv)), c.a);\n}\n",
                   DepthOn2);
  }
  void run(EffectScene &s, StageClock &stage) const {
    const Vec focus(D.dofZ(), D.dofRange(), D.dofPower());
    s.draw(*reduce, blur.pair[0], {&s.colourIn, &s.depthIn}, focus, Vec(1.0f / HalfW, 1.0f / HalfH, 0));
    stage(0);
    blur.run(s, D.dofBlurs());
    stage(1);
    s.draw(*mixIn, s.dest, {&s.colourIn, &blur.pair[0], &s.depthIn}, focus);
    stage(2);
  }
};

void DepthOfFieldPaired(benchmark::State &state) {
  XNBench::Paired<DepthOfFieldHand>(
      state, [] { Renderer.depthOfField(Effects().colour.data(), &Renderer.mainColor, false); }, {"reduce", "blur", "mix"});
}
BENCHMARK(DepthOfFieldPaired)->Unit(benchmark::kMillisecond)->UseRealTime();

struct AmbientOcclusionHand {
  HandImage normals, depth, term[2];
  HandPass *copy, *occlusion, *blur;
  explicit AmbientOcclusionHand(EffectScene &s) {
    normals = s.target(HalfW, HalfH, RT_RGB);
    depth = s.target(HalfW, HalfH, RT_F16);
    for (HandImage &t : term) t = s.target(HalfW, HalfH, RT_ONE);
    copy = s.pass("void main() { o = texture(col, uv); }\n");
    occlusion = s.pass(std::string(ViewPosCode) +
                       "void main() {\n  vec3 v = ViewPos(col, uv);\n  vec3 n = normalize(texture(col1, uv).xyz * 2.0 - 1.0);\n"
                       "  if (dot(n, v) > 0.0) n = -n;\n  vec2 reach = p.x * q.xy * 0.5 / max(v.z, 1e-4);\n"
                       "  ivec2 cell = ivec2(gl_FragCoord.xy) & 3;\n  float turn = float(cell.x * 4 + cell.y) / 16.0, occlusion = 0.0;\n"
                       "  for (int k = 0; k < 4; k++) {\n    float f = (float(k) + 0.5) / 4.0, a = (float(k) * 2.4 + turn) * 6.2831853;\n"
                       "    vec3 d = ViewPos(col, uv + reach * f * vec2(cos(a), sin(a))) - v;\n    float dist = length(d);\n"
                       "    if (dist > 1e-5) occlusion += max(dot(n, d / dist) - p.y, 0.0) * (1.0 - clamp(dist / (2.0 * p.x), 0.0, 1.0));\n"
                       "  }\n  o = vec4(pow(clamp(1.0 - p.z * occlusion / 4.0, 0.0, 1.0), r.x));\n}\n",
                       DepthOn0);
    blur = s.pass(
        "void main() {\n  float z = texture(col1, uv).r, sum = 0.0, total = 0.0;\n  for (int y = -1; y <= 1; y++)\n"
        "    for (int x = -1; x <= 1; x++) {\n      vec2 t = uv + pix * vec2(x, y);\n"
        "      float w = 1.0 / (1.0 + abs(texture(col1, t).r - z) * 16.0 / max(z, 1e-4));\n"
        "      sum += texture(col, t).a * w;\n      total += w;\n    }\n  o = vec4(sum / total);\n}\n",
        DepthOn1);
  }
  void run(EffectScene &s, StageClock &stage) const {
    s.draw(*copy, normals, {&s.normalIn});
    s.draw(*copy, depth, {&s.depthIn});
    stage(0);
    EffectScene::clear(term[0], Vec4(1, 1, 1, 1));
    s.draw(*occlusion, term[0], {&depth, &normals}, Vec(D.ambRange().x, D.ambBias(), D.ambScale()), ProjectionScale(), Vec(D.ambContrast(), 0, 0));
    stage(1);
    EffectScene::clear(term[1], Vec4(1, 1, 1, 1));
    s.draw(*blur, term[1], {&term[0], &s.depthIn});
    stage(2);
  }
};

void AmbientOcclusionPaired(benchmark::State &state) {
  D.ambientMode(1);
  XNBench::Paired<AmbientOcclusionHand>(
      state,
      [] {
        Renderer.ambientOcclusionPass();
        Renderer.ambientOcclusion.clear();
      },
      {"reduce", "occlusion", "blur"});
  D.ambientMode(0);
}
BENCHMARK(AmbientOcclusionPaired)->Unit(benchmark::kMillisecond)->UseRealTime();

struct ChainHand {
  HandImage smooth;
  HandPass *fxaa;
  BloomHand bloom;
  explicit ChainHand(EffectScene &s) : bloom(s) {
    smooth = s.target(EffectW, EffectH, RT_RGBA);
    fxaa = s.pass(
        "float L(vec2 t) { return dot(textureLod(col, t, 0.0).rgb, vec3(0.299, 0.587, 0.114)); }\n"
        "void main() {\n  vec4 c = textureLod(col, uv, 0.0);\n  float m = L(uv), n = L(uv - vec2(0.0, pix.y)), s = L(uv + vec2(0.0, pix.y));\n"
        "  float w = L(uv - vec2(pix.x, 0.0)), e = L(uv + vec2(pix.x, 0.0));\n"
        "  float hi = max(m, max(max(n, s), max(w, e))), lo = min(m, min(min(n, s), min(w, e)));\n"
        "  if (hi - lo < max(1.0 / 12.0, hi * 0.125)) { o = c; return; }\n"
        "  float nw = L(uv - pix), ne = L(uv + vec2(pix.x, -pix.y)), sw = L(uv + vec2(-pix.x, pix.y)), se = L(uv + pix);\n"
        "  float sub = clamp(abs((2.0 * (n + s + w + e) + nw + ne + sw + se) / 12.0 - m) / (hi - lo), 0.0, 1.0);\n"
        "  sub = smoothstep(0.0, 1.0, sub);\n  sub = sub * sub * 0.75;\n"
        "  bool h = abs(nw + sw - 2.0 * w) + 2.0 * abs(n + s - 2.0 * m) + abs(ne + se - 2.0 * e) >=\n"
        "           abs(nw + ne - 2.0 * n) + 2.0 * abs(w + e - 2.0 * m) + abs(sw + se - 2.0 * s);\n"
        "  float b0 = h ? n : w, a0 = h ? s : e, side = (abs(b0 - m) >= abs(a0 - m) ? -1.0 : 1.0) * (h ? pix.y : pix.x);\n"
        "  float grad = 0.25 * max(abs(b0 - m), abs(a0 - m)), el = 0.5 * (m + (side < 0.0 ? b0 : a0));\n"
        "  vec2 along = h ? vec2(pix.x, 0.0) : vec2(0.0, pix.y), mid = uv + (h ? vec2(0.0, side) : vec2(side, 0.0)) * 0.5;\n"
        "  vec2 a = mid - along, b = mid + along;\n  float la = L(a) - el, lb = L(b) - el;\n"
        "  const float steps[5] = float[5](1.0, 1.5, 2.0, 4.0, 8.0);\n"
        "  for (int i = 0; i < 5 && !(abs(la) >= grad && abs(lb) >= grad); i++) {\n"
        "    if (abs(la) < grad) { a -= along * steps[i]; la = L(a) - el; }\n"
        "    if (abs(lb) < grad) { b += along * steps[i]; lb = L(b) - el; }\n  }\n"
        "  float da = h ? uv.x - a.x : uv.y - a.y, db = h ? b.x - uv.x : b.y - uv.y;\n"
        "  bool bends = ((da < db ? la : lb) < 0.0) != (m - el < 0.0);\n"
        "  float off = max(bends ? 0.5 - min(da, db) / (da + db) : 0.0, sub);\n"
        "  o = vec4(textureLod(col, uv + (h ? vec2(0.0, side) : vec2(side, 0.0)) * off, 0.0).rgb, c.a);\n}\n");
  }
  void run(EffectScene &s, StageClock &stage) const {
    s.draw(*fxaa, smooth, {&s.colourIn});
    stage(0);
    bloom.from(s, smooth, stage, 1);
  }
};

void ChainPaired(benchmark::State &state) {
  const Int mode = Int(state.range(0));
  if (!Effects().ready) return state.SkipWithError("no GL context or display");
  D.antiAlias(mode);
  Renderer.depth.getDS(EffectW, EffectH, 1);
  if (Renderer.hasAntiAliasing(1) != mode) {
    state.SkipWithError("the anti-aliasing mode is not available (its techniques or lookup images)");
  } else {
    XNBench::Paired<ChainHand>(
        state,
        [] {
          Renderer.set(nullptr, nullptr, nullptr, nullptr, Renderer.depth.data(), false);
          D.clearDepthStencil(0);
          Renderer.destination = &Renderer.mainColor;
          Renderer.color = Effects().colour;
          Renderer.antiAlias();
          Renderer.postProcess();
          Renderer.destination.clear();
        },
        {"fxaa", "reduce", "blur", "compose"});
  }
  Renderer.depth.clear();
  D.antiAlias(0);
}
BENCHMARK(ChainPaired)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
