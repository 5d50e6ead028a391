// "Simple": the one pass of the simple renderer. The surface (texture times material colour,
// vertex colour, light map) lit by the ambient colour, the material's own light and the
// directional light of the frame when the technique has normals (else unlit), then the
// reflection, and with GROUP 4 turned red by the weight each vertex gives the bone
// "BoneHighlight" names (a bone value of the vertex data: the mesh's or the split's);
// DEFAULT_FLAG 0 (the renderer's defaultShaderFlag off) fades it into the vertex fog.
#include "MeshShading.h"
#include "LightTerms.h"

#ifdef PS_Simple
void main() {
  vec4 c = testedSurfaceColor();
  vec3 n = normalize(nrm);
#if NORMALS
  c.rgb *= AmbColor.rgb + Material.ambient + LightDirTerm(n);
#endif
  c.rgb = reflected(c.rgb, n);
#if GROUP == 4
  c.rgb = mix(c.rgb, vec3(1.0, 0.0, 0.0), weights.x);  // the highlighted bone's share in red
#endif
#if !DEFAULT_FLAG
  c.rgb = mix(c.rgb, VertexFogColor, clamp(length(viewPos) * VertexFogMulAdd.x + VertexFogMulAdd.y, 0.0, 1.0));
#endif
  outColor = c;
}
#endif
