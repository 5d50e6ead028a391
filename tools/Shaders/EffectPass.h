// The common frame of the screen-effect passes (ShaderTech::draw quads): the vertex entry Quad
// passes the quad's clip position (at the far depth with FAR, so that a GREATER depth test keeps
// the pixels with geometry) and texture coordinates ("uv"); pixel entries write outColor.
// Luma gives the brightness of a colour (Rec. 709 weights); Dither.h comes with it.
#include "Params.h"
#include "Dither.h"

#ifdef VS
layout(location = ATTR_POSITION) in vec2 vtxPos;
layout(location = ATTR_TEXCOORD0) in vec2 vtxTex;
#endif
#ifdef PS
layout(location = 0) out vec4 outColor;
#endif

VARY(0) vec2 uv;

#ifdef VS_Quad
void main() {
#ifdef FAR
  gl_Position = vec4(vtxPos, 1.0, 1.0);
#else
  gl_Position = vec4(vtxPos, 0.0, 1.0);
#endif
  uv = vtxTex;
}
#endif

float Luma(vec3 c) { return dot(c, vec3(0.2126, 0.7152, 0.0722)); }
