// The main shader file "Main": immediate drawing, full-target passes and the placeholders'
// neighbours. Entries are the VS_<name> and PS_<name> sections below (engine/shader/
// ShaderCompile.h); Main.tech lists the techniques. Varyings: 0 texture coordinates, 1 mask
// coordinates, 2 vertex colour, 3 camera distance, 4 font shade, 5 cube direction, 6 normal.
#include "Params.h"

#ifdef VS
layout(location = ATTR_POSITION) in VTX_POS vtxPos;
#if defined(TEX) || defined(FONT) || defined(CUBE)
layout(location = ATTR_TEXCOORD0) in vec2 vtxTex;
#endif
#ifdef MASK
layout(location = ATTR_TEXCOORD1) in vec2 vtxTex1;
#endif
#ifdef COL
layout(location = ATTR_COLOR1) in vec4 vtxColor;
#endif
#if defined(FONT) || defined(CUBE) || defined(BILB)
layout(location = ATTR_PSIZE) in float vtxSize;
#endif
#ifdef NRM
layout(location = ATTR_NORMAL) in vec3 vtxNrm;
#endif
#ifdef BILB
layout(location = ATTR_TANGENT) in vec4 vtxCorner;
layout(location = ATTR_TEXCOORD0) in vec4 vtxTexBytes;
#endif
#endif

#if defined(TEX) || defined(FONT) || defined(BILB)
VARY(0) vec2 uv;
#endif
#ifdef MASK
VARY(1) vec2 uv1;
#endif
#ifdef COL
VARY(2) vec4 vcolor;
#endif
#ifdef FOG
VARY(3) float camDist;
#endif
#ifdef FONT
VARY(4) float shade;
#endif
#ifdef CUBE
VARY(5) vec3 dir;
#endif
#ifdef NRM
VARY(6) vec3 nrm;
#endif

#ifdef VS
// Passes the inputs the technique's defines name to the pixel stage.
void passInputs() {
#ifdef TEX
  uv = vtxTex;
#endif
#ifdef MASK
  uv1 = vtxTex1;
#endif
#ifdef COL
  vcolor = vtxColor;
#endif
}
#endif

// 2-D positions in display coordinates ("Coords" maps them into clip space).
#ifdef VS_Pos2D
void main() {
  gl_Position = vec4(vtxPos * Coords.xy + Coords.zw, 0.0, 1.0);
  passInputs();
#ifdef FONT
  uv = vtxTex;
  shade = vtxSize;
#ifdef DEPTH
  gl_Position.z = FontDepth;
#endif
#endif
#ifdef CUBE
  dir = vec3(vtxTex, vtxSize);
#endif
}
#endif

// Positions already in clip space of the viewport (ShaderTech::draw's quads), at the near
// depth, or the far one with FAR.
#ifdef VS_Clip
void main() {
#ifdef FAR
  gl_Position = vec4(vtxPos, 1.0, 1.0);
#else
  gl_Position = vec4(vtxPos, 0.0, 1.0);
#endif
  passInputs();
}
#endif

// 3-D world positions through the camera and the projection; with OBJ the positions are the
// object's, placed by the single object matrix ("MatrixOC[0]", object to camera).
#ifdef VS_Pos3D
void main() {
#ifdef OBJ
  vec3 view = vec4(vtxPos, 1.0) * MatrixOC[0];
#else
  vec3 view = vec4(vtxPos, 1.0) * MatrixCam;
#endif
#ifdef BILB
  // The corner bytes give the texture corner and the corner's side: size is the half extent.
  view.xy += vec2(vtxTexBytes.x * 2.0 - 1.0, 1.0 - vtxTexBytes.y * 2.0) * vtxSize;
  uv = vtxTexBytes.xy;
#endif
  gl_Position = vec4(view, 1.0) * MatrixProj;
  passInputs();
#ifdef FOG
  camDist = length(view);
#endif
#ifdef NRM
  nrm = vec4(vtxNrm * VtxNrmMulAdd.x + VtxNrmMulAdd.y, 0.0) * MatrixCam;
#endif
}
#endif

#ifdef PS
layout(location = 0) out vec4 outColor;

// The colour of the plain drawing techniques: a flat colour, the vertex colour or the texture,
// with the two colour parameters (TEXC), the fade step (STEP), alpha test (AT) and vertex fog (FOG).
vec4 drawColor() {
#ifdef FLAT
  vec4 c = Color[0];
#elif defined(TEX)
  vec4 c = texture(Col, uv);
#else
  vec4 c = vec4(1.0);
#endif
#ifdef TEXC
  c = c * Color[0] + Color[1];
#endif
#ifdef COL
  c *= vcolor;
#endif
#ifdef STEP
  c.a *= Step;
#endif
#ifdef AT
  if (c.a < 0.5) discard;
#endif
#ifdef FOG
  c.rgb = mix(c.rgb, VertexFogColor, clamp(camDist * VertexFogMulAdd.x + VertexFogMulAdd.y, 0.0, 1.0));
#endif
  return c;
}
#endif

#ifdef PS_Color
#ifdef SOLID
// The 3-D techniques may draw into the deferred geometry targets: a surface facing the camera,
// without specular, standing still (the normal and velocity buffers' clear values), so that
// the light passes read a defined normal.
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outVelocity;
#endif
void main() {
  outColor = drawColor();
#ifdef SOLID
  outNormal = vec4(0.5, 0.5, 0.0, 0.0);
  outVelocity = vec4(0.5, 0.5, 0.5, 0.0);
#endif
}
#endif

// The picture (TEXC colours) where the mask image "Col1" has alpha.
#ifdef PS_Mask
void main() { outColor = drawColor() * vec4(1.0, 1.0, 1.0, texture(Col1, uv1).a); }
#endif

// Glyph coverage in the font page's luminance, its shadow in alpha; the vertex's float shades it.
#ifdef PS_Font
void main() {
  vec4 t = texture(Col, uv);
  float glyph = clamp((t.r - 0.5) * (1.0 + FontContrast) + 0.5, 0.0, 1.0);
  float alpha = glyph + t.a * FontShadow * (1.0 - glyph);
  float lit = mix(1.0, shade, FontShade);
  outColor = vec4(Color[0].rgb * lit * glyph / max(alpha, 1.0 / 255.0), Color[0].a * alpha);
}
#endif

// One face of the cube image "Rfl" by the vertices' directions, with the two colours.
#ifdef PS_CubeFace
void main() { outColor = texture(Rfl, dir) * Color[0] + Color[1]; }
#endif

// A video frame: luma in "Col", the blue and red differences in "Col1" and "Col2" (one channel
// each, the chroma planes stretched over the same texture coordinates), converted from BT.601's
// limited range (Y 16-235, Cb and Cr 16-240 about 128) to opaque RGB.
#ifdef PS_YUV
void main() {
  float y = (texture(Col, uv).r - 16.0 / 255.0) * (255.0 / 219.0);
  float cb = (texture(Col1, uv).r - 128.0 / 255.0) * (255.0 / 224.0);
  float cr = (texture(Col2, uv).r - 128.0 / 255.0) * (255.0 / 224.0);
  vec3 rgb = vec3(y + 1.402 * cr, y - 0.344136 * cb - 0.714136 * cr, y + 1.772 * cb);
  outColor = vec4(clamp(rgb, 0.0, 1.0), 1.0);
}
#endif

// Textured, vertex-coloured geometry lit by the ambient colour and the directional light.
#ifdef PS_Simple
void main() {
  float d = max(dot(normalize(nrm), Light_dir.dir), 0.0);
  vec4 c = texture(Col, uv) * vcolor;
  outColor = vec4(c.rgb * (AmbColor.rgb + Light_dir.color * d), c.a);
}
#endif

// The renderer's passes. Depth d of the bound projection and view-space z (linear depth) map
// into each other through its z and w columns: d = (a z + b) / (c z + e); perspective views
// have c = 1 and e = 0, orthographic ones c = 0 and e = 1 (PERSP picks the form).
#ifdef PS_LinearizeDepth
float viewZ(float d) {
#ifdef PERSP
  return MatrixProj[2].w / (d - MatrixProj[2].z);
#else
  return (d - MatrixProj[2].w) / MatrixProj[2].z;
#endif
}
#endif

// The view-space depth of the depth texture "Col" (MS: sample 0 of "ColMS").
#ifdef PS_LinearizeDepth
void main() {
#if MS
  float d = texelFetch(ColMS, ivec2(gl_FragCoord.xy), 0).r;
#else
  float d = texture(Col, uv).r;
#endif
  outColor = vec4(viewZ(d), 0.0, 0.0, 1.0);
}
#endif

// Depth written back from the linear depth "Col".
#ifdef PS_RebuildDepth
void main() {
  float z = texture(Col, uv).r;
#ifdef PERSP
  gl_FragDepth = MatrixProj[2].z + MatrixProj[2].w / z;
#else
  gl_FragDepth = MatrixProj[2].z * z + MatrixProj[2].w;
#endif
  outColor = vec4(0.0);
}
#endif

// Sample 0 of the multi-sampled depth "DepthMS" into a one-sample depth.
#ifdef PS_ResolveDepth
void main() {
  gl_FragDepth = texelFetch(DepthMS, ivec2(gl_FragCoord.xy), 0).r;
  outColor = vec4(0.0);
}
#endif

// No motion where nothing was drawn.
#ifdef PS_ClearSkyVel
void main() { outColor = vec4(0.5, 0.5, 0.5, 0.0); }
#endif

// The view-space position rebuilt from the linear depth "Col" (perspective projection).
#ifdef PS_DrawPos
void main() {
  float z = texture(Col, uv).r;
  vec2 ndc = vec2(uv.x * 2.0 - 1.0, 1.0 - uv.y * 2.0);
  outColor = vec4(ndc.x * z / MatrixProj[0].x, ndc.y * z / MatrixProj[1].y, z, 1.0);
}
#endif

// Palette particles: the summed intensity of the particle target "Col" (red) looked up in the
// palette image "Col1", its alpha the target's alpha.
#ifdef PS_ParticleDraw
void main() {
  vec4 c = texture(Col, uv);
  vec4 p = texture(Col1, vec2(clamp(c.r, 0.0, 1.0), 0.5));
  outColor = vec4(p.rgb, clamp(c.a, 0.0, 1.0) * p.a);
}
#endif

#include "Particles.glsl"
#include "MainLights.glsl"
#include "MainEdges.glsl"
#include "MainShadows.glsl"
#include "SkyFogSamples.glsl"
#include "SkyFog.glsl"
#include "Blur.glsl"
#include "ScreenEffects.glsl"
#include "Distortion.glsl"
#include "Bloom.glsl"
#include "PostProcess.glsl"
#include "AntiAlias.glsl"
#include "Decal.glsl"
