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

// Positions already in clip space of the viewport (ShaderTech::draw's quads).
#ifdef VS_Clip
void main() {
  gl_Position = vec4(vtxPos, 0.0, 1.0);
  passInputs();
}
#endif

// 3-D world positions through the camera and the projection.
#ifdef VS_Pos3D
void main() {
  vec3 view = vec4(vtxPos, 1.0) * MatrixCam;
#ifdef BILB
  view.xy += vtxCorner.xy * vtxSize;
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
void main() { outColor = drawColor(); }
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

// Textured, vertex-coloured geometry lit by the ambient colour and the directional light.
#ifdef PS_Simple
void main() {
  float d = max(dot(normalize(nrm), Light_dir.dir), 0.0);
  vec4 c = texture(Col, uv) * vcolor;
  outColor = vec4(c.rgb * (AmbColor.rgb + Light_dir.color * d), c.a);
}
#endif
