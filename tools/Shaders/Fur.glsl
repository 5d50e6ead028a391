// "Fur": a fur material's base and its shells. Base (entries Mesh and FurBase) is the deferred
// geometry pass of the part, its colour darkened where the roots of "FurBase" stand. Soft
// (entries FurShell and FurSoft) draws one shell in the blend stage: the vertices pushed out
// along their normals by "Step" (times the vertex size with SIZE) and bent by the fur force
// "MatrixVel[0]" (object space, growing with the shell's height), the strands of the layer image
// "FurLayer" as alpha, lit by the light buffer "FurLight" read at the pixel plus the ambient
// colour (an unbound light buffer reads black: ambient light alone).
#include "MeshShading.h"

SAMPLER2D(FurBase) SAMPLER2D(FurLayer) SAMPLER2D(FurLight)

// The layer images repeat this many times over the texture coordinates.
const float FurTiling = 2.0;

#ifdef VS_FurShell
layout(location = ATTR_POSITION) in vec3 vtxPos;
layout(location = ATTR_NORMAL) in vec3 vtxNrm;
layout(location = ATTR_TEXCOORD0) in vec2 vtxTex;
#if SIZE
layout(location = ATTR_PSIZE) in float vtxSize;
#endif
#include "ObjectToView.h"

void main() {
  vec3 n = vtxNrm * VtxNrmMulAdd.x + VtxNrmMulAdd.y;
  float height = Step;
#if SIZE
  height *= vtxSize;
#endif
  viewPos = toView(vec4(vtxPos + (n + MatrixVel[0] * (Step / 0.15)) * height, 1.0));
  gl_Position = vec4(viewPos, 1.0) * MatrixProj;
  nrm = toView(vec4(n, 0.0));
  uv = vtxTex;
}
#endif

#ifdef PS_FurBase
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outVelocity;
void main() {
  vec4 c = baseColor(uv);
  c.rgb *= mix(1.0, 0.6, texture(FurBase, uv * FurTiling).a);
  outColor = vec4(c.rgb, Material.glow);
  outNormal = vec4(EncodeNormal(normalize(nrm)), Material.specular);
  outVelocity = vec4(EncodeVelocity(viewVel), 0.0);
}
#endif

#ifdef PS_FurSoft
void main() {
  vec4 c = baseColor(uv);
  vec3 light = texelFetch(FurLight, ivec2(gl_FragCoord.xy), 0).rgb + AmbColor.rgb;
  outColor = vec4(c.rgb * light, c.a * texture(FurLayer, uv * FurTiling).a);
}
#endif
